#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// A press and release of the left button in the middle of the control, as the user clicks.
inline void click(QWidget* control)
{
    const QPointF p = control->rect().center();
    const QPointF global = control->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
}
