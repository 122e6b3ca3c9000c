#include "printing/PrinterPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRandomGenerator>
#include <filesystem>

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

// A new empty file in the folder of `beside`, hidden, with a name of its own; empty when the
// folder takes no file. It ends in no ".pdf", which would make the printer change its format.
QString reservePartialFile(const QString& beside)
{
    const QDir folder = QFileInfo(beside).absoluteDir();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            folder.filePath(QStringLiteral(".tavelorpro-%1.part")
                                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        QFile file(name);
        // Made by the system call that finds the name free, with the permissions of a new file.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return name;
        if (!file.exists()) return QString();
    }
    return QString();
}

// Replaces `target` (if any) with `source` at once; the target keeps its permissions.
bool putInPlace(const QString& source, const QString& target)
{
    if (QFile::exists(target)) QFile::setPermissions(source, QFile::permissions(target));
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(source.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    return !error;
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

std::unique_ptr<Page> PrinterPage::open(QPrinter& printer)
{
    printer.setResolution(72);
    std::unique_ptr<PrinterPage> page(new PrinterPage);
    page->printer_ = &printer;
    if (!printer.outputFileName().isEmpty()) {
        page->chosenFile_ = printer.outputFileName();
        // Through a link, the file it leads to, as a direct write would.
        const QFileInfo chosen(page->chosenFile_);
        page->targetFile_ =
            chosen.isSymLink() && chosen.exists() ? chosen.canonicalFilePath() : page->chosenFile_;
        page->partialFile_ = reservePartialFile(page->targetFile_);
        if (page->partialFile_.isEmpty()) return nullptr;
        printer.setOutputFileName(page->partialFile_);
    }
    if (!page->painter_.begin(&printer)) return nullptr;
    page->width_ = printer.width();
    page->height_ = printer.height();
    return page;
}

bool PrinterPage::finish()
{
    if (!painter_.isActive()) return false;
    const bool ended = painter_.end();
    bool whole = ended && printer_->printerState() != QPrinter::Error;
    if (!partialFile_.isEmpty()) {
        whole = whole && pdfFileIsWhole(partialFile_) && putInPlace(partialFile_, targetFile_);
        if (whole) partialFile_.clear();
    }
    dropPartialFile();
    return whole;
}

void PrinterPage::dropPartialFile()
{
    if (chosenFile_.isEmpty()) return;
    if (!partialFile_.isEmpty()) QFile::remove(partialFile_);
    printer_->setOutputFileName(chosenFile_);
    chosenFile_.clear();
    partialFile_.clear();
}

PrinterPage::~PrinterPage()
{
    if (painter_.isActive()) painter_.end();
    dropPartialFile();
}

std::unique_ptr<Page> openPage(QPrinter& printer)
{
    if (installedOpener()) return installedOpener()(printer);
    return PrinterPage::open(printer);
}

void overridePageOpener(PageOpener opener) { installedOpener() = std::move(opener); }

}  // namespace printing
