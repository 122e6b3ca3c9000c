#include "platform/Layout.h"

namespace platform {

std::vector<QWidget*> build(Window& window, const std::vector<Placed>& controls, const Bindings& bindings)
{
    std::vector<QWidget*> made;
    made.reserve(controls.size());
    for (const Placed& p : controls) {
        QWidget* control = p.kind.make(p.index);
        window.add(control, p.name, p.index, p.design);
        for (const Binding& b : bindings) {
            if (b.name == p.name) b.bind(window, control);
        }
        made.push_back(control);
    }
    return made;
}

std::vector<Placed> inTabOrder(std::vector<Placed> controls, int first)
{
    for (Placed& p : controls) p.design.tabIndex = first++;
    return controls;
}

}  // namespace platform
