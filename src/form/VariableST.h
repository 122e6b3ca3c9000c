#pragma once

#include "platform/Control.h"
#include "platform/Label.h"

namespace window1 {

// A variable's caption on the evaluation window; its Index is the variable (0 to 16).
// Made only with its index, which is set before the window registers it.
class VariableST : public platform::Label {
    Q_OBJECT
public:
    explicit VariableST(int index) { platform::control::setIndex(this, index); }
};

}  // namespace window1
