/*
 * Draws a straight line as a widget that covers only the box around its ends: designFor gives that
 * box in window coordinates, setEnds moves the ends into the box's own coordinates, and paintEvent
 * strokes them with a flat-capped pen.
 */
#include "platform/Line.h"

#include <QPainter>
#include <algorithm>

namespace platform {

Line::Line(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

Design Line::designFor(int x1, int y1, int x2, int y2, int penWidth)
{
    // Room for half the pen on every side of the ends.
    const int margin = penWidth / 2 + 1;
    Design d;
    d.left = std::min(x1, x2) - margin;
    d.top = std::min(y1, y2) - margin;
    // The extra 1 counts both end pixels. For example, ends (10,20) and (50,20) with pen 3 give
    // margin 2, left 8, top 18, width 45 and height 5.
    d.width = std::abs(x2 - x1) + 2 * margin + 1;
    d.height = std::abs(y2 - y1) + 2 * margin + 1;
    d.ends = QLine(x1, y1, x2, y2);
    return d;
}

void Line::setEnds(const Design& box, int x1, int y1, int x2, int y2)
{
    ends_ = QLine(x1 - box.left, y1 - box.top, x2 - box.left, y2 - box.top);
    update();
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(color_);
    pen.setWidth(penWidth_);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(ends_);
}

}  // namespace platform
