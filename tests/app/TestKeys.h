#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "TestWait.h"

// Exported by Qt's GUI library for its own test library: offers a key to the shortcuts
// first, as the window system does for a key the user types.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

// Makes the window the active one, as a click on it would.
inline bool activate(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    return waitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

// A key typed in the active window: a shortcut takes it first, else the focused control.
inline void typeKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    if (!qt_sendShortcutOverrideEvent(target, 0, key, modifiers)) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    }
    QApplication::processEvents();
}
