#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/Design.h"

class QWidget;

namespace platform {
class Window;
}

namespace printwindow {

// What a control of the page template is made as: a plain control of the platform, or a member
// of one of the template's control arrays (constructed with its index).
enum class Kind { GroupBox, Label, Canvas, stext, Rectangle1, nivo1ST, nivo2ST };

// One control of the template: its kind, the name it is registered under (an array's name for a
// member), its index (-1 outside an array) and its design values in window coordinates.
struct Placed {
    Kind kind;
    QString name;
    int index;
    platform::Design design;
};

// The controls that creation batch `batch` (0 to 3) makes, in creation order: every container
// is made before what lies in it, so that those stand in front of it.
const std::vector<Placed>& creationBatch(int batch);

// The design values of a control, by its name and index (-1 outside an array); null for a name
// the template does not make.
const platform::Design* designOf(const QString& name, int index = -1);

// The font that "System" stands for on the template, and so on the printed page: the program's
// own font, with the widths the page was drawn for, named so a printer gets it whatever the
// application's font is.
const QString& pageFont();

// Makes each control in order, registers it under its name with its design values, and only
// then hands it to `bind`, so that applying the design values runs no handler.
void build(platform::Window& window, const std::vector<Placed>& controls,
           const std::function<void(QWidget*, const Placed&)>& bind);

}  // namespace printwindow
