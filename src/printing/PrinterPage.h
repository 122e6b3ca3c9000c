#pragma once

#include <QBuffer>
#include <QPainter>
#include <functional>
#include <memory>

#include "printing/Page.h"

class QPdfWriter;
class QPrinter;

namespace printing {

// What a print to a file needs of the program, given by the caller: the program's one road for
// writing a file, which knows the files the program keeps. It writes `bytes` to `path` and says
// what the user is told when they were not written (refused, or `failure` and its cause), else
// nothing.
using FileWriter =
    std::function<QString(const QString& path, const QByteArray& bytes, const QString& failure)>;

// The one page of a print job, at 72 dots per inch, so that a dot is a point. On a printer the job
// goes out when the page is finished; a print to a file is drawn in memory and then replaces the
// file whole, so that a print that fails leaves the file the user chose as it was (but for one
// that can only be written in place, see files::FileReplacement).
class PrinterPage : public Page {
public:
    // None when the printer cannot start the page (printer gone). A print to a file is written by
    // `writer` when finished; whether it can be is looked at before, by the caller.
    static std::unique_ptr<Page> open(QPrinter& printer, FileWriter writer);
    ~PrinterPage() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override;
    void drawRect(int x, int y, int width, int height) override;
    void fillRect(int x, int y, int width, int height) override;
    void drawString(const QString& text, int x, int y) override;
    void drawPicture(const QPixmap& picture, int x, int y) override;
    void setScale(double factor, QPointF offset) override;
    QString finish() override;

private:
    PrinterPage() = default;
    void outlinePen();

    QPrinter* printer_ = nullptr;
    // A print to a file only.
    QString file_;
    FileWriter writer_;
    QBuffer pdfBytes_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPainter painter_;
    int width_ = 0;
    int height_ = 0;
};

// Opens the page a confirmed print dialog yields; tests replace it (nullptr restores the
// printer's own).
using PageOpener = std::function<std::unique_ptr<Page>(QPrinter&)>;
std::unique_ptr<Page> openPage(QPrinter& printer, FileWriter writer);
void overridePageOpener(PageOpener opener);

}  // namespace printing
