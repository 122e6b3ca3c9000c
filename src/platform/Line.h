#pragma once

#include <QColor>
#include <QLine>
#include <QWidget>

#include "platform/Design.h"

namespace platform {

// A straight line between two points. The control covers the box around its ends (widened by
// the pen) and lets the mouse through to what lies below.
class Line : public QWidget {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);

    // The design box of a line from (x1, y1) to (x2, y2), in window coordinates, with its ends.
    static Design designFor(int x1, int y1, int x2, int y2, int penWidth);
    // The ends, in window coordinates, given with the same design box.
    void setEnds(const Design& box, int x1, int y1, int x2, int y2);
    void setPenWidth(int width)
    {
        penWidth_ = width;
        update();
    }
    void setColor(QColor c)
    {
        color_ = c;
        update();
    }
    // The ends, in the control's own coordinates.
    QLine ends() const { return ends_; }
    int penWidth() const { return penWidth_; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLine ends_;
    int penWidth_ = 1;
    QColor color_ = Qt::black;
};

}  // namespace platform
