/*
 * A check box that raises action on each toggle and reads its control-array index from the
 * widget's properties.
 */
#include "platform/CheckBox.h"

#include "platform/Control.h"

namespace platform {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { emit action(); });
}

int CheckBox::Index() const { return control::index(this); }

}  // namespace platform
