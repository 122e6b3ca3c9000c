/*
 * Paints the fill over the whole widget, then the border as a mitred pen kept inside its edges.
 */
#include "platform/Rectangle.h"

#include <QPainter>

namespace platform {

Rectangle::Rectangle(QWidget* parent) : QWidget(parent) {}

void Rectangle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), fill_);
    // A width of 0 or less draws the fill alone.
    if (borderWidth_ > 0) {
        QPen pen(border_);
        pen.setWidth(borderWidth_);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        const int half = borderWidth_ / 2;
        // With width 3, half is 1: the left and top edges move in 1 pixel and the right and bottom
        // in 2, so the pen, centred on the rectangle, stays inside the widget.
        p.drawRect(rect().adjusted(half, half, -borderWidth_ + half, -borderWidth_ + half));
    }
}

}  // namespace platform
