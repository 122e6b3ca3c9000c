#pragma once

#include <QRect>
#include <QString>
#include <QTransform>
#include <vector>

#include "printing/Page.h"

// One drawing operation, with the text settings the page held when it ran.
struct Drawn {
    enum Kind { RoundRect, Rect, Fill, Text, Picture } kind;
    QRect rect;  // a text's rect is its start point on the baseline, empty
    QString text;
    printing::TextSettings settings;
    QSize arc;
    QTransform scale;  // from the layout's points to the page's
};

// A page that records what is drawn on it, into a log the test keeps.
class RecordingPage : public printing::Page {
public:
    RecordingPage(int width, int height, std::vector<Drawn>& log) : width_(width), height_(height), log_(log)
    {
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void drawRoundRect(int x, int y, int w, int h, int arcWidth, int arcHeight) override
    {
        log_.push_back(
            {Drawn::RoundRect, QRect(x, y, w, h), {}, settings(), QSize(arcWidth, arcHeight), scale_});
    }
    void drawRect(int x, int y, int w, int h) override
    {
        log_.push_back({Drawn::Rect, QRect(x, y, w, h), {}, settings(), {}, scale_});
    }
    void fillRect(int x, int y, int w, int h) override
    {
        log_.push_back({Drawn::Fill, QRect(x, y, w, h), {}, settings(), {}, scale_});
    }
    void drawString(const QString& text, int x, int y) override
    {
        log_.push_back({Drawn::Text, QRect(x, y, 0, 0), text, settings(), {}, scale_});
    }
    void drawPicture(const QPixmap& picture, int x, int y) override
    {
        log_.push_back({Drawn::Picture, QRect(QPoint(x, y), picture.size()), {}, settings(), {}, scale_});
    }

    void setScale(double factor, QPointF offset) override
    {
        scale_ = QTransform(factor, 0, 0, factor, offset.x(), offset.y());
    }

private:
    int width_;
    int height_;
    std::vector<Drawn>& log_;
    QTransform scale_;
};
