/*
 * Builds the window that shows one patient's GIR curve. Two static tables drive it: controlDesigns
 * places each control and bindings ties its events to the handlers below, and both are passed
 * together when the controls are made. Layout fixes the window's size and frame. The six identity
 * fields copy the patient strings held on App through their Open handlers, and showPatient calls
 * those same handlers again before it stores the points and asks for a repaint. A paint reads only
 * the stored points and the canvas size and hands the drawing itself to courbe::draw.
 */
#include "stats/Courbe.h"

#include <QPainter>

#include "app/App.h"
#include "platform/Canvas.h"
#include "platform/Colours.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"

using platform::Design;

namespace {

namespace Kind = platform::kinds;

// Design values left out of an entry keep their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The window's controls in the order they are made; positions are window coordinates,
// also for the fields inside the group box. The identity fields only show the patient:
// disabled, yet black on white, so that they read as well as the fields one types in.
// clang-format off
const std::vector<platform::Placed>& controlDesigns()
{
    // This equals the name of the first entry, the box that the fields and labels give as their
    // parent.
    const QString group = QStringLiteral("GroupBox1");
    // Built once on the first call and then returned by reference to every caller. Tab indices
    // restart inside the box, where they run 0 to 11, while the four top-level controls run 0 to
    // 3. The canvas locks its right and bottom edges as well, and the button locks only those two,
    // so with the window resizeable the canvas grows and the button follows the bottom-right
    // corner.
    static const std::vector<platform::Placed> designs = {
        {"GroupBox1", Kind::GroupBox, {.left = 20, .top = 18, .width = 632, .height = 99, .tabIndex = 0,
            .bold = true, .caption = QStringLiteral("Patient")}},
        {"NomEF", Kind::TextField, {.parent = group, .left = 90, .top = 41, .width = 144, .height = 22,
            .tabIndex = 0, .enabled = false, .fontSize = 10, .textColor = colours::kBlack,
            .backColor = colours::kWhite, .limitText = 50}},
        {"PrenomEF", Kind::TextField, {.parent = group, .left = 283, .top = 41, .width = 136, .height = 22,
            .tabIndex = 1, .enabled = false, .fontSize = 10, .textColor = colours::kBlack,
            .backColor = colours::kWhite, .limitText = 50}},
        {"StaticText1", Kind::Label, {.parent = group, .left = 243, .top = 42, .width = 37, .height = 20,
            .tabIndex = 2, .fontSize = 10, .caption = QStringLiteral("Prénom")}},
        {"AdresseEF", Kind::TextField, {.parent = group, .left = 90, .top = 66, .width = 551, .height = 22,
            .tabIndex = 3, .enabled = false, .fontSize = 10, .textColor = colours::kBlack,
            .backColor = colours::kWhite}},
        {"StaticText2", Kind::Label, {.parent = group, .left = 64, .top = 43, .width = 26, .height = 20,
            .tabIndex = 4, .fontSize = 10, .caption = QStringLiteral("Nom")}},
        {"StaticText4", Kind::Label, {.parent = group, .left = 45, .top = 68, .width = 45, .height = 20,
            .tabIndex = 5, .fontSize = 10, .caption = QStringLiteral("Adresse")}},
        {"StaticText5", Kind::Label, {.parent = group, .left = 33, .top = 93, .width = 57, .height = 20,
            .tabIndex = 6, .fontSize = 10, .caption = QStringLiteral("N° Dossier")}},
        {"StaticText6", Kind::Label, {.parent = group, .left = 194, .top = 93, .width = 99, .height = 20,
            .tabIndex = 7, .fontSize = 10, .caption = QStringLiteral("Date de naissance")}},
        {"DossierEF", Kind::TextField, {.parent = group, .left = 90, .top = 91, .width = 96, .height = 22,
            .tabIndex = 8, .enabled = false, .fontSize = 10, .textColor = colours::kBlack,
            .backColor = colours::kWhite, .limitText = 10}},
        {"StaticText7", Kind::Label, {.parent = group, .left = 370, .top = 93, .width = 40, .height = 20,
            .tabIndex = 9, .fontSize = 10, .caption = QStringLiteral("ou âge")}},
        {"AgeEF", Kind::TextField, {.parent = group, .left = 407, .top = 91, .width = 50, .height = 22,
            .tabIndex = 10, .enabled = false, .fontSize = 10, .textColor = colours::kBlack,
            .backColor = colours::kWhite, .limitText = 3}},
        {"DateNaissanceEF", Kind::TextField, {.parent = group, .left = 285, .top = 91, .width = 81,
            .height = 22, .tabIndex = 11, .enabled = false, .fontSize = 10, .textColor = colours::kBlack,
            .backColor = colours::kWhite, .limitText = 10}},
        {"GraphCanvas", Kind::Canvas, {.left = 20, .top = 169, .width = 632, .height = 258, .tabIndex = 1,
            .lockRight = true, .lockBottom = true}},
        {"PushButton1", Kind::PushButton, {.left = 572, .top = 439, .width = 80, .height = 20, .tabIndex = 2,
            .caption = QStringLiteral("Fermer"), .isDefault = true,
            .lockLeft = false, .lockTop = false, .lockRight = true, .lockBottom = true}},
        {"StaticText9", Kind::Label, {.left = 25, .top = 147, .width = 325, .height = 20, .tabIndex = 3,
            .bold = true, .caption = QStringLiteral("Courbe d'évolution du GIR du patient")}},
    };
    return designs;
}
// clang-format on

#pragma GCC diagnostic pop

// The events of each name, in binding order.
const platform::Bindings& bindings()
{
    using namespace platform;
    // PushButton1 has two entries, one for its action and one for its open event. StaticText9 has
    // no entry, so it gets no handler from this table.
    static const Bindings table{
        {"GroupBox1", on::mouseDown(&Courbe::GroupBox1_MouseDown)},
        {"NomEF", on::open(&Courbe::NomEF_Open)},
        {"PrenomEF", on::open(&Courbe::PrenomEF_Open)},
        {"StaticText1", on::open(&Courbe::StaticText1_Open)},
        {"AdresseEF", on::open(&Courbe::AdresseEF_Open)},
        {"StaticText2", on::open(&Courbe::StaticText2_Open)},
        {"StaticText4", on::open(&Courbe::StaticText4_Open)},
        {"StaticText5", on::open(&Courbe::StaticText5_Open)},
        {"StaticText6", on::open(&Courbe::StaticText6_Open)},
        {"DossierEF", on::open(&Courbe::DossierEF_Open)},
        {"StaticText7", on::open(&Courbe::StaticText7_Open)},
        {"AgeEF", on::open(&Courbe::AgeEF_Open)},
        {"DateNaissanceEF", on::open(&Courbe::DateNaissanceEF_Open)},
        {"GraphCanvas", on::paint(&Courbe::GraphCanvas_Paint)},
        {"PushButton1", on::action(&Courbe::PushButton1_Action)},
        {"PushButton1", on::open(&Courbe::PushButton1_Open)},
    };
    return table;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction

void Courbe::Layout()
{
    // The minimum equals the initial 672 by 478, so the window can only grow from its first size,
    // and 32000 leaves growth unbounded in practice.
    platform::WindowSettings s;
    s.width = 672;
    s.height = 478;
    s.minWidth = 672;
    s.minHeight = 478;
    s.maxWidth = 32000;
    s.maxHeight = 32000;
    s.title = QStringLiteral("Courbe d'évolution du GIR");
    s.frame = platform::WindowSettings::Frame::Document;
    s.resizeable = true;
    s.closeButton = true;
    s.minimizeButton = true;
    s.maximizeButton = false;
    s.visible = true;
    applySettings(s);
}

// All the controls come from a single batch made by CreateControls0.
void Courbe::CreateControls() { CreateControls0(); }

// The two static tables go in one call, so a new control needs a design entry and, for any event,
// a binding under the very same name.
void Courbe::CreateControls0() { platform::build(*this, controlDesigns(), bindings()); }

// Nothing is done at open beyond the controls' own Open handlers. points_ starts empty, so until
// showPatient runs the canvas shows the frame and axes with no curve.
void Courbe::Event_Open() {}

// ---------------------------------------------------------------------------------------
// Control accessors

WINDOW_CONTROL(Courbe, platform::GroupBox, GroupBox1)
WINDOW_CONTROL(Courbe, platform::TextField, NomEF)
WINDOW_CONTROL(Courbe, platform::TextField, PrenomEF)
WINDOW_CONTROL(Courbe, platform::Label, StaticText1)
WINDOW_CONTROL(Courbe, platform::TextField, AdresseEF)
WINDOW_CONTROL(Courbe, platform::Label, StaticText2)
WINDOW_CONTROL(Courbe, platform::Label, StaticText4)
WINDOW_CONTROL(Courbe, platform::Label, StaticText5)
WINDOW_CONTROL(Courbe, platform::Label, StaticText6)
WINDOW_CONTROL(Courbe, platform::TextField, DossierEF)
WINDOW_CONTROL(Courbe, platform::Label, StaticText7)
WINDOW_CONTROL(Courbe, platform::TextField, AgeEF)
WINDOW_CONTROL(Courbe, platform::TextField, DateNaissanceEF)
WINDOW_CONTROL(Courbe, platform::Canvas, GraphCanvas)
WINDOW_CONTROL(Courbe, platform::PushButton, PushButton1)
WINDOW_CONTROL(Courbe, platform::Label, StaticText9)

// ---------------------------------------------------------------------------------------
// Handlers

bool Courbe::GroupBox1_MouseDown(platform::GroupBox*, int32_t, int32_t) { return false; }

// Each identity field copies its App string at the moment it is called. That happens when the
// control opens and again from showPatient, so a field shows whatever App holds at that time.
void Courbe::NomEF_Open(platform::TextField* control) { control->setText(App::Instance()->NomDB); }
void Courbe::PrenomEF_Open(platform::TextField* control) { control->setText(App::Instance()->PrenomDB); }
void Courbe::AdresseEF_Open(platform::TextField* control) { control->setText(App::Instance()->AdresseDB); }
void Courbe::DossierEF_Open(platform::TextField* control) { control->setText(App::Instance()->DossierDB); }
void Courbe::AgeEF_Open(platform::TextField* control) { control->setText(App::Instance()->AgeDB); }
void Courbe::DateNaissanceEF_Open(platform::TextField* control)
{
    control->setText(App::Instance()->DateNaissanceDB);
}

// These captions come from their designs, so the bound Open handlers have nothing to set.
void Courbe::StaticText1_Open(platform::Label*) {}
void Courbe::StaticText2_Open(platform::Label*) {}
void Courbe::StaticText4_Open(platform::Label*) {}
void Courbe::StaticText5_Open(platform::Label*) {}
void Courbe::StaticText6_Open(platform::Label*) {}
void Courbe::StaticText7_Open(platform::Label*) {}

// Every paint redraws the whole picture from points_, so nothing from an earlier patient stays on
// the canvas.
void Courbe::GraphCanvas_Paint(platform::Canvas*, QPainter& g) { DrawFond(g); }

// The Fermer button is the default button, so Return closes the window as well.
void Courbe::PushButton1_Action(platform::PushButton*) { close(); }
void Courbe::PushButton1_Open(platform::PushButton*) {}

// The points were taken with the identity; a paint reads no other window.
void Courbe::DrawFond(QPainter& g) { courbe::draw(g, GraphCanvas()->size(), points_); }

void Courbe::showPatient(std::vector<courbe::Point> points)
{
    // The Open handlers are reused to reload the identity, so a caller must update App's six
    // strings before calling. Otherwise the new points appear under the old name.
    NomEF_Open(NomEF());
    PrenomEF_Open(PrenomEF());
    AdresseEF_Open(AdresseEF());
    DossierEF_Open(DossierEF());
    AgeEF_Open(AgeEF());
    DateNaissanceEF_Open(DateNaissanceEF());
    // The argument is taken by value and moved in, replacing the previous patient's points as a
    // whole.
    points_ = std::move(points);
    // This only requests a repaint. The drawing happens later in GraphCanvas_Paint, which reads
    // the new points_ through DrawFond.
    GraphCanvas()->update();
}
