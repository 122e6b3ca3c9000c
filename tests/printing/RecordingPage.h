#pragma once

#include <QRect>
#include <QString>
#include <vector>

#include "printing/Page.h"

// One drawing operation, with the text settings the page held when it ran.
struct Drawn {
    enum Kind { RoundRect, Rect, Fill, Text, Picture } kind;
    QRect rect;  // a text's rect is its start point on the baseline, empty
    QString text;
    printing::TextSettings settings;
    QSize arc;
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
        log_.push_back({Drawn::RoundRect, QRect(x, y, w, h), {}, settings(), QSize(arcWidth, arcHeight)});
    }
    void drawRect(int x, int y, int w, int h) override
    {
        log_.push_back({Drawn::Rect, QRect(x, y, w, h), {}, settings(), {}});
    }
    void fillRect(int x, int y, int w, int h) override
    {
        log_.push_back({Drawn::Fill, QRect(x, y, w, h), {}, settings(), {}});
    }
    void drawString(const QString& text, int x, int y) override
    {
        log_.push_back({Drawn::Text, QRect(x, y, 0, 0), text, settings(), {}});
    }
    void drawPicture(const QPixmap& picture, int x, int y) override
    {
        log_.push_back({Drawn::Picture, QRect(QPoint(x, y), picture.size()), {}, settings(), {}});
    }

private:
    int width_;
    int height_;
    std::vector<Drawn>& log_;
};
