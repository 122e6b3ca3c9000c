#pragma once

#include <QPainter>
#include <functional>
#include <memory>

#include "printing/Page.h"

class QPrinter;

namespace printing {

// The one page of a print job. The printer is set to 72 dots per inch, so that a dot is a point;
// the job goes to the printer when the page is destroyed.
// A print to a file is written beside it first and put in its place only once whole: a print
// that fails leaves the file the user chose as it was, and no partial file.
class PrinterPage : public Page {
public:
    // None when the printer cannot start the page (printer gone, file not writable).
    static std::unique_ptr<Page> open(QPrinter& printer);
    ~PrinterPage() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override;
    void drawRect(int x, int y, int width, int height) override;
    void fillRect(int x, int y, int width, int height) override;
    void drawString(const QString& text, int x, int y) override;
    void drawPicture(const QPixmap& picture, int x, int y) override;
    void setScale(double factor, QPointF offset) override;
    bool finish() override;

private:
    PrinterPage() = default;
    void outlinePen();
    // Gives the printer back the file the user chose, and removes what was written for it.
    void dropPartialFile();

    QPrinter* printer_ = nullptr;
    QString chosenFile_;  // the file the user chose; empty when printing on paper
    QString
        targetFile_;  // the file replaced once the print is whole: the chosen one, or where its link leads
    QString partialFile_;  // where the print is written until it is whole
    QPainter painter_;
    int width_ = 0;
    int height_ = 0;
};

// Opens the page a confirmed print dialog yields; tests replace it (nullptr restores the
// printer's own).
using PageOpener = std::function<std::unique_ptr<Page>(QPrinter&)>;
std::unique_ptr<Page> openPage(QPrinter& printer);
void overridePageOpener(PageOpener opener);

}  // namespace printing
