#include "form/Window1.h"

// Saving the patient and the evaluation of the evaluation window.

void Window1::EnregistrerPB_Action(platform::PushButton*) {}
void Window1::PrepSixChaines() {}
