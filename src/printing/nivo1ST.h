#pragma once

#include "platform/Control.h"
#include "platform/Label.h"

namespace printwindow {

// A row's level on the page template; its Index is the row (0 to 23).
// Made only with its index, which is set before the window registers it.
class nivo1ST : public platform::Label {
    Q_OBJECT
public:
    explicit nivo1ST(int index) { platform::control::setIndex(this, index); }
};

}  // namespace printwindow
