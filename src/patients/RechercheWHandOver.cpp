#include "patients/RechercheW.h"

// The three ways the patient-file window hands a patient or an evaluation over to the
// evaluation window.

void RechercheW::Listbox1_DoubleClick(platform::ListBox*) {}
void RechercheW::NewgrillePatientPB_Action(platform::PushButton*) {}
void RechercheW::Listbox2_DoubleClick(platform::ListBox*) {}
void RechercheW::VisugrillePatientPB_Action(platform::PushButton*) {}
void RechercheW::PushButton2_Action(platform::PushButton*) {}
void RechercheW::ChargeGrille() {}
