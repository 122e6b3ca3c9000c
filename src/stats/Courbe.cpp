#include "stats/Courbe.h"

#include <QPainter>

#include "app/App.h"
#include "platform/Canvas.h"
#include "platform/ControlKind.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"

using platform::Design;

namespace {

using Kind = platform::ControlKind;

struct ControlDesign {
    const char* name;
    Kind kind;
    Design design;
};

// Design values left out of an entry keep their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The window's controls in the order they are made; positions are window coordinates,
// also for the fields inside the group box. The identity fields only show the patient.
// clang-format off
const std::vector<ControlDesign>& controlDesigns()
{
    const QString group = QStringLiteral("GroupBox1");
    static const std::vector<ControlDesign> designs = {
        {"GroupBox1", Kind::GroupBox, {.left = 20, .top = 18, .width = 632, .height = 99, .tabIndex = 0,
            .bold = true, .caption = QStringLiteral("Patient")}},
        {"NomEF", Kind::TextField, {.parent = group, .left = 90, .top = 41, .width = 144, .height = 22,
            .tabIndex = 0, .enabled = false, .fontSize = 10, .limitText = 50}},
        {"PrenomEF", Kind::TextField, {.parent = group, .left = 283, .top = 41, .width = 136, .height = 22,
            .tabIndex = 1, .enabled = false, .fontSize = 10, .limitText = 50}},
        {"StaticText1", Kind::Label, {.parent = group, .left = 243, .top = 42, .width = 37, .height = 20,
            .tabIndex = 2, .fontSize = 10, .caption = QStringLiteral("Prénom")}},
        {"AdresseEF", Kind::TextField, {.parent = group, .left = 90, .top = 66, .width = 551, .height = 22,
            .tabIndex = 3, .enabled = false, .fontSize = 10}},
        {"StaticText2", Kind::Label, {.parent = group, .left = 64, .top = 43, .width = 26, .height = 20,
            .tabIndex = 4, .fontSize = 10, .caption = QStringLiteral("Nom")}},
        {"StaticText4", Kind::Label, {.parent = group, .left = 45, .top = 68, .width = 45, .height = 20,
            .tabIndex = 5, .fontSize = 10, .caption = QStringLiteral("Adresse")}},
        {"StaticText5", Kind::Label, {.parent = group, .left = 33, .top = 93, .width = 57, .height = 20,
            .tabIndex = 6, .fontSize = 10, .caption = QStringLiteral("N° Dossier")}},
        {"StaticText6", Kind::Label, {.parent = group, .left = 194, .top = 93, .width = 99, .height = 20,
            .tabIndex = 7, .fontSize = 10, .caption = QStringLiteral("Date de naissance")}},
        {"DossierEF", Kind::TextField, {.parent = group, .left = 90, .top = 91, .width = 96, .height = 22,
            .tabIndex = 8, .enabled = false, .fontSize = 10, .limitText = 10}},
        {"StaticText7", Kind::Label, {.parent = group, .left = 370, .top = 93, .width = 40, .height = 20,
            .tabIndex = 9, .fontSize = 10, .caption = QStringLiteral("ou âge")}},
        {"AgeEF", Kind::TextField, {.parent = group, .left = 407, .top = 91, .width = 50, .height = 22,
            .tabIndex = 10, .enabled = false, .fontSize = 10, .limitText = 3}},
        {"DateNaissanceEF", Kind::TextField, {.parent = group, .left = 285, .top = 91, .width = 81,
            .height = 22, .tabIndex = 11, .enabled = false, .fontSize = 10, .limitText = 10}},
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

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction

void Courbe::Layout()
{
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

void Courbe::CreateControls() { CreateControls0(); }

void Courbe::CreateControls0()
{
    for (const ControlDesign& c : controlDesigns()) {
        QWidget* w = platform::makeControl(c.kind);
        add(w, QString::fromLatin1(c.name), c.design);
    }

    // Events are bound once every design value is in place, so building raises none.
    connect(GroupBox1(), &platform::GroupBox::mouseDown, this,
            [this](QPoint p) { GroupBox1_MouseDown(GroupBox1(), p.x(), p.y()); });
    onOpen([this] { NomEF_Open(NomEF()); });
    onOpen([this] { PrenomEF_Open(PrenomEF()); });
    onOpen([this] { StaticText1_Open(StaticText1()); });
    onOpen([this] { AdresseEF_Open(AdresseEF()); });
    onOpen([this] { StaticText2_Open(StaticText2()); });
    onOpen([this] { StaticText4_Open(StaticText4()); });
    onOpen([this] { StaticText5_Open(StaticText5()); });
    onOpen([this] { StaticText6_Open(StaticText6()); });
    onOpen([this] { DossierEF_Open(DossierEF()); });
    onOpen([this] { StaticText7_Open(StaticText7()); });
    onOpen([this] { AgeEF_Open(AgeEF()); });
    onOpen([this] { DateNaissanceEF_Open(DateNaissanceEF()); });
    connect(GraphCanvas(), &platform::Canvas::paint, this,
            [this](QPainter& g) { GraphCanvas_Paint(GraphCanvas(), g); });
    connect(PushButton1(), &platform::PushButton::action, this,
            [this] { PushButton1_Action(PushButton1()); });
    onOpen([this] { PushButton1_Open(PushButton1()); });
}

void Courbe::Event_Open() {}

// ---------------------------------------------------------------------------------------
// Control accessors

#define COURBE_CONTROL(Type, Name) \
    platform::Type* Courbe::Name() const { return controlAs<platform::Type>(QStringLiteral(#Name)); }

COURBE_CONTROL(GroupBox, GroupBox1)
COURBE_CONTROL(TextField, NomEF)
COURBE_CONTROL(TextField, PrenomEF)
COURBE_CONTROL(Label, StaticText1)
COURBE_CONTROL(TextField, AdresseEF)
COURBE_CONTROL(Label, StaticText2)
COURBE_CONTROL(Label, StaticText4)
COURBE_CONTROL(Label, StaticText5)
COURBE_CONTROL(Label, StaticText6)
COURBE_CONTROL(TextField, DossierEF)
COURBE_CONTROL(Label, StaticText7)
COURBE_CONTROL(TextField, AgeEF)
COURBE_CONTROL(TextField, DateNaissanceEF)
COURBE_CONTROL(Canvas, GraphCanvas)
COURBE_CONTROL(PushButton, PushButton1)
COURBE_CONTROL(Label, StaticText9)

#undef COURBE_CONTROL

// ---------------------------------------------------------------------------------------
// Handlers

bool Courbe::GroupBox1_MouseDown(platform::GroupBox*, int32_t, int32_t) { return false; }

void Courbe::NomEF_Open(platform::TextField* control) { control->setText(App::Instance()->NomDB); }
void Courbe::PrenomEF_Open(platform::TextField* control) { control->setText(App::Instance()->PrenomDB); }
void Courbe::AdresseEF_Open(platform::TextField* control) { control->setText(App::Instance()->AdresseDB); }
void Courbe::DossierEF_Open(platform::TextField* control) { control->setText(App::Instance()->DossierDB); }
void Courbe::AgeEF_Open(platform::TextField* control) { control->setText(App::Instance()->AgeDB); }
void Courbe::DateNaissanceEF_Open(platform::TextField* control)
{
    control->setText(App::Instance()->DateNaissanceDB);
}

void Courbe::StaticText1_Open(platform::Label*) {}
void Courbe::StaticText2_Open(platform::Label*) {}
void Courbe::StaticText4_Open(platform::Label*) {}
void Courbe::StaticText5_Open(platform::Label*) {}
void Courbe::StaticText6_Open(platform::Label*) {}
void Courbe::StaticText7_Open(platform::Label*) {}

void Courbe::GraphCanvas_Paint(platform::Canvas*, QPainter& g) { DrawFond(g); }

void Courbe::PushButton1_Action(platform::PushButton*) { close(); }
void Courbe::PushButton1_Open(platform::PushButton*) {}

// The points were taken with the identity; a paint reads no other window.
void Courbe::DrawFond(QPainter& g) { courbe::draw(g, GraphCanvas()->size(), points_); }

void Courbe::showPatient(std::vector<courbe::Point> points)
{
    NomEF_Open(NomEF());
    PrenomEF_Open(PrenomEF());
    AdresseEF_Open(AdresseEF());
    DossierEF_Open(DossierEF());
    AgeEF_Open(AgeEF());
    DateNaissanceEF_Open(DateNaissanceEF());
    points_ = std::move(points);
    GraphCanvas()->update();
}
