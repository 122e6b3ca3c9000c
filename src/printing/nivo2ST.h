#pragma once

#include "platform/Control.h"
#include "platform/Label.h"

namespace printwindow {

// A variable's level on the page template; its Index is the variable (0 to 16).
// Made only with its index, which is set before the window registers it.
class nivo2ST : public platform::Label {
    Q_OBJECT
public:
    explicit nivo2ST(int index) { platform::control::setIndex(this, index); }
};

}  // namespace printwindow
