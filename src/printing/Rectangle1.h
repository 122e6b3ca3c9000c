#pragma once

#include "platform/Control.h"
#include "platform/Rectangle.h"

namespace printwindow {

// The frame of one variable's levels on the page template; its Index is the variable (0 to 16).
// Made only with its index, which is set before the window registers it.
class Rectangle1 : public platform::Rectangle {
    Q_OBJECT
public:
    explicit Rectangle1(int index) { platform::control::setIndex(this, index); }
};

}  // namespace printwindow
