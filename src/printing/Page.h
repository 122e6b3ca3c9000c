#pragma once

#include <QPixmap>
#include <QPointF>
#include <QRgb>
#include <QString>

namespace printing {

// What the page draws texts with; kept until set again. The colour serves for texts, outlines
// and fills alike.
struct TextSettings {
    bool bold = false;
    QString fontName = QStringLiteral("System");
    double size = 0;  // 0: the font's default size
    QRgb colour = 0x000000;

    bool operator==(const TextSettings&) const = default;
};

// A page to draw on, in whole points from its top left corner, y downwards. Texts are drawn on
// one line from their x, on the baseline y. Printers and tests provide their own.
class Page {
public:
    virtual ~Page() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    void setBold(bool bold) { settings_.bold = bold; }
    void setTextFont(const QString& name) { settings_.fontName = name; }
    void setTextSize(double size) { settings_.size = size; }
    void setForeColor(QRgb colour) { settings_.colour = colour & 0xFFFFFF; }
    double textSize() const { return settings_.size; }
    const TextSettings& settings() const { return settings_; }

    virtual void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) = 0;
    virtual void drawRect(int x, int y, int width, int height) = 0;
    virtual void fillRect(int x, int y, int width, int height) = 0;
    virtual void drawString(const QString& text, int x, int y) = 0;
    // At its natural size, its top left corner at (x, y).
    virtual void drawPicture(const QPixmap& picture, int x, int y) = 0;
    // From then on, all is drawn `factor` times its size and moved by `offset` points: so a page
    // smaller than the layout takes all of it.
    virtual void setScale(double factor, QPointF offset) = 0;

    // Ends the page and sends the job; what the user is told when it could not be completed,
    // else nothing.
    virtual QString finish() { return QString(); }

private:
    TextSettings settings_;
};

}  // namespace printing
