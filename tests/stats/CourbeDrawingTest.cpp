/*
 * Checks courbe's curve drawing by painting it onto a grey image and probing the pixels, and
 * checks its helpers `level`, `scale` and `calendarOrder` directly. The pixel probes find ink by
 * colour tests (`dark`, `reddish` or exact colours) inside rectangles clipped to the image.
 * `textBox` draws one text alone in `courbe::textFont` and measures its ink relative to the text
 * origin. Comparing that box, moved to an expected origin, with the ink found in a full drawing
 * shows each text sits exactly on its baseline.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <optional>

#include "stats/CourbeDrawing.h"

using courbe::Point;

// GoogleTest finds this `PrintTo` by argument-dependent lookup, so a failed `QRect` comparison
// prints as "(x,y wxh)"; the macros put it in Qt's namespace when Qt is built with one.
QT_BEGIN_NAMESPACE
void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}
QT_END_NAMESPACE

namespace {

const QRgb black = 0xFF000000;
const QRgb red = 0xFFFF0000;
const QRgb blue = 0xFF0000FF;

// Drawn over a grey image, so a pixel the drawing leaves alone shows.
QImage paint(QSize size, const std::vector<Point>& points)
{
    // Every pixel starts grey (0xFF808080), so any pixel still grey afterwards is one the drawing
    // never touched.
    QImage image(size, QImage::Format_RGB32);
    image.fill(0xFF808080);
    QPainter g(&image);
    courbe::draw(g, size, points);
    return image;
}

// Builds one point per GIR text, dated 10/03/2014 and one day later for each further point, with
// the day padded to two digits; the dates are already in calendar order.
std::vector<Point> girs(const std::vector<QString>& texts)
{
    std::vector<Point> points;
    for (size_t i = 0; i < texts.size(); ++i)
        points.push_back({QStringLiteral("%1/03/2014").arg(i + 10, 2, 10, QLatin1Char('0')), texts[i]});
    return points;
}

// True for black and dark anti-aliased edges of black text.
bool dark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }
// Anti-aliased text in red.
bool reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 120 && qBlue(c) < 120; }

// Clipping `area` to the image lets callers pass rectangles that run past an edge, such as a date
// band near the right border, without `pixel()` reading outside the image.
int count(const QImage& image, QRect area, const std::function<bool(QRgb)>& is)
{
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += is(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Scans column by column from the left, so the first hit is the smallest x of any matching pixel;
// returns nullopt when nothing in the area matches.
std::optional<int> leftmost(const QImage& image, QRect area, const std::function<bool(QRgb)>& is)
{
    area &= image.rect();
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (is(image.pixel(x, y))) return x;
    return std::nullopt;
}

// Mirror of `leftmost`: columns are scanned from the right, giving the largest matching x.
std::optional<int> rightmost(const QImage& image, QRect area, const std::function<bool(QRgb)>& is)
{
    area &= image.rect();
    for (int x = area.right(); x >= area.left(); --x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (is(image.pixel(x, y))) return x;
    return std::nullopt;
}

// The box of the pixels that pass the test.
QRect inkBox(const QImage& image, QRect area, const std::function<bool(QRgb)>& is)
{
    // Starts as a null rectangle; uniting it with a 1x1 rectangle yields that rectangle, so with
    // no match the result stays null.
    QRect box;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (is(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

// Where a text's ink falls around its origin, drawn alone in the drawing's font.
QRect textBox(const QString& text, bool bold, QRgb colour, const std::function<bool(QRgb)>& is)
{
    // The origin (20, 40) leaves 20 pixels on the left and 40 above for ascent and overhang, plus
    // 20 below for descenders, inside a 200x60 canvas.
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    {
        QPainter g(&image);
        g.setFont(courbe::textFont(bold));
        g.setPen(QColor::fromRgb(colour));
        g.drawText(QPoint(20, 40), text);
    }
    // Shifting by the origin makes the box relative to it: a left of 1 means the ink starts one
    // pixel right of where the text was drawn.
    return inkBox(image, image.rect(), is).translated(-20, -40);
}

// The gap between a plain black text's origin and its first dark column, used to check where a
// date's origin lies.
int inkOffset(const QString& text) { return textBox(text, false, black, dark).left(); }

// The label of a point: red text whose baseline starts at (x - 5, y - 10).
QRect labelArea(int x, int y) { return QRect(x - 5, y - 21, 30, 12); }
// A date: black text whose baseline is H - 20.
QRect dateBand(int start, int h) { return QRect(start - 2, h - 29, 24, 10); }

// For these rows GIR 1 stands at H - 50, and each level is (H - 80) / 5 pixels higher, with the
// division truncated: for 258 that is 178 / 5 = 35, giving 208 down to 33.
struct SizeCase {
    QSize size;
    std::vector<int> levelYs;  // GIR 1 to 6
};

// The design size, a larger one, and one where the level step drops a fraction (221 / 5).
const SizeCase sizes[] = {
    {{632, 258}, {208, 173, 138, 103, 68, 33}},
    {{900, 400}, {350, 286, 222, 158, 94, 30}},
    {{700, 301}, {251, 207, 163, 119, 75, 31}},
};

}  // namespace

// With no points, the drawing shows only the frame, the two axes, a tick and number for each
// level, and the "Date" and "GIR" captions.
TEST(CourbeDrawing, AnEmptyCurveHasTheFrameTheAxesAndTheScaleOnly)
{
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        const int w = c.size.width(), h = c.size.height();
        const QImage image = paint(c.size, {});

        // The frame on the edge pixels, and a blank inside: every pixel is drawn.
        for (QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1),
                         QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h / 2)})
            EXPECT_EQ(image.pixel(p), black) << p.x() << "," << p.y();
        // No grey left means the background is filled, white judging by the centre pixel.
        EXPECT_EQ(count(image, image.rect(), [](QRgb c) { return c == 0xFF808080; }), 0);
        EXPECT_EQ(image.pixel(w / 2, h / 2), 0xFFFFFFFF);

        // The axes end where they should.
        EXPECT_EQ(image.pixel(40, 20), black);
        EXPECT_EQ(image.pixel(40, h - 20), black);
        // The vertical axis is at x = 40 from y = 20 to H - 20, and the horizontal axis is at y =
        // H - 40 from x = 20 to W - 20; each pair checks one end and the pixel just past it.
        EXPECT_NE(image.pixel(40, 19), black);
        EXPECT_NE(image.pixel(40, h - 19), black);
        EXPECT_EQ(image.pixel(20, h - 40), black);
        EXPECT_EQ(image.pixel(w - 20, h - 40), black);
        EXPECT_NE(image.pixel(19, h - 40), black);
        EXPECT_NE(image.pixel(w - 19, h - 40), black);
        // One pixel below the horizontal axis is clear, so the axis is a single pixel thick.
        EXPECT_NE(image.pixel(w / 2, h - 39), black);

        // A tick and a number for each level.
        for (int i = 0; i < 6; ++i) {
            const int y = c.levelYs[i];
            SCOPED_TRACE(testing::Message() << "GIR " << i + 1 << " at y " << y);
            // Each level tick runs from x = 36 to 44 on the level's row and is one pixel high.
            EXPECT_EQ(image.pixel(36, y), black);
            EXPECT_EQ(image.pixel(44, y), black);
            EXPECT_NE(image.pixel(35, y), black);
            EXPECT_NE(image.pixel(45, y), black);
            EXPECT_NE(image.pixel(44, y - 1), black);
            EXPECT_GT(count(image, QRect(20, y - 7, 9, 11), dark), 0);
        }

        // "Date" at the right end of the horizontal axis, "GIR" atop the vertical one.
        EXPECT_GT(count(image, QRect(w - 39, h - 13, 30, 9), dark), 0);
        EXPECT_GT(count(image, QRect(10, 5, 25, 11), dark), 0);

        // No point and no segment.
        EXPECT_EQ(count(image, image.rect(), reddish), 0);
        EXPECT_EQ(count(image, image.rect(), [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 100; }), 0);
    }
}

TEST(CourbeDrawing, ThePointsStandAtTheirColumnAndLevelAndAreJoinedInOrder)
{
    struct Case {
        QSize size;
        std::vector<QString> girs;
        std::vector<int> xs;
        std::vector<int> ys;
    };
    // In each case x starts at 60 and steps by (W - 90) / (n - 1), truncated: 632 with 4 points
    // gives 542 / 3 = 180, so x is 60, 240, 420 and 600; with 2 points the step is 542, putting
    // the second point at 602.
    const Case cases[] = {
        {{632, 258}, {"3"}, {60}, {138}},
        {{632, 258}, {"2", "6A"}, {60, 602}, {173, 33}},
        {{632, 258}, {"2", "5B", "3", "6"}, {60, 240, 420, 600}, {173, 68, 138, 33}},
        {{900, 400}, {"2", "5B", "3", "6"}, {60, 330, 600, 870}, {286, 94, 222, 30}},
        {{700, 301}, {"1", "4", "1"}, {60, 365, 670}, {251, 119, 251}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.girs.size());
        const int h = c.size.height();
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << h << ", " << n << " points");
        const QImage image = paint(c.size, girs(c.girs));

        for (int j = 0; j < n; ++j) {
            const int x = c.xs[j], y = c.ys[j];
            SCOPED_TRACE(testing::Message() << "point " << j);
            // The date tick crosses the axis.
            EXPECT_EQ(image.pixel(x, h - 36), black);
            EXPECT_EQ(image.pixel(x, h - 44), black);
            EXPECT_NE(image.pixel(x, h - 45), black);
            EXPECT_NE(image.pixel(x, h - 35), black);
            // The date starts 15 pixels left of its tick, the last of several 30.
            const int start = (j == n - 1 && n >= 2) ? x - 30 : x - 15;
            const std::optional<int> ink = leftmost(image, dateBand(start, h), dark);
            ASSERT_TRUE(ink.has_value());
            // Matching the ink offset of the date drawn alone pins the date's origin to exactly
            // `start`, not merely somewhere near it.
            EXPECT_EQ(*ink - start, inkOffset(girs(c.girs)[j].date));
            // The dot, partly under the segments, and its label above it.
            EXPECT_GT(count(image, QRect(x - 2, y - 2, 5, 5), [](QRgb c) { return c == red; }), 0);
            EXPECT_GT(count(image, labelArea(x, y), reddish), 0);
            // A segment reaches this point from the previous one.
            if (j >= 1) {
                // Integer midpoint of the segment, e.g. (60 + 240) / 2 = 150 and (173 + 68) / 2 =
                // 120; it must be pure blue, so the segment is drawn solid over the background
                // there.
                const QPoint middle((c.xs[j - 1] + x) / 2, (c.ys[j - 1] + y) / 2);
                EXPECT_EQ(image.pixel(middle), blue) << middle.x() << "," << middle.y();
            }
        }
        if (n == 1) {
            // A single point has no segment, so its centre stays red and no pure blue appears
            // anywhere.
            EXPECT_EQ(image.pixel(c.xs[0], c.ys[0]), red);
            EXPECT_EQ(count(image, image.rect(), [](QRgb c) { return c == blue; }), 0);
        }
    }
}

// Each text's first ink and baseline where its origin puts them; where the segments
// cross nothing.
TEST(CourbeDrawing, TextsStandOnTheirBaselinesAtTheirOrigins)
{
    // Texts are compared at the design size: "Date" is bold at (W - 39, H - 5), "GIR" is bold at
    // (10, 15), and each level number is plain at (20, y + 3).
    const int w = 632, h = 258;
    const QImage empty = paint({w, h}, {});
    EXPECT_EQ(inkBox(empty, QRect(w - 45, h - 20, 43, 18), dark),
              textBox("Date", true, black, dark).translated(w - 39, h - 5));
    EXPECT_EQ(inkBox(empty, QRect(5, 2, 30, 16), dark), textBox("GIR", true, black, dark).translated(10, 15));
    const int levelYs[] = {208, 173, 138, 103, 68, 33};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(inkBox(empty, QRect(15, levelYs[i] - 9, 15, 14), dark),
                  textBox(QString::number(i + 1), false, black, dark).translated(20, levelYs[i] + 3))
            << i + 1;

    // Three points at one level: the segments run along the dots, away from the texts.
    const std::vector<Point> points = {{"10/03/2014", "4"}, {"11/03/2014", "4"}, {"12/03/2014", "4"}};
    const QImage image = paint({w, h}, points);
    // With 3 points the step is 542 / 2 = 271.
    const int xs[] = {60, 331, 602};
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(testing::Message() << "point " << j);
        const int x = xs[j];
        const int dateX = j == 2 ? x - 30 : x - 15;
        // The band is cut to W - dateX + 1 wide so the last date, at 572, is measured out to the
        // image's right edge.
        EXPECT_EQ(inkBox(image, QRect(dateX - 3, h - 32, std::min(70, w - dateX + 1), 15), dark),
                  textBox(points[j].date, false, black, dark).translated(dateX, h - 20));
        // A label's origin is (x - 5, y - 10), which is 93 for level 4 at y = 103; only the first
        // label is bold.
        EXPECT_EQ(inkBox(image, labelArea(x, 103).adjusted(-3, -3, 3, 3), reddish),
                  textBox("4", j == 0, red, reddish).translated(x - 5, 93));
    }
}

TEST(CourbeDrawing, OnlyTheFirstLabelIsBold)
{
    // All three labels are the same "4", so bold ink alone can make the first count larger; the
    // other two have identical glyphs at whole-pixel positions and so equal counts.
    const QImage image = paint({632, 258}, girs({"4", "4", "4"}));
    const int first = count(image, labelArea(60, 103), reddish);
    const int second = count(image, labelArea(331, 103), reddish);
    const int third = count(image, labelArea(602, 103), reddish);
    EXPECT_GT(first, second);
    EXPECT_EQ(second, third);
}

TEST(CourbeDrawing, TheLevelOfAGirTextIsItsFirstDigit)
{
    // The level is taken only from a leading digit: an empty text, a letter, or a leading space ("
    // 4") gives 0.
    const std::pair<QString, int> cases[] = {{"1", 1}, {"4", 4}, {"5B", 5}, {"6C", 6},
                                             {"", 0},  {"A", 0}, {" 4", 0}};
    for (const auto& [text, level] : cases) EXPECT_EQ(courbe::level(text), level) << text.toStdString();
}

TEST(CourbeDrawing, AnEmptyGirTextStandsOneStepBelowGir1UnderTheAxisWithNoLabel)
{
    for (const SizeCase& c : sizes) {
        const int h = c.size.height();
        const int dy = c.levelYs[0] - c.levelYs[1];
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << h);
        const QImage image = paint(c.size, girs({""}));
        // The level-0 position is one step below GIR 1: for 258 that is 208 + 35 = 243, and for
        // 400 it is 350 + 64 = 414, past the bottom row.
        const int y = h - 50 + dy;
        EXPECT_EQ(y, c.levelYs[0] + dy);
        EXPECT_GT(y - 2, h - 40) << "the whole dot under the axis";
        // Red is the dot alone, which falls off a tall canvas.
        if (y < h - 1) {
            EXPECT_EQ(image.pixel(60, y), red);
        }
        // All reddish ink lies in the dot's 5x5 box, so no label is drawn for an empty text.
        EXPECT_EQ(count(image, image.rect(), reddish), count(image, QRect(58, y - 2, 5, 5), reddish));
    }
}

TEST(CourbeDrawing, AGir5Or6ShowsItsLetterAndStandsAtItsNumber)
{
    const QImage withLetter = paint({632, 258}, girs({"5B"}));
    const QImage alone = paint({632, 258}, girs({"5"}));
    // "5B" puts its dot at level 5's height (68), as plain "5" does.
    EXPECT_EQ(withLetter.pixel(60, 68), red);
    const std::optional<int> end5B = rightmost(withLetter, labelArea(60, 68), reddish);
    const std::optional<int> end5 = rightmost(alone, labelArea(60, 68), reddish);
    ASSERT_TRUE(end5B && end5);
    EXPECT_GT(*end5B, *end5 + 3) << "the letter follows the digit";
}

TEST(CourbeDrawing, ManyPointsCloseUpAndStackAtTheFirstColumnOnceTheStepIsZero)
{
    // The step is (W - 90) / (n - 1) truncated: 542 / 3 = 180 and 542 / 10 = 54; 542 / 542 = 1,
    // 542 / 543 = 0, and one point gives 0.
    EXPECT_EQ(courbe::scale({632, 258}, 4).dx, 180);
    EXPECT_EQ(courbe::scale({632, 258}, 11).dx, 54);
    EXPECT_EQ(courbe::scale({632, 258}, 543).dx, 1);
    EXPECT_EQ(courbe::scale({632, 258}, 544).dx, 0);
    EXPECT_EQ(courbe::scale({632, 258}, 1).dx, 0);

    // With 600 points the step is 542 / 599 = 0, so every point stacks at x = 60: the first at GIR
    // 1 (y = 208), the rest at GIR 3 (y = 138).
    std::vector<QString> many(600, QStringLiteral("3"));
    many.front() = QStringLiteral("1");
    const QImage image = paint({632, 258}, girs(many));
    // Every point at x = 60: nothing red right of the first column's dot and label.
    EXPECT_EQ(count(image, QRect(80, 0, 552, 258), reddish), 0);
    // 173 is midway between 208 and 138, so the vertical segment from the first point to the
    // second must pass through it.
    EXPECT_EQ(image.pixel(60, 173), blue);
}

TEST(CourbeDrawing, CalendarOrderPutsUndatedFirstAndKeepsTiesInTheirOrder)
{
    struct Case {
        const char* what;
        std::vector<Point> given;
        std::vector<Point> expected;
    };
    // Dates are read day first; undated or unreadable ones (such as "1/1/2010" without padding) go
    // first, and points with equal keys keep their given order, so the sort is stable.
    const Case cases[] = {
        {"day-first text order undone",
         {{"03/12/2015", "3"}, {"15/01/2014", "5B"}},
         {{"15/01/2014", "5B"}, {"03/12/2015", "3"}}},
        {"month before day",
         {{"01/03/2016", "2"}, {"03/12/2015", "3"}, {"15/01/2014", "5B"}, {"20/06/2014", "4"}},
         {{"15/01/2014", "5B"}, {"20/06/2014", "4"}, {"03/12/2015", "3"}, {"01/03/2016", "2"}}},
        {"undated first, in their order",
         {{"02/01/2014", "1"}, {"", "2"}, {"01/01/2014", "3"}, {"", "4"}},
         {{"", "2"}, {"", "4"}, {"01/01/2014", "3"}, {"02/01/2014", "1"}}},
        {"same day in list order",
         {{"05/05/2015", "4"}, {"01/01/2010", "6A"}, {"05/05/2015", "2"}},
         {{"01/01/2010", "6A"}, {"05/05/2015", "4"}, {"05/05/2015", "2"}}},
        {"unreadable as undated",
         {{"01/01/2010", "1"}, {"1/1/2010", "2"}},
         {{"1/1/2010", "2"}, {"01/01/2010", "1"}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(courbe::calendarOrder(c.given), c.expected) << c.what;
}
