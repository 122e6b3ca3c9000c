#pragma once

#include "platform/Control.h"
#include "platform/Label.h"

namespace printwindow {

// A fixed caption of the page template; its Index is fixed when it is made (0 to 45).
// Made only with its index, which is set before the window registers it.
class stext : public platform::Label {
    Q_OBJECT
public:
    explicit stext(int index) { platform::control::setIndex(this, index); }
};

}  // namespace printwindow
