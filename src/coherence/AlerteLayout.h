#pragma once

#include <QString>
#include <vector>

#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/PushButton.h"

// What the four alert windows share: their settings, their texts and the shape of their
// variables (a name beside a square holding the level letter).
namespace coherence {

using platform::Placed;

// The makers of a window's four arrays, each the window's own class for that array.
struct Members {
    platform::Maker alerte;
    platform::Maker libelle;
    platform::Maker square;
    platform::Maker letter;
};

template <class Arrays>
inline constexpr Members membersOf{
    platform::member<typename Arrays::Alerte_ST>, platform::member<typename Arrays::LibelleST>,
    platform::member<typename Arrays::Var_R>, platform::member<typename Arrays::Var_ST>};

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

// An explanation: a single label (index -1), or a member of the window's Alerte_ST array.
Placed explanation(const QString& name, int index, int left, int top, int width, int height, bool alert,
                   const QString& text);
Placed explanation(const Members& arrays, const QString& name, int index, int left, int top, int width,
                   int height, bool alert, const QString& text);
Placed button(int left, int top, int width, const QString& caption);
Placed nameLabel(const Members& arrays, const VariablePlace& place);
Placed square(const Members& arrays, const VariablePlace& place);
Placed letter(const Members& arrays, const VariablePlace& place);
Placed line(const QString& name, int x1, int y1, int x2, int y2);

// The controls of an alert window take their tab positions in creation order, which goes on
// from one creation step to the next.
void build(platform::Window& window, const std::vector<Placed>& controls, const platform::Bindings& bindings);

// The events of every alert window that shows variables: StaticText1 and Alerte_ST Open,
// PushButton1 Action and Open, Var_ST Open; the names, squares and lines have none.
template <class W>
platform::Bindings alerteBindings()
{
    using namespace platform;
    return {
        {"StaticText1", on::open(&W::StaticText1_Open)},
        {"Alerte_ST", on::open(&W::Alerte_ST_Open)},
        {"PushButton1", on::action(&W::PushButton1_Action)},
        {"PushButton1", on::open(&W::PushButton1_Open)},
        {"Var_ST", on::open(&W::Var_ST_Open)},
    };
}

// The place of a variable in a table of places.
const VariablePlace& placeOf(const std::vector<VariablePlace>& places, int variable);

}  // namespace coherence
