#include "coherence/AlerteLayout.h"

#include "platform/Colours.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/PushButton.h"
#include "platform/Window.h"

// The tables name only the design values that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace coherence {

namespace {
using colours::kBlack;
using colours::kRed;
using colours::kWhite;
}  // namespace

void applyAlerteSettings(platform::Window& window, int height)
{
    platform::WindowSettings s;
    s.width = 418;
    s.height = height;
    s.title = QStringLiteral("Vérification du codage");
    s.frame = platform::WindowSettings::Frame::ModalDialog;
    s.resizeable = false;
    s.closeButton = true;
    s.minimizeButton = true;
    s.maximizeButton = false;
    s.visible = false;
    s.menuBarVisible = true;
    window.applySettings(s);
}

QString firstExplanation()
{
    return QStringLiteral(
        "Certaines combinaisons de codages A, B, ou C pour les activités corporelles et mentales ne sont "
        "jamais ou que très rarement rencontrées et traduisent le plus souvent une mauvaise compréhension "
        "du modèle.\r\r"
        "Une lourde dégradation des fonctions supérieures ou des fonctions motrices est peu compatible "
        "avec des activités corporelles parfaitement conservées.");
}

Placed explanation(const QString& name, int index, int left, int top, int width, int height, bool alert,
                   const QString& text)
{
    return {index >= 0 ? Kind::Alerte_ST : Kind::Label,
            name,
            index,
            {.left = left,
             .top = top,
             .width = width,
             .height = height,
             .bold = alert,
             .caption = text,
             .textColor = alert ? kRed : kBlack,
             .multiline = true}};
}

Placed button(int left, int top, int width, const QString& caption)
{
    return {Kind::PushButton,
            QStringLiteral("PushButton1"),
            -1,
            {.left = left, .top = top, .width = width, .height = 20, .caption = caption, .isDefault = true}};
}

Placed nameLabel(const VariablePlace& p)
{
    return {Kind::LibelleST,
            QStringLiteral("LibelleST"),
            p.variable,
            {.left = p.labelLeft,
             .top = p.labelTop,
             .width = p.labelWidth,
             .height = 20,
             .fontSize = 10,
             .caption = QString::fromUtf8(p.nameLabel),
             .textColor = kBlack}};
}

Placed square(const VariablePlace& p)
{
    return {Kind::Var_R,
            QStringLiteral("Var_R"),
            p.variable,
            {.left = p.squareLeft,
             .top = p.squareTop,
             .width = 24,
             .height = 22,
             .fillColor = kWhite,
             .borderColor = kBlack,
             .borderWidth = 1}};
}

Placed letter(const VariablePlace& p)
{
    return {Kind::Var_ST,
            QStringLiteral("Var_ST"),
            p.variable,
            {.parent = QStringLiteral("Var_R"),
             .parentIndex = p.variable,
             .left = p.squareLeft + 7,
             .top = p.squareTop,
             .width = 17,
             .height = 20,
             .bold = true,
             .caption = QStringLiteral("A"),
             .textColor = kBlack}};
}

Placed line(const QString& name, int x1, int y1, int x2, int y2)
{
    platform::Design d = platform::Line::designFor(x1, y1, x2, y2, 3);
    d.borderColor = kBlack;
    d.borderWidth = 3;
    return {Kind::Line, name, -1, d, x1, y1, x2, y2};
}

void build(platform::Window& window, const std::vector<Placed>& controls,
           const std::function<QWidget*(Kind, int)>& make,
           const std::function<void(QWidget*, const Placed&)>& bind)
{
    // Creation order is also the tab order; later steps follow on from earlier ones.
    int tab = static_cast<int>(window.controls().size());
    for (const Placed& p : controls) {
        QWidget* control = nullptr;
        switch (p.kind) {
            case Kind::Label:
                control = new platform::Label;
                break;
            case Kind::PushButton:
                control = new platform::PushButton;
                break;
            case Kind::Line:
                control = new platform::Line;
                break;
            default:
                control = make(p.kind, p.index);
                break;
        }
        platform::Design d = p.design;
        d.tabIndex = tab++;
        window.add(control, p.name, p.index, d);
        if (auto* line = qobject_cast<platform::Line*>(control)) line->setEnds(d, p.x1, p.y1, p.x2, p.y2);
        if (bind) bind(control, p);
    }
}

const VariablePlace& placeOf(const std::vector<VariablePlace>& places, int variable)
{
    for (const VariablePlace& p : places)
        if (p.variable == variable) return p;
    return places.front();
}

}  // namespace coherence
