/*
 * Shared base of the alert windows: named accessors for their controls, plus one process-wide
 * pointer to the evaluation window the letters are copied from. Check sets that pointer for as
 * long as it lives and restores the previous value when it is destroyed, so nested checks unwind
 * in order.
 */
#include "coherence/AlerteWindow.h"

#include "form/Window1.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"

namespace {
QPointer<Window1>& checked()
{
    // A QPointer becomes null once its Window1 is destroyed, and evaluation then falls back to the
    // open window.
    static QPointer<Window1> window;
    return window;
}
}  // namespace

AlerteWindow::AlerteWindow() = default;

AlerteWindow::Check::Check(Window1* evaluation) : previous_(checked()) { checked() = evaluation; }

AlerteWindow::Check::~Check() { checked() = previous_; }

Window1* AlerteWindow::evaluation()
{
    return checked() ? checked().data() : platform::Window::findOpen<Window1>();
}

WINDOW_CONTROL(AlerteWindow, platform::Label, StaticText1)
WINDOW_CONTROL(AlerteWindow, platform::PushButton, PushButton1)
WINDOW_ARRAY(AlerteWindow, platform::Label, Alerte_ST)
WINDOW_ARRAY(AlerteWindow, platform::Label, LibelleST)
WINDOW_ARRAY(AlerteWindow, platform::Rectangle, Var_R)
WINDOW_ARRAY(AlerteWindow, platform::Label, Var_ST)

void AlerteWindow::copyLevel(platform::Label* member)
{
    Window1* source = evaluation();
    // With no evaluation window or no level label, the letter becomes empty.
    const platform::Label* level = source ? source->nivo2ST(member->Index()) : nullptr;
    member->setText(level ? level->text() : QString());
}
