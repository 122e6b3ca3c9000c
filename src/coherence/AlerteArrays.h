#pragma once

#include "platform/ArrayMember.h"
#include "platform/Label.h"
#include "platform/Rectangle.h"

namespace coherence {

// The control arrays every alert window that shows variables has, its own types for each
// window W. A variable's index is its VariableGrille number.
template <class W>
struct AlerteArrays {
    // Declared here, not inline in the aliases, so that each W has its own.
    struct Alerte_STTag;
    struct LibelleSTTag;
    struct Var_RTag;
    struct Var_STTag;
    using Alerte_ST = platform::ArrayMember<platform::Label, Alerte_STTag>;
    using LibelleST = platform::ArrayMember<platform::Label, LibelleSTTag>;
    using Var_R = platform::ArrayMember<platform::Rectangle, Var_RTag>;
    using Var_ST = platform::ArrayMember<platform::Label, Var_STTag>;
};

}  // namespace coherence
