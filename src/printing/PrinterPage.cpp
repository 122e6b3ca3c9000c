#include "printing/PrinterPage.h"

#include <QPdfWriter>
#include <QPrinter>

#include "platform/Design.h"
#include "platform/Window.h"
#include "printing/EvaluationPage.h"

namespace printing {

namespace {
PageOpener& installedOpener()
{
    static PageOpener opener;
    return opener;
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

void PrinterPage::setScale(double factor, QPointF offset)
{
    painter_.setTransform(QTransform(factor, 0, 0, factor, offset.x(), offset.y()));
}

std::unique_ptr<Page> PrinterPage::open(QPrinter& printer, FileWriter writer)
{
    printer.setResolution(72);
    std::unique_ptr<PrinterPage> page(new PrinterPage);
    page->printer_ = &printer;
    QPaintDevice* device = &printer;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // The file is touched only once the whole page is ready. Qt's PDF writer keeps its write
        // errors to itself: in memory it meets none, and the one write to the file is checked.
        page->file_ = printer.outputFileName();
        page->writer_ = std::move(writer);
        page->pdfBytes_.open(QIODevice::WriteOnly);
        page->pdf_ = std::make_unique<QPdfWriter>(&page->pdfBytes_);
        page->pdf_->setPageLayout(printer.pageLayout());
        page->pdf_->setResolution(72);
        page->pdf_->setTitle(printer.docName());
        page->pdf_->setCreator(printer.creator());
        device = page->pdf_.get();
    }
    if (!page->painter_.begin(device)) return nullptr;
    page->width_ = device->width();
    page->height_ = device->height();
    return page;
}

QString PrinterPage::finish()
{
    if (!painter_.isActive() || !painter_.end()) return cannotFinishMessage(*printer_);
    if (pdf_) {
        // Decided now, on what the file is after any message shown while the page was drawn.
        return writer_(file_, pdfBytes_.data(), cannotFinishMessage(*printer_));
    }
    return printer_->printerState() != QPrinter::Error ? QString() : cannotFinishMessage(*printer_);
}

PrinterPage::~PrinterPage()
{
    // A file to print to is replaced only by finish().
    if (painter_.isActive()) painter_.end();
}

std::unique_ptr<Page> openPage(QPrinter& printer, FileWriter writer)
{
    if (installedOpener()) return installedOpener()(printer);
    return PrinterPage::open(printer, std::move(writer));
}

void overridePageOpener(PageOpener opener) { installedOpener() = std::move(opener); }

}  // namespace printing
