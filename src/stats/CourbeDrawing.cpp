/*
 * Draws a patient's GIR history as a line chart with a QPainter, with no window involved.
 * calendarOrder sorts the points by a date key, level turns a GIR text into a height, scale
 * derives the pixel spacing from the size and the point count, and draw combines them into the
 * frame, axes, ticks, dots, labels and segments.
 */
#include "stats/CourbeDrawing.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

#include "platform/Colours.h"

namespace courbe {

namespace {

const QColor black = QColor::fromRgb(colours::kBlack);
const QColor red = QColor::fromRgb(colours::kRed);
const QColor blue = QColor::fromRgb(colours::kBlue);

// "YYYYMMDD" for a DD/MM/YYYY text, empty for anything else: compared as text it gives
// the calendar order, and the undated sort first.
QString calendarKey(const QString& date)
{
    // For example, "07/03/2021" passes both slash checks and the digit checks and gives
    // "20210307". "7/3/2021" has length 8 and gets the empty key, so it sorts first.
    if (date.size() != 10 || date[2] != QLatin1Char('/') || date[5] != QLatin1Char('/')) return {};
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (date[i] < QLatin1Char('0') || date[i] > QLatin1Char('9')) return {};
    }
    return date.mid(6, 4) + date.mid(3, 2) + date.mid(0, 2);
}

// A step is a quotient whose fraction is dropped.
int step(double span, double parts) { return static_cast<int>(span / parts); }

}  // namespace

QFont textFont(bool bold)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(10);
    font.setBold(bold);
    return font;
}

std::vector<Point> calendarOrder(std::vector<Point> points)
{
    std::vector<std::pair<QString, Point>> keyed;
    keyed.reserve(points.size());
    for (Point& p : points) keyed.emplace_back(calendarKey(p.date), std::move(p));
    // stable_sort keeps points with equal keys, including all the undated ones, in the order
    // given.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Point> ordered;
    ordered.reserve(keyed.size());
    for (auto& [key, p] : keyed) ordered.push_back(std::move(p));
    return ordered;
}

int level(const QString& gir)
{
    // Only the first character counts: "5B" gives 5, while "" or "B" gives 0. Through levelY,
    // level 0 places the dot one step below level 1.
    if (gir.isEmpty() || gir[0] < QLatin1Char('0') || gir[0] > QLatin1Char('9')) return 0;
    return gir[0].unicode() - '0';
}

Scale scale(QSize size, int pointCount)
{
    Scale s;
    // For example, a canvas 258 high gives (258-80)/5 = 35.6, truncated to 35 pixels per level.
    s.dy = step(size.height() - 80, 5);
    // For example, 5 points on a width of 632 give dx = (632-90)/4 = 135, so the points sit at x =
    // 60, 195 and on up to 600. A single point keeps dx at 0 and sits at x = 60.
    if (pointCount >= 2) s.dx = step(size.width() - 90, pointCount - 1);
    return s;
}

void draw(QPainter& g, QSize size, const std::vector<Point>& points)
{
    const int w = size.width();
    const int h = size.height();
    const int n = static_cast<int>(points.size());
    const Scale s = scale(size, n);

    // The save and restore hand the caller's pen, brush and font back unchanged.
    g.save();
    // Drawn whole each time, over a blank background.
    g.fillRect(QRect(0, 0, w, h), Qt::white);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(black, 1));
    g.drawRect(0, 0, w - 1, h - 1);
    g.drawLine(40, 20, 40, h - 20);
    g.drawLine(20, h - 40, w - 20, h - 40);

    g.setFont(textFont(true));
    g.drawText(QPoint(w - 39, h - 5), QStringLiteral("Date"));
    g.drawText(QPoint(10, 15), QStringLiteral("GIR"));
    g.setFont(textFont(false));

    // Tick i is labelled i+1 and sits at h-50-dy*i, which is exactly levelY(i+1), so the dots line
    // up with the numbers.
    for (int i = 0; i <= 5; ++i) {
        const int y = h - 50 - s.dy * i;
        g.drawLine(36, y, 44, y);
        g.drawText(QPoint(20, y + 3), QString::number(i + 1));
    }

    QPen thick(red, 3);
    // Round ends join the segments of the curve without notches.
    thick.setCapStyle(Qt::RoundCap);
    QPoint previous;
    for (int j = 0; j < n; ++j) {
        const Point& p = points[j];
        const int x = s.pointX(j);

        g.setPen(QPen(black, 1));
        g.setFont(textFont(false));
        g.drawLine(x, h - 36, x, h - 44);
        // With two or more points, the last date starts 30 pixels left of its tick instead of 15,
        // so that it stays inside the right edge.
        const int dateX = (j == n - 1 && n >= 2) ? x - 30 : x - 15;
        g.drawText(QPoint(dateX, h - 20), p.date);

        const int y = s.levelY(level(p.gir), h);
        g.setPen(Qt::NoPen);
        g.setBrush(red);
        g.drawEllipse(QRect(x - 2, y - 2, 5, 5));
        g.setBrush(Qt::NoBrush);
        thick.setColor(red);
        g.setPen(thick);
        // Only the first point's GIR label is bold. The font goes back to normal at the top of the
        // next pass.
        if (j == 0) g.setFont(textFont(true));
        g.drawText(QPoint(x - 5, y - 10), p.gir);

        // Drawn after this point's dot and label, over them.
        if (j >= 1) {
            thick.setColor(blue);
            g.setPen(thick);
            g.drawLine(previous, QPoint(x, y));
        }
        previous = QPoint(x, y);
    }
    g.restore();
}

}  // namespace courbe
