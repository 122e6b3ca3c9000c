#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// A filled rectangle with a border; other controls may lie on it.
class Rectangle : public QWidget {
    Q_OBJECT
public:
    explicit Rectangle(QWidget* parent = nullptr);
    void setFillColor(QColor c)
    {
        fill_ = c;
        update();
    }
    void setBorderColor(QColor c)
    {
        border_ = c;
        update();
    }
    void setBorderWidth(int w)
    {
        borderWidth_ = w;
        update();
    }
    QColor fillColor() const { return fill_; }
    QColor borderColor() const { return border_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_ = Qt::white;
    QColor border_ = Qt::black;
    int borderWidth_ = 1;
};

}  // namespace platform
