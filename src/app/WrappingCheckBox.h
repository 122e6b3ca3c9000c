#pragma once

#include "platform/CheckBox.h"

// A check box whose caption wraps within its width, over as many lines as its height
// holds; its text stays the caption as given.
class WrappingCheckBox : public platform::CheckBox {
    Q_OBJECT
public:
    explicit WrappingCheckBox(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect textRect(const QRect& indicator) const;
};
