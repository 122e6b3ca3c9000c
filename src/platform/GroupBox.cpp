/*
 * A group box that emits mouseDown with each press's point, before Qt's own handling.
 */
#include "platform/GroupBox.h"

#include <QMouseEvent>

namespace platform {

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent) {}

void GroupBox::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->position().toPoint());
    QGroupBox::mousePressEvent(event);
}

}  // namespace platform
