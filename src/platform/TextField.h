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
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Typing into an empty masked field starts at its first character, wherever the user
    // clicked: Qt would put the cursor after the separators and shift the digits typed.
    void cursorToStartIfEmpty();

    QString mask_;
    int limit_ = 0;
};

}  // namespace platform
