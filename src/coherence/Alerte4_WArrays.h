#pragma once

#include "platform/Control.h"
#include "platform/Label.h"
#include "platform/Rectangle.h"

// The control arrays of the alert window 4, each made only with its member's index, which is set
// before the window registers the member. A variable's index is its VariableGrille number.
namespace alerte4_w {

class Alerte_ST : public platform::Label {
    Q_OBJECT
public:
    explicit Alerte_ST(int index) { platform::control::setIndex(this, index); }
};

class LibelleST : public platform::Label {
    Q_OBJECT
public:
    explicit LibelleST(int index) { platform::control::setIndex(this, index); }
};

class Var_R : public platform::Rectangle {
    Q_OBJECT
public:
    explicit Var_R(int index) { platform::control::setIndex(this, index); }
};

class Var_ST : public platform::Label {
    Q_OBJECT
public:
    explicit Var_ST(int index) { platform::control::setIndex(this, index); }
};

}  // namespace alerte4_w
