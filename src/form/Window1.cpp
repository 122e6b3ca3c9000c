/*
 * Builds the patient record window with its AGGIR grid and connects each named control to its
 * handlers. The constructor copies the current patient and grid ids from the application object,
 * if one exists, before the grid is bound. CreateControls then runs ten creation steps in order.
 * Each step hands the controls of that step, taken from window1::creationStep, and the shared
 * bindings table to platform::build. The WINDOW_CONTROL and WINDOW_ARRAY accessors reach the built
 * controls by name. During teardown the destructor cuts every control off from this window, and
 * the open handlers empty the GIR and level labels of the grid.
 */
#include "form/Window1.h"

#include "app/App.h"
#include "form/Window1Layout.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "platform/TextField.h"

namespace {

// The events of each name, in binding order; a name not listed has none. An array's rows bind
// every member.
const platform::Bindings& bindings()
{
    using namespace platform;
    // Built on the first call only, then shared by all ten creation steps. A name with several
    // events has one entry per event. For example, NomEF has open and then lostFocus, QuitPB has
    // action and then open, and Canvas1 has paint and then mouseDown. A single VariableST row
    // covers all 17 caption members.
    static const Bindings table{
        {"GroupBox1", on::mouseDown(&Window1::GroupBox1_MouseDown)},
        {"NomEF", on::open(&Window1::NomEF_Open)},
        {"NomEF", on::lostFocus(&Window1::NomEF_LostFocus)},
        {"PrenomEF", on::open(&Window1::PrenomEF_Open)},
        {"PrenomEF", on::lostFocus(&Window1::PrenomEF_LostFocus)},
        {"StaticText1", on::open(&Window1::StaticText1_Open)},
        {"DateEvalEF", on::open(&Window1::DateEvalEF_Open)},
        {"AdresseEF", on::open(&Window1::AdresseEF_Open)},
        {"StaticText2", on::open(&Window1::StaticText2_Open)},
        {"StaticText3", on::open(&Window1::StaticText3_Open)},
        {"StaticText4", on::open(&Window1::StaticText4_Open)},
        {"StaticText45", on::open(&Window1::StaticText45_Open)},
        {"StaticText46", on::open(&Window1::StaticText46_Open)},
        {"DossierEF", on::open(&Window1::DossierEF_Open)},
        {"StaticText47", on::open(&Window1::StaticText47_Open)},
        {"AgeEF", on::open(&Window1::AgeEF_Open)},
        {"AgeEF", on::gotFocus(&Window1::AgeEF_GotFocus)},
        {"StaticText70", on::open(&Window1::StaticText70_Open)},
        {"EvaluateurEF", on::open(&Window1::EvaluateurEF_Open)},
        {"EvaluateurEF", on::lostFocus(&Window1::EvaluateurEF_LostFocus)},
        {"DateNaissanceEF", on::open(&Window1::DateNaissanceEF_Open)},
        {"DateNaissanceEF", on::lostFocus(&Window1::DateNaissanceEF_LostFocus)},
        {"VariableST", on::mouseEnter(&Window1::VariableST_MouseEnter)},
        {"nefaitpascb", on::action(&Window1::nefaitpascb_Action)},
        {"spontanementcb", on::action(&Window1::spontanementcb_Action)},
        {"totalementcb", on::action(&Window1::totalementcb_Action)},
        {"correctementcb", on::action(&Window1::correctementcb_Action)},
        {"habituellementcb", on::action(&Window1::habituellementcb_Action)},
        {"GIRST", on::open(&Window1::GIRST_Open)},
        {"nivo1ST", on::open(&Window1::nivo1ST_Open)},
        {"nivo2ST", on::open(&Window1::nivo2ST_Open)},
        {"aucunpbcb", on::action(&Window1::aucunpbcb_Action)},
        {"VerifCodagePB", on::action(&Window1::VerifCodagePB_Action)},
        {"VerifCodagePB", on::open(&Window1::VerifCodagePB_Open)},
        {"StaticText21", on::mouseDown(&Window1::StaticText21_MouseDown)},
        {"StaticText21", on::open(&Window1::StaticText21_Open)},
        {"QuitPB", on::action(&Window1::QuitPB_Action)},
        {"QuitPB", on::open(&Window1::QuitPB_Open)},
        {"StaticText50", on::mouseDown(&Window1::StaticText50_MouseDown)},
        {"StaticText50", on::open(&Window1::StaticText50_Open)},
        {"StaticText49", on::mouseDown(&Window1::StaticText49_MouseDown)},
        {"StaticText49", on::open(&Window1::StaticText49_Open)},
        {"StaticText48", on::mouseDown(&Window1::StaticText48_MouseDown)},
        {"StaticText48", on::open(&Window1::StaticText48_Open)},
        {"Canvas1", on::paint(&Window1::Canvas1_Paint)},
        {"Canvas1", on::mouseDown(&Window1::Canvas1_MouseDown)},
        {"EnregistrerPB", on::action(&Window1::EnregistrerPB_Action)},
        {"EnregistrerPB", on::open(&Window1::EnregistrerPB_Open)},
        {"PrintPB", on::action(&Window1::PrintPB_Action)},
        {"PrintPB", on::open(&Window1::PrintPB_Open)},
        {"PatADomMD", on::mouseEnter(&Window1::PatADomMD_MouseEnter)},
        {"PatADomMD", on::change(&Window1::PatADomMD_Change)},
    };
    // The table is a function-local static, so every call returns the same object and it stays
    // alive until the program ends.
    return table;
}

}  // namespace

// The lookup of the Window1 object is left entirely to platform::Window::instance for this type.
Window1* Window1::Instance() { return platform::Window::instance<Window1>(); }

Window1::Window1()
{
    // With no application object, both ids keep the values the class gives them. Otherwise they
    // are copied once here, so later changes to the application's current ids do not reach an open
    // window.
    if (const App* app = App::Instance()) {
        ownPatientId = app->IDPatientEnCours;
        ownGrilleId = app->IDGrilleEnCours;
    }
    // Called last in the constructor, after both ids have been copied from the application object.
    bindGrid();
}

// disconnect(this) removes every connection from the control to this object, whatever the signal.
// No event raised during teardown can then call a handler on a half-destroyed window.
Window1::~Window1()
{
    // Controls outlive this part of the window while it is torn down: none may reach a handler.
    for (QWidget* control : controls()) control->disconnect(this);
}

// Gives the window a fixed size of 672 by 724 that cannot be resized or maximised, only minimised
// or closed.
void Window1::Layout()
{
    platform::WindowSettings s;
    s.width = 672;
    s.height = 724;
    s.minWidth = 64;
    s.minHeight = 64;
    s.maxWidth = 32000;
    s.maxHeight = 32000;
    // A document frame with a close box and a menu bar.
    s.frame = platform::WindowSettings::Frame::Document;
    s.title = QStringLiteral("Fiche Patient et sa grille AGGIR");
    s.closeButton = true;
    s.resizeable = false;
    s.maximizeButton = false;
    s.minimizeButton = true;
    // Created hidden, so the window appears only when something shows it after layout.
    s.visible = false;
    s.menuBarVisible = true;
    // The settings take effect only through this call. s is a local copy, so changing it after
    // this line changes nothing.
    applySettings(s);
}

// Runs the creation steps in order from 0 to 9, each through createStep with its own step number.
void Window1::CreateControls()
{
    CreateControls0();
    CreateControls1();
    CreateControls2();
    CreateControls3();
    CreateControls4();
    CreateControls5();
    CreateControls6();
    CreateControls7();
    CreateControls8();
    CreateControls9();
}

// Each wrapper only passes its own step number on, so CreateControlsN always builds step N.
void Window1::CreateControls0() { createStep(0); }
void Window1::CreateControls1() { createStep(1); }
void Window1::CreateControls2() { createStep(2); }
void Window1::CreateControls3() { createStep(3); }
void Window1::CreateControls4() { createStep(4); }
void Window1::CreateControls5() { createStep(5); }
void Window1::CreateControls6() { createStep(6); }
void Window1::CreateControls7() { createStep(7); }
void Window1::CreateControls8() { createStep(8); }
void Window1::CreateControls9() { createStep(9); }

// Every step uses the same bindings table. A control therefore gets its events by name, whichever
// step creates it. A name that is not in the table is built with no events.
void Window1::createStep(int step) { platform::build(*this, window1::creationStep(step), bindings()); }

// ---- Accessors ---------------------------------------------------------------------------------

WINDOW_CONTROL(Window1, platform::GroupBox, GroupBox1)
WINDOW_CONTROL(Window1, platform::TextField, NomEF)
WINDOW_CONTROL(Window1, platform::TextField, PrenomEF)
WINDOW_CONTROL(Window1, platform::Label, StaticText1)
WINDOW_CONTROL(Window1, platform::TextField, DateEvalEF)
WINDOW_CONTROL(Window1, platform::TextField, AdresseEF)
WINDOW_CONTROL(Window1, platform::Label, StaticText2)
WINDOW_CONTROL(Window1, platform::Label, StaticText3)
WINDOW_CONTROL(Window1, platform::Label, StaticText4)
WINDOW_CONTROL(Window1, platform::Label, StaticText45)
WINDOW_CONTROL(Window1, platform::Label, StaticText46)
WINDOW_CONTROL(Window1, platform::TextField, DossierEF)
WINDOW_CONTROL(Window1, platform::Label, StaticText47)
WINDOW_CONTROL(Window1, platform::TextField, AgeEF)
WINDOW_CONTROL(Window1, platform::Label, StaticText70)
WINDOW_CONTROL(Window1, platform::TextField, EvaluateurEF)
WINDOW_CONTROL(Window1, platform::TextField, DateNaissanceEF)
WINDOW_CONTROL(Window1, platform::GroupBox, GroupBox2)
WINDOW_ARRAY(Window1, platform::Label, VariableST)
WINDOW_ARRAY(Window1, platform::CheckBox, nefaitpascb)
WINDOW_CONTROL(Window1, platform::Label, StaticText6)
WINDOW_CONTROL(Window1, platform::Label, StaticText7)
WINDOW_CONTROL(Window1, platform::Label, StaticText8)
WINDOW_CONTROL(Window1, platform::Label, StaticText9)
WINDOW_CONTROL(Window1, platform::Label, StaticText10)
WINDOW_ARRAY(Window1, platform::CheckBox, spontanementcb)
WINDOW_ARRAY(Window1, platform::CheckBox, totalementcb)
WINDOW_ARRAY(Window1, platform::CheckBox, correctementcb)
WINDOW_ARRAY(Window1, platform::CheckBox, habituellementcb)
WINDOW_CONTROL(Window1, platform::Label, StaticText13)
WINDOW_CONTROL(Window1, platform::Label, StaticText15)
WINDOW_CONTROL(Window1, platform::Label, StaticText17)
WINDOW_CONTROL(Window1, platform::Label, StaticText20)
WINDOW_CONTROL(Window1, platform::Label, StaticText30)
WINDOW_CONTROL(Window1, platform::Label, StaticText32)
WINDOW_CONTROL(Window1, platform::Label, StaticText33)
WINDOW_CONTROL(Window1, platform::Label, StaticText34)
WINDOW_CONTROL(Window1, platform::Label, StaticText35)
WINDOW_CONTROL(Window1, platform::Label, StaticText36)
WINDOW_CONTROL(Window1, platform::Label, StaticText37)
WINDOW_CONTROL(Window1, platform::Label, StaticText38)
WINDOW_CONTROL(Window1, platform::Label, StaticText39)
WINDOW_CONTROL(Window1, platform::Label, StaticText40)
WINDOW_CONTROL(Window1, platform::Label, StaticText42)
WINDOW_CONTROL(Window1, platform::Label, StaticText43)
WINDOW_CONTROL(Window1, platform::Label, GIRST)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle1)
WINDOW_ARRAY(Window1, platform::Label, nivo1ST)
WINDOW_ARRAY(Window1, platform::Label, nivo2ST)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle2)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle3)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle4)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle5)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle6)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle7)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle8)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle9)
WINDOW_CONTROL(Window1, platform::Label, StaticText68)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle10)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle11)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle12)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle13)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle14)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle15)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle16)
WINDOW_CONTROL(Window1, platform::Rectangle, Rectangle17)
WINDOW_CONTROL(Window1, platform::Label, StaticText51)
WINDOW_CONTROL(Window1, platform::Label, StaticText52)
WINDOW_CONTROL(Window1, platform::Label, StaticText69)
WINDOW_ARRAY(Window1, platform::CheckBox, aucunpbcb)
WINDOW_CONTROL(Window1, platform::Label, StaticText53)
WINDOW_CONTROL(Window1, platform::CheckBox, AideFlottantCB)
WINDOW_CONTROL(Window1, platform::PushButton, VerifCodagePB)
WINDOW_CONTROL(Window1, platform::Label, StaticText21)
WINDOW_CONTROL(Window1, platform::PushButton, QuitPB)
WINDOW_CONTROL(Window1, platform::Label, StaticText50)
WINDOW_CONTROL(Window1, platform::Label, StaticText49)
WINDOW_CONTROL(Window1, platform::Label, StaticText48)
WINDOW_CONTROL(Window1, platform::Canvas, Canvas1)
WINDOW_CONTROL(Window1, platform::PushButton, EnregistrerPB)
WINDOW_CONTROL(Window1, platform::PushButton, PrintPB)
WINDOW_CONTROL(Window1, platform::PopupMenu, PatADomMD)

// ---- Open handlers of the grid block -----------------------------------------------------------

// The level labels carry a design letter and the GIR a design number: a new window shows none.
void Window1::GIRST_Open(platform::Label* control) { control->setText(QString()); }

// Bound once for the nivo1ST array but called for each member. The design letter is cleared only
// when the member's dynamic type is window1::nivo1ST. A member of any other Label type keeps its
// text.
void Window1::nivo1ST_Open(platform::Label* member)
{
    // dynamic_cast returns null for a member of any other type, so such a member is skipped
    // without an error.
    if (dynamic_cast<window1::nivo1ST*>(member)) member->setText(QString());
}

// Works the same way as nivo1ST_Open, but for the second-level array. Members whose dynamic type
// is not window1::nivo2ST keep their design letter.
void Window1::nivo2ST_Open(platform::Label* member)
{
    // The check runs for each member on its own, so a mixed array has only its window1::nivo2ST
    // members cleared.
    if (dynamic_cast<window1::nivo2ST*>(member)) member->setText(QString());
}
