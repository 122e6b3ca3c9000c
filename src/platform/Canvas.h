#pragma once

#include <QWidget>

class QPainter;

namespace platform {

// A drawing surface: Paint hands the painter to the handler.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

signals:
    void paint(QPainter& painter);
    void mouseDown(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace platform
