#pragma once

#include <QWidget>

#include "coherence/AlerteLayout.h"
#include "platform/Label.h"
#include "platform/PushButton.h"

// Shared by the alert windows that show variables: making a member of the window's own array
// classes, and binding the events every such window has.
namespace coherence {

template <class Arrays>
QWidget* makeMember(Kind kind, int index)
{
    switch (kind) {
        case Kind::Alerte_ST:
            return new typename Arrays::Alerte_ST(index);
        case Kind::LibelleST:
            return new typename Arrays::LibelleST(index);
        case Kind::Var_R:
            return new typename Arrays::Var_R(index);
        case Kind::Var_ST:
            return new typename Arrays::Var_ST(index);
        default:
            return nullptr;
    }
}

// StaticText1 and Alerte_ST Open, PushButton1 Action and Open, Var_ST Open; the names, squares
// and lines have no handlers.
template <class W>
void bindAlerteEvents(W& w, QWidget* control, const Placed& p)
{
    if (p.kind == Kind::Var_ST) {
        auto* label = qobject_cast<platform::Label*>(control);
        w.onOpen([&w, label] { w.Var_ST_Open(label); });
    } else if (p.kind == Kind::Alerte_ST) {
        auto* label = qobject_cast<platform::Label*>(control);
        w.onOpen([&w, label] { w.Alerte_ST_Open(label); });
    } else if (p.name == QLatin1String("StaticText1")) {
        auto* label = qobject_cast<platform::Label*>(control);
        w.onOpen([&w, label] { w.StaticText1_Open(label); });
    } else if (p.kind == Kind::PushButton) {
        auto* button = qobject_cast<platform::PushButton*>(control);
        QObject::connect(button, &platform::PushButton::action, &w,
                         [&w, button] { w.PushButton1_Action(button); });
        w.onOpen([&w, button] { w.PushButton1_Open(button); });
    }
}

}  // namespace coherence
