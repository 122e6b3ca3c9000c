#pragma once

#include <QLabel>

namespace platform {

// A label that raises MouseDown, MouseUp and MouseEnter. Its text is kept as given
// (carriage returns between lines) and converted only for display.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    QString text() const { return text_; }
    void setText(const QString& text);
    int Index() const;

signals:
    void mouseDown(QPoint position);
    void mouseUp(QPoint position);
    void mouseEnter();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    QString text_;
};

}  // namespace platform
