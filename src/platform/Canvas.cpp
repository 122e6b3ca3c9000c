/*
 * A widget that hands painting and mouse presses to signal handlers. The painter is a local of
 * paintEvent, so it is valid only during the paint call.
 */
#include "platform/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

Canvas::Canvas(QWidget* parent) : QWidget(parent) {}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    emit paint(painter);
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

}  // namespace platform
