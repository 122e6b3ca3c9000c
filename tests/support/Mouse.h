#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ListBox.h"

// A press and release of the left button in the middle of the control, as the user clicks: a disabled
// control never receives it.
inline void click(QWidget* control)
{
    const QPointF p = control->rect().center();
    const QPointF global = control->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
}

// One mouse event of the left button at a point of the target.
inline void mouse(QWidget* target, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A click at a point of a list's rows.
inline void clickAt(platform::ListBox* list, QPoint at)
{
    mouse(list->viewport(), QEvent::MouseButtonPress, at);
    mouse(list->viewport(), QEvent::MouseButtonRelease, at);
}

// A click on a row, in its first column.
inline void clickRow(platform::ListBox* list, int row)
{
    clickAt(list, list->visualRect(list->listModel()->index(row, 0)).center());
}

// A click on the row whose cell in `column` reads `text`, which must be listed.
inline void clickRowWith(platform::ListBox* list, int column, const QString& text)
{
    const int row = list->rowWithCell(column, text);
    ASSERT_GE(row, 0) << text.toStdString();
    clickRow(list, row);
}
