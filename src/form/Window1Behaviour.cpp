#include <QPainter>

#include "app/App.h"
#include "app/HelpFlottant_W.h"
#include "app/Help_W.h"
#include "app/Links.h"
#include "app/Pictures.h"
#include "form/AideTexts.h"
#include "form/IdentityRules.h"
#include "form/Window1.h"
#include "form/Window1Layout.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Control.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"

// What the evaluation window does besides its grid: the identity fields, the guide texts, the
// floating guide and the footer.

void Window1::Event_Open()
{
    AideString = buildAideString();
    noteFilled();
}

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
    control->setText(
        identity::initialEvaluationDate(app()->IDGrilleEnCours, app()->DateEvaluationDB, platform::today()));
}

// Every exit normalises, changed or not; nothing is trimmed.
void Window1::NomEF_LostFocus(platform::TextField* control)
{
    control->setText(identity::normaliseSurname(control->text()));
}

void Window1::PrenomEF_LostFocus(platform::TextField* control)
{
    control->setText(identity::normaliseFirstName(control->text()));
}

void Window1::EvaluateurEF_LostFocus(platform::TextField* control)
{
    control->setText(identity::normaliseEvaluator(control->text()));
}

// An incomplete date cannot be left; the focus goes back at once, silently.
void Window1::DateNaissanceEF_LostFocus(platform::TextField* control)
{
    if (identity::dateOfBirthKeepsFocus(control->text())) control->setFocus(Qt::OtherFocusReason);
}

// The age follows the date of birth at each entry; without a usable date the field keeps its text.
void Window1::AgeEF_GotFocus(platform::TextField*)
{
    const std::optional<int> age = identity::ageFromDateOfBirth(DateNaissanceEF()->text(), platform::today());
    if (age) AgeEF()->setText(QString::number(*age));
}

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

namespace {

// The guide of the home/institution menu: three paragraphs, an empty line between each two.
QString presetGuide()
{
    return QStringLiteral(
               "Si le patient est à domicile (option par défaut), vous devez cocher l'ensemble des 17 "
               "variables (soit 24 lignes) pour obtenir le GIR du patient.") +
           QStringLiteral("\r\r") +
           QStringLiteral(
               "Si vous choisissez 'Patient en institution' alors les variables 6 (Cuisine) et de 8 "
               "(Suivi du traitement) à 15 (Gestion) se cochent automatiquement sur 'Aucun adverbe ne "
               "pose problème'.") +
           QStringLiteral("\r\r") +
           QStringLiteral(
               "Si vous choisissez à nouveau 'Patient à domicile' les variables 6 et 8 à 15 se décochent "
               "automatiquement.");
}

// A control's Left and Top are its design values in the window, whatever container holds it
// and whether or not a menu bar sits above the content; nothing moves these controls.
QPoint designPosition(const QWidget* control)
{
    const platform::Design* d =
        window1::designOf(platform::control::name(control), platform::control::index(control));
    return d ? QPoint(d->left, d->top) : QPoint();
}

// The window coordinates are used as screen coordinates as they stand: a given control always
// puts the guide at the same place on the screen, wherever the evaluation window stands.
void showFloatingGuide(Window1* owner, int top, int left, const QString& text)
{
    // A new guide is left hidden until it is placed and owned: it maps once, where it belongs.
    HelpFlottant_W* guide = platform::Window::instance<HelpFlottant_W>(platform::Window::Showing::ByCaller);
    guide->setGeometry(left, top, guide->width(), guide->height());
    guide->setWindowTitle(QStringLiteral("Aide Flottante"));
    guide->aideEF()->setText(text);
    // Owned by the evaluation window, it stays above it, and so above the window that it blocks.
    guide->showWindow(owner);
}

}  // namespace

void Window1::VariableST_MouseEnter(platform::Label* member)
{
    const int k = member->Index();
    if (!AideFlottantCB()->value() || k < 0 || k >= static_cast<int>(AideString.size())) return;
    const QPoint at = designPosition(member);
    showFloatingGuide(this, at.y() + 90, at.x() + 200, AideString[static_cast<size_t>(k)]);
}

void Window1::PatADomMD_MouseEnter(platform::PopupMenu* control)
{
    if (!AideFlottantCB()->value()) return;
    showFloatingGuide(this, designPosition(control).y() + 90, 200, presetGuide());
}

// ---- Commands, footer, logo --------------------------------------------------------------------

// Nothing is saved and nothing is asked.
void Window1::QuitPB_Action(platform::PushButton*) { close(); }

void Window1::StaticText50_Open(platform::Label* control)
{
    control->setText(QStringLiteral("Tavelor Pro v ") + platform::shortVersion() +
                     QStringLiteral(" - email : "));
}

// The manual stays beside the evaluation window; a second click brings the same one to the front.
bool Window1::StaticText21_MouseDown(platform::Label*, int, int)
{
    Help_W::Instance()->showWindow();
    return false;
}

bool Window1::StaticText50_MouseDown(platform::Label*, int, int)
{
    openSupportMail(QStringLiteral("TavelorPro v"));
    return false;
}

bool Window1::StaticText49_MouseDown(platform::Label*, int, int)
{
    openSupportMail(QStringLiteral("TavelorPro v "));
    return false;
}

bool Window1::StaticText48_MouseDown(platform::Label*, int, int)
{
    openWebPage();
    return false;
}

bool Window1::Canvas1_MouseDown(platform::Canvas*, int, int)
{
    openWebPage();
    return false;
}

// The whole logo at its own size from the canvas's corner; a picture that cannot be opened
// leaves the canvas empty.
void Window1::Canvas1_Paint(platform::Canvas*, QPainter& g)
{
    const QPixmap logo = ImageLogo25();
    if (!logo.isNull()) g.drawPixmap(0, 0, logo);
}

void Window1::StaticText21_Open(platform::Label*) {}
void Window1::StaticText49_Open(platform::Label*) {}
void Window1::StaticText48_Open(platform::Label*) {}
void Window1::VerifCodagePB_Open(platform::PushButton*) {}
void Window1::QuitPB_Open(platform::PushButton*) {}
void Window1::EnregistrerPB_Open(platform::PushButton*) {}
void Window1::PrintPB_Open(platform::PushButton*) {}
