#include "form/Window1.h"

#include <QHash>

#include "app/App.h"
#include "form/Window1Arrays.h"
#include "form/Window1Layout.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "platform/TextField.h"

using window1::Kind;
using window1::Placed;

namespace {

// Binding helpers: each handler receives the control that raised the event.

template <class C>
void bindOpen(Window1& w, QWidget* control, void (Window1::*handler)(C*))
{
    C* c = qobject_cast<C*>(control);
    w.onOpen([&w, c, handler] { (w.*handler)(c); });
}

template <class C>
void bindAction(Window1& w, QWidget* control, void (Window1::*handler)(C*))
{
    C* c = qobject_cast<C*>(control);
    QObject::connect(c, &C::action, &w, [&w, c, handler] { (w.*handler)(c); });
}

template <class C>
void bindMouseDown(Window1& w, QWidget* control, bool (Window1::*handler)(C*, int, int))
{
    C* c = qobject_cast<C*>(control);
    QObject::connect(c, &C::mouseDown, &w, [&w, c, handler](QPoint p) { (w.*handler)(c, p.x(), p.y()); });
}

void bindLostFocus(Window1& w, QWidget* control, void (Window1::*handler)(platform::TextField*))
{
    auto* c = qobject_cast<platform::TextField*>(control);
    QObject::connect(c, &platform::TextField::lostFocus, &w, [&w, c, handler] { (w.*handler)(c); });
}

using Binder = void (*)(Window1&, QWidget*);

// The events of each single control, in binding order; a control not listed has none.
const QHash<QString, Binder>& singleBinders()
{
    using namespace platform;
    static const QHash<QString, Binder> binders{
        {"GroupBox1", [](Window1& w, QWidget* c) { bindMouseDown(w, c, &Window1::GroupBox1_MouseDown); }},
        {"NomEF",
         [](Window1& w, QWidget* c) {
             bindOpen(w, c, &Window1::NomEF_Open);
             bindLostFocus(w, c, &Window1::NomEF_LostFocus);
         }},
        {"PrenomEF",
         [](Window1& w, QWidget* c) {
             bindOpen(w, c, &Window1::PrenomEF_Open);
             bindLostFocus(w, c, &Window1::PrenomEF_LostFocus);
         }},
        {"StaticText1", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText1_Open); }},
        {"DateEvalEF", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::DateEvalEF_Open); }},
        {"AdresseEF", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::AdresseEF_Open); }},
        {"StaticText2", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText2_Open); }},
        {"StaticText3", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText3_Open); }},
        {"StaticText4", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText4_Open); }},
        {"StaticText45", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText45_Open); }},
        {"StaticText46", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText46_Open); }},
        {"DossierEF", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::DossierEF_Open); }},
        {"StaticText47", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText47_Open); }},
        {"AgeEF",
         [](Window1& w, QWidget* c) {
             bindOpen(w, c, &Window1::AgeEF_Open);
             auto* field = qobject_cast<TextField*>(c);
             QObject::connect(field, &TextField::gotFocus, &w, [&w, field] { w.AgeEF_GotFocus(field); });
         }},
        {"StaticText70", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText70_Open); }},
        {"EvaluateurEF",
         [](Window1& w, QWidget* c) {
             bindOpen(w, c, &Window1::EvaluateurEF_Open);
             bindLostFocus(w, c, &Window1::EvaluateurEF_LostFocus);
         }},
        {"DateNaissanceEF",
         [](Window1& w, QWidget* c) {
             bindOpen(w, c, &Window1::DateNaissanceEF_Open);
             bindLostFocus(w, c, &Window1::DateNaissanceEF_LostFocus);
         }},
        {"StaticText6", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText6_Open); }},
        {"StaticText7", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText7_Open); }},
        {"StaticText8", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText8_Open); }},
        {"StaticText13", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText13_Open); }},
        {"StaticText15", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText15_Open); }},
        {"StaticText17", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText17_Open); }},
        {"StaticText20", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText20_Open); }},
        {"StaticText30", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText30_Open); }},
        {"StaticText32", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText32_Open); }},
        {"StaticText33", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText33_Open); }},
        {"StaticText34", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText34_Open); }},
        {"StaticText35", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText35_Open); }},
        {"StaticText36", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText36_Open); }},
        {"StaticText37", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText37_Open); }},
        {"StaticText38", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText38_Open); }},
        {"StaticText39", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText39_Open); }},
        {"StaticText40", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText40_Open); }},
        {"StaticText42", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText42_Open); }},
        {"GIRST", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::GIRST_Open); }},
        {"StaticText51", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText51_Open); }},
        {"StaticText52", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText52_Open); }},
        {"StaticText69", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText69_Open); }},
        {"StaticText53", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::StaticText53_Open); }},
        {"AideFlottantCB", [](Window1& w, QWidget* c) { bindOpen(w, c, &Window1::AideFlottantCB_Open); }},
        {"VerifCodagePB",
         [](Window1& w, QWidget* c) {
             bindAction(w, c, &Window1::VerifCodagePB_Action);
             bindOpen(w, c, &Window1::VerifCodagePB_Open);
         }},
        {"StaticText21",
         [](Window1& w, QWidget* c) {
             bindMouseDown(w, c, &Window1::StaticText21_MouseDown);
             bindOpen(w, c, &Window1::StaticText21_Open);
         }},
        {"QuitPB",
         [](Window1& w, QWidget* c) {
             bindAction(w, c, &Window1::QuitPB_Action);
             bindOpen(w, c, &Window1::QuitPB_Open);
         }},
        {"StaticText50",
         [](Window1& w, QWidget* c) {
             bindMouseDown(w, c, &Window1::StaticText50_MouseDown);
             bindOpen(w, c, &Window1::StaticText50_Open);
         }},
        {"StaticText49",
         [](Window1& w, QWidget* c) {
             bindMouseDown(w, c, &Window1::StaticText49_MouseDown);
             bindOpen(w, c, &Window1::StaticText49_Open);
         }},
        {"StaticText48",
         [](Window1& w, QWidget* c) {
             bindMouseDown(w, c, &Window1::StaticText48_MouseDown);
             bindOpen(w, c, &Window1::StaticText48_Open);
         }},
        {"Canvas1",
         [](Window1& w, QWidget* c) {
             auto* canvas = qobject_cast<Canvas*>(c);
             QObject::connect(canvas, &Canvas::paint, &w,
                              [&w, canvas](QPainter& g) { w.Canvas1_Paint(canvas, g); });
             bindMouseDown(w, c, &Window1::Canvas1_MouseDown);
         }},
        {"EnregistrerPB",
         [](Window1& w, QWidget* c) {
             bindAction(w, c, &Window1::EnregistrerPB_Action);
             bindOpen(w, c, &Window1::EnregistrerPB_Open);
         }},
        {"PrintPB",
         [](Window1& w, QWidget* c) {
             bindAction(w, c, &Window1::PrintPB_Action);
             bindOpen(w, c, &Window1::PrintPB_Open);
         }},
        {"PatADomMD",
         [](Window1& w, QWidget* c) {
             auto* menu = qobject_cast<PopupMenu*>(c);
             QObject::connect(menu, &PopupMenu::mouseEnter, &w, [&w, menu] { w.PatADomMD_MouseEnter(menu); });
             QObject::connect(menu, &PopupMenu::change, &w, [&w, menu] { w.PatADomMD_Change(menu); });
             bindOpen(w, c, &Window1::PatADomMD_Open);
         }},
    };
    return binders;
}

}  // namespace

Window1* Window1::Instance() { return platform::Window::instance<Window1>(); }

Window1::Window1()
{
    if (const App* app = App::Instance()) {
        ownPatientId = app->IDPatientEnCours;
        ownGrilleId = app->IDGrilleEnCours;
    }
    bindGrid();
}

Window1::~Window1()
{
    // Controls outlive this part of the window while it is torn down: none may reach a handler.
    for (QWidget* control : controls()) control->disconnect(this);
}

void Window1::Layout()
{
    platform::WindowSettings s;
    s.width = 672;
    s.height = 724;
    s.minWidth = 64;
    s.minHeight = 64;
    s.maxWidth = 32000;
    s.maxHeight = 32000;
    s.frame = platform::WindowSettings::Frame::Document;
    s.title = QStringLiteral("Fiche Patient et sa grille AGGIR");
    s.closeButton = true;
    s.resizeable = false;
    s.maximizeButton = false;
    s.minimizeButton = true;
    s.visible = false;
    s.menuBarVisible = true;
    applySettings(s);
}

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

void Window1::createStep(int step)
{
    window1::build(*this, window1::creationStep(step),
                   [this](QWidget* control, const Placed& placed) { bindEvents(control, placed); });
}

void Window1::bindEvents(QWidget* control, const Placed& placed)
{
    using platform::Label;
    switch (placed.kind) {
        case Kind::VariableST: {
            auto* member = qobject_cast<Label*>(control);
            connect(member, &Label::mouseEnter, this, [this, member] { VariableST_MouseEnter(member); });
            bindOpen(*this, control, &Window1::VariableST_Open);
            connect(member, &Label::mouseUp, this,
                    [this, member](QPoint p) { VariableST_MouseUp(member, p.x(), p.y()); });
            return;
        }
        case Kind::nivo1ST:
            bindOpen(*this, control, &Window1::nivo1ST_Open);
            return;
        case Kind::nivo2ST:
            bindOpen(*this, control, &Window1::nivo2ST_Open);
            return;
        case Kind::nefaitpascb:
            bindAction(*this, control, &Window1::nefaitpascb_Action);
            return;
        case Kind::spontanementcb:
            bindAction(*this, control, &Window1::spontanementcb_Action);
            return;
        case Kind::totalementcb:
            bindAction(*this, control, &Window1::totalementcb_Action);
            return;
        case Kind::correctementcb:
            bindAction(*this, control, &Window1::correctementcb_Action);
            return;
        case Kind::habituellementcb:
            bindAction(*this, control, &Window1::habituellementcb_Action);
            return;
        case Kind::aucunpbcb:
            bindAction(*this, control, &Window1::aucunpbcb_Action);
            return;
        default:
            break;
    }
    if (const Binder binder = singleBinders().value(placed.name)) binder(*this, control);
}

// ---- Accessors ---------------------------------------------------------------------------------

platform::GroupBox* Window1::GroupBox1() const
{
    return controlAs<platform::GroupBox>(QStringLiteral("GroupBox1"));
}
platform::TextField* Window1::NomEF() const
{
    return controlAs<platform::TextField>(QStringLiteral("NomEF"));
}
platform::TextField* Window1::PrenomEF() const
{
    return controlAs<platform::TextField>(QStringLiteral("PrenomEF"));
}
platform::Label* Window1::StaticText1() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText1"));
}
platform::TextField* Window1::DateEvalEF() const
{
    return controlAs<platform::TextField>(QStringLiteral("DateEvalEF"));
}
platform::TextField* Window1::AdresseEF() const
{
    return controlAs<platform::TextField>(QStringLiteral("AdresseEF"));
}
platform::Label* Window1::StaticText2() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText2"));
}
platform::Label* Window1::StaticText3() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText3"));
}
platform::Label* Window1::StaticText4() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText4"));
}
platform::Label* Window1::StaticText45() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText45"));
}
platform::Label* Window1::StaticText46() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText46"));
}
platform::TextField* Window1::DossierEF() const
{
    return controlAs<platform::TextField>(QStringLiteral("DossierEF"));
}
platform::Label* Window1::StaticText47() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText47"));
}
platform::TextField* Window1::AgeEF() const
{
    return controlAs<platform::TextField>(QStringLiteral("AgeEF"));
}
platform::Label* Window1::StaticText70() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText70"));
}
platform::TextField* Window1::EvaluateurEF() const
{
    return controlAs<platform::TextField>(QStringLiteral("EvaluateurEF"));
}
platform::TextField* Window1::DateNaissanceEF() const
{
    return controlAs<platform::TextField>(QStringLiteral("DateNaissanceEF"));
}
platform::GroupBox* Window1::GroupBox2() const
{
    return controlAs<platform::GroupBox>(QStringLiteral("GroupBox2"));
}
platform::Label* Window1::VariableST(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("VariableST"), index);
}

platform::CheckBox* Window1::nefaitpascb(int index) const
{
    return controlAs<platform::CheckBox>(QStringLiteral("nefaitpascb"), index);
}

platform::Label* Window1::StaticText6() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText6"));
}
platform::Label* Window1::StaticText7() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText7"));
}
platform::Label* Window1::StaticText8() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText8"));
}
platform::Label* Window1::StaticText9() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText9"));
}
platform::Label* Window1::StaticText10() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText10"));
}
platform::CheckBox* Window1::spontanementcb(int index) const
{
    return controlAs<platform::CheckBox>(QStringLiteral("spontanementcb"), index);
}

platform::CheckBox* Window1::totalementcb(int index) const
{
    return controlAs<platform::CheckBox>(QStringLiteral("totalementcb"), index);
}

platform::CheckBox* Window1::correctementcb(int index) const
{
    return controlAs<platform::CheckBox>(QStringLiteral("correctementcb"), index);
}

platform::CheckBox* Window1::habituellementcb(int index) const
{
    return controlAs<platform::CheckBox>(QStringLiteral("habituellementcb"), index);
}

platform::Label* Window1::StaticText13() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText13"));
}
platform::Label* Window1::StaticText15() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText15"));
}
platform::Label* Window1::StaticText17() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText17"));
}
platform::Label* Window1::StaticText20() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText20"));
}
platform::Label* Window1::StaticText30() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText30"));
}
platform::Label* Window1::StaticText32() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText32"));
}
platform::Label* Window1::StaticText33() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText33"));
}
platform::Label* Window1::StaticText34() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText34"));
}
platform::Label* Window1::StaticText35() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText35"));
}
platform::Label* Window1::StaticText36() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText36"));
}
platform::Label* Window1::StaticText37() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText37"));
}
platform::Label* Window1::StaticText38() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText38"));
}
platform::Label* Window1::StaticText39() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText39"));
}
platform::Label* Window1::StaticText40() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText40"));
}
platform::Label* Window1::StaticText42() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText42"));
}
platform::Label* Window1::StaticText43() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText43"));
}
platform::Label* Window1::GIRST() const { return controlAs<platform::Label>(QStringLiteral("GIRST")); }
platform::Rectangle* Window1::Rectangle1() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle1"));
}
platform::Label* Window1::nivo1ST(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("nivo1ST"), index);
}

platform::Label* Window1::nivo2ST(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("nivo2ST"), index);
}

platform::Rectangle* Window1::Rectangle2() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle2"));
}
platform::Rectangle* Window1::Rectangle3() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle3"));
}
platform::Rectangle* Window1::Rectangle4() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle4"));
}
platform::Rectangle* Window1::Rectangle5() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle5"));
}
platform::Rectangle* Window1::Rectangle6() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle6"));
}
platform::Rectangle* Window1::Rectangle7() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle7"));
}
platform::Rectangle* Window1::Rectangle8() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle8"));
}
platform::Rectangle* Window1::Rectangle9() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle9"));
}
platform::Label* Window1::StaticText68() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText68"));
}
platform::Rectangle* Window1::Rectangle10() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle10"));
}
platform::Rectangle* Window1::Rectangle11() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle11"));
}
platform::Rectangle* Window1::Rectangle12() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle12"));
}
platform::Rectangle* Window1::Rectangle13() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle13"));
}
platform::Rectangle* Window1::Rectangle14() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle14"));
}
platform::Rectangle* Window1::Rectangle15() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle15"));
}
platform::Rectangle* Window1::Rectangle16() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle16"));
}
platform::Rectangle* Window1::Rectangle17() const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Rectangle17"));
}
platform::Label* Window1::StaticText51() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText51"));
}
platform::Label* Window1::StaticText52() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText52"));
}
platform::Label* Window1::StaticText69() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText69"));
}
platform::CheckBox* Window1::aucunpbcb(int index) const
{
    return controlAs<platform::CheckBox>(QStringLiteral("aucunpbcb"), index);
}

platform::Label* Window1::StaticText53() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText53"));
}
platform::CheckBox* Window1::AideFlottantCB() const
{
    return controlAs<platform::CheckBox>(QStringLiteral("AideFlottantCB"));
}
platform::PushButton* Window1::VerifCodagePB() const
{
    return controlAs<platform::PushButton>(QStringLiteral("VerifCodagePB"));
}
platform::Label* Window1::StaticText21() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText21"));
}
platform::PushButton* Window1::QuitPB() const
{
    return controlAs<platform::PushButton>(QStringLiteral("QuitPB"));
}
platform::Label* Window1::StaticText50() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText50"));
}
platform::Label* Window1::StaticText49() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText49"));
}
platform::Label* Window1::StaticText48() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText48"));
}
platform::Canvas* Window1::Canvas1() const { return controlAs<platform::Canvas>(QStringLiteral("Canvas1")); }
platform::PushButton* Window1::EnregistrerPB() const
{
    return controlAs<platform::PushButton>(QStringLiteral("EnregistrerPB"));
}
platform::PushButton* Window1::PrintPB() const
{
    return controlAs<platform::PushButton>(QStringLiteral("PrintPB"));
}
platform::PopupMenu* Window1::PatADomMD() const
{
    return controlAs<platform::PopupMenu>(QStringLiteral("PatADomMD"));
}

// ---- Open handlers of the grid block -----------------------------------------------------------

// The level labels carry a design letter and the GIR a design number: a new window shows none.
void Window1::GIRST_Open(platform::Label* control) { control->setText(QString()); }

void Window1::nivo1ST_Open(platform::Label* member)
{
    if (dynamic_cast<window1::nivo1ST*>(member)) member->setText(QString());
}

void Window1::nivo2ST_Open(platform::Label* member)
{
    if (dynamic_cast<window1::nivo2ST*>(member)) member->setText(QString());
}

void Window1::VariableST_Open(platform::Label*) {}
void Window1::VariableST_MouseUp(platform::Label*, int, int) {}
void Window1::StaticText6_Open(platform::Label*) {}
void Window1::StaticText7_Open(platform::Label*) {}
void Window1::StaticText8_Open(platform::Label*) {}
void Window1::StaticText13_Open(platform::Label*) {}
void Window1::StaticText15_Open(platform::Label*) {}
void Window1::StaticText17_Open(platform::Label*) {}
void Window1::StaticText20_Open(platform::Label*) {}
void Window1::StaticText30_Open(platform::Label*) {}
void Window1::StaticText32_Open(platform::Label*) {}
void Window1::StaticText33_Open(platform::Label*) {}
void Window1::StaticText34_Open(platform::Label*) {}
void Window1::StaticText35_Open(platform::Label*) {}
void Window1::StaticText36_Open(platform::Label*) {}
void Window1::StaticText37_Open(platform::Label*) {}
void Window1::StaticText38_Open(platform::Label*) {}
void Window1::StaticText39_Open(platform::Label*) {}
void Window1::StaticText40_Open(platform::Label*) {}
void Window1::StaticText42_Open(platform::Label*) {}
void Window1::StaticText51_Open(platform::Label*) {}
void Window1::StaticText52_Open(platform::Label*) {}
void Window1::StaticText53_Open(platform::Label*) {}
void Window1::StaticText69_Open(platform::Label*) {}
void Window1::AideFlottantCB_Open(platform::CheckBox*) {}
