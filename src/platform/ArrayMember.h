#pragma once

#include "platform/Control.h"

// A member of a control array: the control class Base, made only with its index, which is set
// before the window registers the member. Tag makes each array of each window its own type, so
// a member of one array is never taken for a member of another.
//
// A class template cannot carry Q_OBJECT (moc does not read templates), so a member's
// metaobject is its Base's: tell arrays apart with dynamic_cast, never qobject_cast (which
// refuses to compile on these types).
namespace platform {

template <class Base, class Tag>
class ArrayMember : public Base {
public:
    explicit ArrayMember(int index) { control::setIndex(this, index); }
};

}  // namespace platform
