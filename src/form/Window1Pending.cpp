#include "form/Window1.h"

// Handlers of the evaluation window that other parts of the program build: the save and its
// stored box texts (patient file), the coherence check, printing. Empty until they come; each
// moves to its own part's folder then.

void Window1::EnregistrerPB_Action(platform::PushButton*) {}
void Window1::PrepSixChaines() {}
void Window1::VerifCodagePB_Action(platform::PushButton*) {}
void Window1::PrintPB_Action(platform::PushButton*) {}
