#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

// How long waitFor waits when not told: a suite whose windows go through a real X server and
// window manager sets more, since a loaded machine may take seconds to show a window.
inline int& waitForDefault()
{
    static int milliseconds = 5000;
    return milliseconds;
}

// Runs the event loop until the condition holds or the time is up; true when it holds.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = -1)
{
    if (milliseconds < 0) milliseconds = waitForDefault();
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
