#include "patients/RechercheW.h"

// Deletions, side buttons, footer links and logo of the patient-file window.

bool RechercheW::StaticText50_MouseDown(platform::Label*, int32_t, int32_t) { return false; }
bool RechercheW::StaticText49_MouseDown(platform::Label*, int32_t, int32_t) { return false; }
bool RechercheW::StaticText48_MouseDown(platform::Label*, int32_t, int32_t) { return false; }
bool RechercheW::Canvas1_MouseDown(platform::Canvas*, int32_t, int32_t) { return false; }
void RechercheW::PushButton4_Action(platform::PushButton*) {}
void RechercheW::PushButton1_Action(platform::PushButton*) {}
void RechercheW::PushButton5_Action(platform::PushButton*) {}
bool RechercheW::DelPatientPB_MouseDown(platform::Canvas*, int32_t, int32_t) { return false; }
bool RechercheW::DelGrillePB_MouseDown(platform::Canvas*, int32_t, int32_t) { return false; }
