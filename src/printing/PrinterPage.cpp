#include "printing/PrinterPage.h"

#include <QFile>
#include <QPrinter>

#include "platform/Design.h"
#include "platform/Window.h"

namespace printing {

namespace {
PageOpener& installedOpener()
{
    static PageOpener opener;
    return opener;
}

// Qt's PDF engine keeps its write errors to itself and reports a finished job: the file is
// whole when its last offset ("startxref") points at its cross-reference table, which a
// failed write in between would have shifted or cut off.
bool pdfFileIsWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (!bytes.trimmed().endsWith("%%EOF")) return false;
    const qsizetype start = bytes.lastIndexOf("startxref");
    if (start < 0) return false;
    bool ok = false;
    const qint64 offset = bytes.mid(start + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    return ok && offset >= 0 && offset < start && bytes.mid(offset, 4) == "xref";
}

}  // namespace

void PrinterPage::outlinePen()
{
    QPen pen(QColor::fromRgb(settings().colour));
    pen.setWidth(1);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
}

// Outlines cover exactly width x height points: the one-point pen runs half a point inside.
void PrinterPage::drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight)
{
    outlinePen();
    painter_.drawRoundedRect(QRectF(x + 0.5, y + 0.5, width - 1, height - 1), arcWidth / 2.0,
                             arcHeight / 2.0);
}

void PrinterPage::drawRect(int x, int y, int width, int height)
{
    outlinePen();
    painter_.drawRect(QRectF(x + 0.5, y + 0.5, width - 1, height - 1));
}

void PrinterPage::fillRect(int x, int y, int width, int height)
{
    painter_.fillRect(QRect(x, y, width, height), QColor::fromRgb(settings().colour));
}

void PrinterPage::drawString(const QString& text, int x, int y)
{
    // The same font as the screen's for the same settings; at a point a dot, pixels are points.
    platform::Design look;
    look.fontName = settings().fontName;
    look.fontSize = qRound(settings().size);
    look.bold = settings().bold;
    painter_.setFont(platform::designFont(look));
    painter_.setPen(QColor::fromRgb(settings().colour));
    painter_.drawText(QPoint(x, y), text);
}

void PrinterPage::drawPicture(const QPixmap& picture, int x, int y) { painter_.drawPixmap(x, y, picture); }

std::unique_ptr<Page> PrinterPage::open(QPrinter& printer)
{
    printer.setResolution(72);
    std::unique_ptr<PrinterPage> page(new PrinterPage);
    if (!page->painter_.begin(&printer)) return nullptr;
    page->printer_ = &printer;
    page->width_ = printer.width();
    page->height_ = printer.height();
    return page;
}

bool PrinterPage::finish()
{
    if (!painter_.isActive()) return false;
    const bool ended = painter_.end();
    if (!ended || printer_->printerState() == QPrinter::Error) return false;
    return printer_->outputFileName().isEmpty() || pdfFileIsWhole(printer_->outputFileName());
}

PrinterPage::~PrinterPage()
{
    if (painter_.isActive()) painter_.end();
}

std::unique_ptr<Page> openPage(QPrinter& printer)
{
    if (installedOpener()) return installedOpener()(printer);
    return PrinterPage::open(printer);
}

void overridePageOpener(PageOpener opener) { installedOpener() = std::move(opener); }

}  // namespace printing
