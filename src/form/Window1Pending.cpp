#include "form/Window1.h"

// Handlers of the evaluation window that other parts of the program build: the coherence
// check and printing. Empty until they come; each moves to its own part's folder then.

void Window1::VerifCodagePB_Action(platform::PushButton*) {}
