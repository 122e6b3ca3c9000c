#include "app/App.h"
#include "form/Window1.h"
#include "platform/Canvas.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"

// What the evaluation window does besides its grid: the identity fields, the guide texts, the
// footer. The handlers left empty here are filled with the form's behaviour.

void Window1::Event_Open() {}

// ---- Identity block: the fields take the hand-over texts of App once, when the window is made.

namespace {
const App* app() { return App::Instance(); }
}  // namespace

void Window1::NomEF_Open(platform::TextField* control)
{
    if (app()) control->setText(app()->NomDB);
}

void Window1::PrenomEF_Open(platform::TextField* control)
{
    if (app()) control->setText(app()->PrenomDB);
}

void Window1::EvaluateurEF_Open(platform::TextField* control)
{
    if (app()) control->setText(app()->EvaluateurDB);
}

void Window1::AdresseEF_Open(platform::TextField* control)
{
    if (app()) control->setText(app()->AdresseDB);
}

void Window1::DossierEF_Open(platform::TextField* control)
{
    if (app()) control->setText(app()->DossierDB);
}

void Window1::DateNaissanceEF_Open(platform::TextField* control)
{
    if (app()) control->setText(app()->DateNaissanceDB);
}

void Window1::AgeEF_Open(platform::TextField* control)
{
    if (app()) control->setText(app()->AgeDB);
}

// A stored evaluation keeps its own date, even an empty one; a new one is dated today.
void Window1::DateEvalEF_Open(platform::TextField* control)
{
    if (!app()) return;
    if (app()->IDGrilleEnCours != 0)
        control->setText(app()->DateEvaluationDB);
    else
        control->setText(app()->FrenchDate(platform::sqlDate(platform::today())));
}

void Window1::NomEF_LostFocus(platform::TextField*) {}
void Window1::PrenomEF_LostFocus(platform::TextField*) {}
void Window1::EvaluateurEF_LostFocus(platform::TextField*) {}
void Window1::DateNaissanceEF_LostFocus(platform::TextField*) {}
void Window1::AgeEF_GotFocus(platform::TextField*) {}

bool Window1::GroupBox1_MouseDown(platform::GroupBox*, int, int) { return false; }

void Window1::StaticText1_Open(platform::Label*) {}
void Window1::StaticText2_Open(platform::Label*) {}
void Window1::StaticText3_Open(platform::Label*) {}
void Window1::StaticText4_Open(platform::Label*) {}
void Window1::StaticText45_Open(platform::Label*) {}
void Window1::StaticText46_Open(platform::Label*) {}
void Window1::StaticText47_Open(platform::Label*) {}
void Window1::StaticText70_Open(platform::Label*) {}

// ---- Floating guide ----------------------------------------------------------------------------

void Window1::VariableST_MouseEnter(platform::Label*) {}
void Window1::PatADomMD_MouseEnter(platform::PopupMenu*) {}

// ---- Commands, footer, logo --------------------------------------------------------------------

// Nothing is saved and nothing is asked.
void Window1::QuitPB_Action(platform::PushButton*) { close(); }

void Window1::StaticText50_Open(platform::Label* control)
{
    control->setText(QStringLiteral("Tavelor Pro v ") + platform::shortVersion() +
                     QStringLiteral(" - email : "));
}

bool Window1::StaticText21_MouseDown(platform::Label*, int, int) { return false; }
bool Window1::StaticText50_MouseDown(platform::Label*, int, int) { return false; }
bool Window1::StaticText49_MouseDown(platform::Label*, int, int) { return false; }
bool Window1::StaticText48_MouseDown(platform::Label*, int, int) { return false; }
bool Window1::Canvas1_MouseDown(platform::Canvas*, int, int) { return false; }
void Window1::Canvas1_Paint(platform::Canvas*, QPainter&) {}

void Window1::StaticText21_Open(platform::Label*) {}
void Window1::StaticText49_Open(platform::Label*) {}
void Window1::StaticText48_Open(platform::Label*) {}
void Window1::VerifCodagePB_Open(platform::PushButton*) {}
void Window1::QuitPB_Open(platform::PushButton*) {}
void Window1::EnregistrerPB_Open(platform::PushButton*) {}
void Window1::PrintPB_Open(platform::PushButton*) {}
