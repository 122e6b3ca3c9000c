#include "platform/Layout.h"

namespace platform {

std::vector<QWidget*> build(Window& window, const std::vector<Placed>& controls, const Bindings& bindings)
{
    std::vector<QWidget*> made;
    made.reserve(controls.size());
    std::vector<bool> bound(bindings.size(), false);
    for (const Placed& p : controls) {
        QWidget* control = p.kind.make(p.index);
        window.add(control, p.name, p.index, p.design);
        for (size_t i = 0; i < bindings.size(); ++i) {
            if (bindings[i].name != p.name) continue;
            bindings[i].bind(window, control);
            bound[i] = true;
        }
        made.push_back(control);
    }
    // A window built in steps is given its whole table each time: a row counts as lost only
    // when no step made its control.
    for (size_t i = 0; i < bindings.size(); ++i) window.noteBinding(bindings[i].name, bound[i]);
    return made;
}

namespace {
std::vector<Accessor>& accessorList()
{
    static std::vector<Accessor> list;
    return list;
}
}  // namespace

const std::vector<Accessor>& accessors() { return accessorList(); }

bool recordAccessor(const Accessor& accessor)
{
    accessorList().push_back(accessor);
    return true;
}

std::vector<Placed> inTabOrder(std::vector<Placed> controls, int first)
{
    for (Placed& p : controls) p.design.tabIndex = first++;
    return controls;
}

}  // namespace platform
