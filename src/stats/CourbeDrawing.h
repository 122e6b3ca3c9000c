#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;

// The GIR history curve as a drawing: no window, so it can be painted on any surface.
namespace courbe {

// One evaluation of the curve: its date (DD/MM/YYYY, or empty) and its GIR as shown
// ("4", "5B", or empty).
struct Point {
    QString date;
    QString gir;
    bool operator==(const Point&) const = default;
};

// The evaluations in calendar order of their dates: undated ones (empty or unreadable)
// first, equal dates in the order given.
std::vector<Point> calendarOrder(std::vector<Point> points);

// The level a GIR text stands at: its first digit, 0 when there is none.
int level(const QString& gir);

// The geometry of a drawing of the given size and number of points.
struct Scale {
    int dy = 0;  // pixels between two GIR levels
    int dx = 0;  // pixels between two points (0 with fewer than two)
    int levelY(int level, int height) const { return height - 50 - dy * (level - 1); }
    int pointX(int index) const { return 60 + dx * index; }
};
Scale scale(QSize size, int pointCount);

// The font of the drawing's texts: 10 pixels in the application's font.
QFont textFont(bool bold);

// Draws the whole curve onto g at (0, 0), at that size: frame, axes, scale, then for each
// point its date, its red dot and label, and the blue segment from the previous point.
void draw(QPainter& g, QSize size, const std::vector<Point>& points);

}  // namespace courbe
