#pragma once

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "app/TestWait.h"
#include "desktop/Desktop.h"
#include "support/AppFixture.h"
#include "support/RealUi.h"

// A started program on the suite's desktop, with the real Ui: its windows, messages and dialogs
// are real windows that the window manager places, stacks and activates.
class DesktopFixture : public AppFixture {
protected:
    void SetUp() override
    {
        App::InstallMenuBar();
        ASSERT_TRUE(startApp());
    }

    RealUi real;
};

namespace desktop {

// The window manager has framed the window and Qt has drawn it.
inline bool shownNow(const QWidget* window)
{
    return window && window->isVisible() && isManaged(window) && window->windowHandle() &&
           window->windowHandle()->isExposed();
}

inline bool isShown(const QWidget* window)
{
    return waitFor([window] { return shownNow(window); });
}

// Waits until the window manager has made the window the active one, and Qt knows it.
inline bool becomesActive(const QWidget* window)
{
    return waitFor(
        [window] { return activeWindow() == xWindow(window) && QApplication::activeWindow() == window; });
}

}  // namespace desktop
