/*
 * A group box whose mouseDown signal carries each press's point, rounded to whole pixels.
 */
#pragma once

#include <QGroupBox>

namespace platform {

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupBox(QWidget* parent = nullptr);

signals:
    void mouseDown(QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace platform
