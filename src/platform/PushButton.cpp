/*
 * A push button that turns each click, and each push() while enabled, into one action() signal.
 */
#include "platform/PushButton.h"

namespace platform {

PushButton::PushButton(QWidget* parent) : QPushButton(parent)
{
    // Off, so that Qt never makes it a dialog's default button when it takes the focus.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { emit action(); });
}

void PushButton::push()
{
    if (isEnabled()) emit action();
}

}  // namespace platform
