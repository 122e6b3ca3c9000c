#pragma once

#include "platform/CheckBox.h"
#include "platform/Control.h"

namespace window1 {

// A box of the column T (totally); its Index is the row (0 to 23).
// Made only with its index, which is set before the window registers it.
class totalementcb : public platform::CheckBox {
    Q_OBJECT
public:
    explicit totalementcb(int index) { platform::control::setIndex(this, index); }
};

}  // namespace window1
