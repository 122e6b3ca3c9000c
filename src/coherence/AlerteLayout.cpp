/*
 * Builds the design descriptions that the alert windows turn into controls: the shared window
 * settings, explanation labels, the single default button and, for each variable, a name label, a
 * white bordered square and a letter label nested inside that square. Each helper returns a Placed
 * value holding a maker, a name, an array index (-1 for a single control) and a design that names
 * only the values that differ from the defaults. build passes the list to the platform, with tab
 * positions that carry on after the controls the window already has. placeOf finds a variable's
 * coordinates in a window's table.
 */
#include "coherence/AlerteLayout.h"

#include "platform/Colours.h"
#include "platform/Line.h"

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

namespace {

// Both explanation overloads end here. The one alert flag sets both the weight and the colour, so
// an alert line is always bold and red, and any other line is plain and black. Every explanation
// is multiline.
Placed explanationAs(platform::Maker kind, const QString& name, int index, int left, int top, int width,
                     int height, bool alert, const QString& text)
{
    return {kind,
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

}  // namespace

Placed explanation(const QString& name, int index, int left, int top, int width, int height, bool alert,
                   const QString& text)
{
    return explanationAs(platform::ControlKind::Label, name, index, left, top, width, height, alert, text);
}

Placed explanation(const Members& arrays, const QString& name, int index, int left, int top, int width,
                   int height, bool alert, const QString& text)
{
    return explanationAs(arrays.alerte, name, index, left, top, width, height, alert, text);
}

Placed button(int left, int top, int width, const QString& caption)
{
    // Index -1 makes this a single control rather than an array member. The name PushButton1 is
    // what the bindings look up. The button is the window's default and is always 20 high.
    return {platform::ControlKind::PushButton,
            QStringLiteral("PushButton1"),
            -1,
            {.left = left, .top = top, .width = width, .height = 20, .caption = caption, .isDefault = true}};
}

Placed nameLabel(const Members& arrays, const VariablePlace& p)
{
    // The array index is the variable number, so LibelleST(variable) and the marks set by the
    // check reach this label. The name text is read as UTF-8.
    return {arrays.libelle,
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

Placed square(const Members& arrays, const VariablePlace& p)
{
    return {arrays.square,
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

Placed letter(const Members& arrays, const VariablePlace& p)
{
    // The letter is a child of the Var_R member with the same index. Its left edge is 7 in from
    // the square's, and 7 + 17 = 24 matches the square's width. It reads "A" until something sets
    // its text.
    return {arrays.letter,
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
    // The line's design is derived from its two end points at a thickness of 3. Its colour and
    // border width are then set on the returned design.
    platform::Design d = platform::Line::designFor(x1, y1, x2, y2, 3);
    d.borderColor = kBlack;
    d.borderWidth = 3;
    return {platform::ControlKind::Line, name, -1, d};
}

void build(platform::Window& window, const std::vector<Placed>& controls, const platform::Bindings& bindings)
{
    // The tab order starts from the number of controls the window already has. This lets a second
    // creation step continue the numbering instead of starting again at the first position.
    platform::build(window, platform::inTabOrder(controls, static_cast<int>(window.controls().size())),
                    bindings);
}

const VariablePlace& placeOf(const std::vector<VariablePlace>& places, int variable)
{
    // This returns the first matching entry. A variable that is not in the table gets the first
    // entry's place.
    for (const VariablePlace& p : places)
        if (p.variable == variable) return p;
    return places.front();
}

}  // namespace coherence
