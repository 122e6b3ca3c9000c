#include "coherence/AlerteWindow.h"

#include "form/Window1.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"

namespace {
QPointer<Window1>& checked()
{
    static QPointer<Window1> window;
    return window;
}
}  // namespace

AlerteWindow::AlerteWindow() : platform::Window(checked().data()) {}

AlerteWindow::Check::Check(Window1* evaluation) : previous_(checked()) { checked() = evaluation; }

AlerteWindow::Check::~Check() { checked() = previous_; }

Window1* AlerteWindow::evaluation()
{
    return checked() ? checked().data() : platform::Window::findOpen<Window1>();
}

platform::Label* AlerteWindow::StaticText1() const
{
    return controlAs<platform::Label>(QStringLiteral("StaticText1"));
}

platform::PushButton* AlerteWindow::PushButton1() const
{
    return controlAs<platform::PushButton>(QStringLiteral("PushButton1"));
}

platform::Label* AlerteWindow::Alerte_ST(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("Alerte_ST"), index);
}

platform::Label* AlerteWindow::LibelleST(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("LibelleST"), index);
}

platform::Rectangle* AlerteWindow::Var_R(int index) const
{
    return controlAs<platform::Rectangle>(QStringLiteral("Var_R"), index);
}

platform::Label* AlerteWindow::Var_ST(int index) const
{
    return controlAs<platform::Label>(QStringLiteral("Var_ST"), index);
}

void AlerteWindow::copyLevel(platform::Label* member)
{
    Window1* source = evaluation();
    const platform::Label* level = source ? source->nivo2ST(member->Index()) : nullptr;
    member->setText(level ? level->text() : QString());
}
