/*
 * Turns a printer's page setup into one line of text and back: paper, orientation and margins in
 * points, after a format tag. Reading is lenient: a wrong tag leaves the printer untouched, and a
 * key whose value does not parse is skipped, so that setting stays as the printer had it.
 * printerWithPageSetup() returns a fresh printer with a stored line applied, if there is one.
 */
#include "app/PageSetupText.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>
#include <cmath>
#include <optional>

// Format: "pagesetup1;size=<QPageSize key or WxH in points>;orientation=portrait|landscape;
// margins=<left>,<top>,<right>,<bottom> in points".

namespace {

// Always the first field; text whose first field differs is ignored whole.
const QString formatTag = QStringLiteral("pagesetup1");

std::optional<double> readPoints(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Accepts 0 to 100000 points; unparsable text, NaN, infinities and negatives give nothing.
    if (!ok || !std::isfinite(value) || value < 0 || value > 100000) return std::nullopt;
    return value;
}

std::optional<QPageSize> readPageSize(const QString& text)
{
    // Named sizes are matched by their QPageSize key, such as "A4". Custom is skipped, since
    // custom sizes are written as WxH instead.
    for (int i = 0; i <= int(QPageSize::LastPageSize); ++i) {
        const auto id = QPageSize::PageSizeId(i);
        if (id != QPageSize::Custom && QPageSize::key(id) == text) return QPageSize(id);
    }
    // Otherwise "595x842" splits into a width of 595 and a height of 842 points; a side below 1
    // point is refused.
    const QStringList wh = text.split(QLatin1Char('x'));
    if (wh.size() != 2) return std::nullopt;
    const auto w = readPoints(wh[0]);
    const auto h = readPoints(wh[1]);
    if (!w || !h || *w < 1 || *h < 1) return std::nullopt;
    const QPageSize size(QSizeF(*w, *h), QPageSize::Point);
    if (!size.isValid()) return std::nullopt;
    return size;
}

}  // namespace

QString pageSetupText(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QPageSize size = layout.pageSize();
    // A custom size is written as width x height in points, the form readPageSize() falls back to.
    const QString sizeText = size.id() != QPageSize::Custom
                                 ? QPageSize::key(size.id())
                                 : QString::number(size.sizePoints().width()) + QLatin1Char('x') +
                                       QString::number(size.sizePoints().height());
    const QMarginsF m = layout.margins(QPageLayout::Point);
    // For A4 portrait with 72-point margins this gives
    // "pagesetup1;size=A4;orientation=portrait;margins=72,72,72,72".
    QStringList parts{formatTag, QStringLiteral("size=") + sizeText,
                      QStringLiteral("orientation=") + (layout.orientation() == QPageLayout::Landscape
                                                            ? QStringLiteral("landscape")
                                                            : QStringLiteral("portrait")),
                      QStringLiteral("margins=") + QString::number(m.left()) + QLatin1Char(',') +
                          QString::number(m.top()) + QLatin1Char(',') + QString::number(m.right()) +
                          QLatin1Char(',') + QString::number(m.bottom())};
    return parts.join(QLatin1Char(';'));
}

void applyPageSetupText(QPrinter& printer, const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.value(0) != formatTag) return;
    std::optional<QPageSize> size;
    std::optional<QPageLayout::Orientation> orientation;
    std::optional<QMarginsF> margins;
    for (const QString& part : parts.mid(1)) {
        // The key is the text before the first '=' and the value is everything after it; unknown
        // keys are skipped. For a repeated key the last value wins, and for size even a value that
        // fails to parse does, clearing the earlier one.
        const QString key = part.section(QLatin1Char('='), 0, 0);
        const QString value = part.section(QLatin1Char('='), 1);
        if (key == QLatin1String("size")) {
            size = readPageSize(value);
        } else if (key == QLatin1String("orientation")) {
            if (value == QLatin1String("portrait"))
                orientation = QPageLayout::Portrait;
            else if (value == QLatin1String("landscape"))
                orientation = QPageLayout::Landscape;
        } else if (key == QLatin1String("margins")) {
            const QStringList v = value.split(QLatin1Char(','));
            if (v.size() == 4) {
                const auto l = readPoints(v[0]), t = readPoints(v[1]), r = readPoints(v[2]),
                           b = readPoints(v[3]);
                if (l && t && r && b) margins = QMarginsF(*l, *t, *r, *b);
            }
        }
    }
    // Paper and orientation first: the margins allowed depend on them.
    if (size) printer.setPageSize(*size);
    if (orientation) printer.setPageOrientation(*orientation);
    if (margins) {
        const QPageLayout layout = printer.pageLayout();
        // Checked against the page as just set: on A4 portrait, about 595 points wide, left and
        // right margins of 300 each are refused.
        const QRectF full = layout.fullRect(QPageLayout::Point);
        // Margins that leave no printable page are not applied.
        if (margins->left() + margins->right() < full.width() &&
            margins->top() + margins->bottom() < full.height())
            printer.setPageMargins(*margins, QPageLayout::Point);
    }
}

std::unique_ptr<QPrinter> printerWithPageSetup(const QString& kept)
{
    auto printer = std::make_unique<QPrinter>();
    // An empty stored text, like one that does not parse, leaves Qt's default setup.
    if (!kept.isEmpty()) applyPageSetupText(*printer, kept);
    return printer;
}
