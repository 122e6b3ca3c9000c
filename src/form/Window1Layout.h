#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/Design.h"

class QWidget;

namespace platform {
class Window;
}

namespace window1 {

// What a control of the evaluation window is made as: a plain control of the platform, or a
// member of one of the window's control arrays (constructed with its index).
enum class Kind {
    GroupBox,
    TextField,
    Label,
    CheckBox,
    PushButton,
    Rectangle,
    Canvas,
    PopupMenu,
    VariableST,
    nivo1ST,
    nivo2ST,
    nefaitpascb,
    spontanementcb,
    totalementcb,
    correctementcb,
    habituellementcb,
    aucunpbcb,
};

// One control of a layout: its kind, the name it is registered under (an array's name for a
// member), its index (-1 outside an array) and its design values in window coordinates.
struct Placed {
    Kind kind;
    QString name;
    int index;
    platform::Design design;
};

// The controls that creation step `step` (0 to 9) makes, in creation order: a control made
// later lies above the ones made before it.
const std::vector<Placed>& creationStep(int step);

// The design values of a control, by its name and index (-1 outside an array); null for a name
// the layout does not make.
const platform::Design* designOf(const QString& name, int index = -1);

// A new control of that kind; an array member carries its index from the start.
QWidget* makeControl(Kind kind, int index);

// Makes each control in order, registers it under its name with its design values, and only
// then hands it to `bind`, so that applying the design values runs no handler.
void build(platform::Window& window, const std::vector<Placed>& controls,
           const std::function<void(QWidget*, const Placed&)>& bind);

}  // namespace window1
