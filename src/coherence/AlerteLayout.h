#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/Design.h"

class QWidget;

namespace platform {
class Window;
}

// What the four alert windows share: their settings, their texts and the shape of their
// variables (a name beside a square holding the level letter).
namespace coherence {

// What a control of an alert window is made as: a plain control, or a member of one of the
// window's arrays (made by the window's own class for that array, with its index).
enum class Kind { Label, PushButton, Line, Alerte_ST, LibelleST, Var_R, Var_ST };

struct Placed {
    Kind kind;
    QString name;
    int index;  // -1 outside an array
    platform::Design design;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's ends, window coordinates
};

// Where a variable stands: its name at (labelLeft, labelTop), its square at (squareLeft,
// squareTop), the letter inside the square.
struct VariablePlace {
    int variable;
    const char* nameLabel;
    int labelLeft;
    int labelTop;
    int labelWidth;
    int squareLeft;
    int squareTop;
};

// The settings of every alert window, with its own height. Created hidden: the check shows a
// window modally once it is marked, or closes it unseen.
void applyAlerteSettings(platform::Window& window, int height);

// The first explanation of the windows that show variables.
QString firstExplanation();

Placed explanation(const QString& name, int index, int left, int top, int width, int height, bool alert,
                   const QString& text);
Placed button(int left, int top, int width, const QString& caption);
Placed nameLabel(const VariablePlace& place);
Placed square(const VariablePlace& place);
Placed letter(const VariablePlace& place);
Placed line(const QString& name, int x1, int y1, int x2, int y2);

// Makes each control in order (array members through `make`), registers it with its design
// values and tab position, and only then hands it to `bind`.
void build(platform::Window& window, const std::vector<Placed>& controls,
           const std::function<QWidget*(Kind, int)>& make,
           const std::function<void(QWidget*, const Placed&)>& bind);

// The place of a variable in a table of places.
const VariablePlace& placeOf(const std::vector<VariablePlace>& places, int variable);

}  // namespace coherence
