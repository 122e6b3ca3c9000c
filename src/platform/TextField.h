#pragma once

#include <QLineEdit>

namespace platform {

// A single-line field. `mask` takes the form's notation ("#" a digit, anything else a
// fixed separator); an empty masked field reads as the empty text.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    void setMask(const QString& mask);
    QString mask() const { return mask_; }
    // 0: no limit
    void setLimitText(int limit);
    int limitText() const { return limit_; }

signals:
    void gotFocus();
    void lostFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // In a masked field the cursor never rests past the first blank place after the typed
    // digits, wherever the user clicks or whatever key moves it: Qt drops the digits typed
    // after the last place, and leaves a blank inside those typed among the blanks.
    void keepCursorOnTypedText();

    QString mask_;
    int limit_ = 0;
};

}  // namespace platform
