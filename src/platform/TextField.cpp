#include "platform/TextField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace platform {

namespace {
// Refuses typed or pasted input beyond the limit. Unlike QLineEdit's own maximum length it
// leaves text set by the program whole (an upper-cased "ß" grows by one character).
class LimitValidator : public QValidator {
public:
    LimitValidator(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int&) const override
    {
        return input.size() <= limit_ ? Acceptable : Invalid;
    }

private:
    int limit_;
};
}  // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent) {}

QString TextField::text() const
{
    const QString raw = QLineEdit::text();
    if (mask_.isEmpty()) return raw;
    // Qt keeps the mask's separators in an empty field: they are not typed text.
    for (QChar c : raw) {
        if (c.isDigit()) return raw;
    }
    return QString();
}

void TextField::setText(const QString& text) { QLineEdit::setText(text); }

void TextField::setMask(const QString& mask)
{
    mask_ = mask;
    if (mask.isEmpty()) {
        setInputMask(QString());
        return;
    }
    // Qt's '#' also admits signs; '9' is a digit that may be left blank.
    QString qtMask;
    for (QChar c : mask) {
        if (c == QLatin1Char('#'))
            qtMask += QLatin1Char('9');
        else
            qtMask += QLatin1Char('\\') + c;
    }
    setInputMask(qtMask + QStringLiteral("; "));
}

void TextField::setLimitText(int limit)
{
    limit_ = limit;
    if (mask_.isEmpty()) setValidator(limit > 0 ? new LimitValidator(limit, this) : nullptr);
}

void TextField::keepCursorOnTypedText()
{
    if (mask_.isEmpty() || hasSelectedText()) return;
    // Places and mask characters match one to one; a blank place shows the mask's blank.
    const QString shown = displayText();
    const auto isPlace = [this](int i) { return mask_.at(i) == QLatin1Char('#'); };
    int typedEnd = 0;
    for (int i = 0; i < mask_.size() && i < shown.size(); ++i) {
        if (isPlace(i) && shown.at(i) != QLatin1Char(' ')) typedEnd = i + 1;
    }
    for (int i = typedEnd; i < mask_.size(); ++i) {
        if (isPlace(i)) {
            if (cursorPosition() > i) setCursorPosition(i);
            return;
        }
    }
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    keepCursorOnTypedText();
    emit gotFocus();
    // Entered by the keyboard, a field without a mask has its text selected by Qt, so what is
    // typed replaces it; a masked one gets its cursor on the first blank instead, where digits
    // would mix with those standing. Selected last, for the text that GotFocus may set.
    const Qt::FocusReason reason = event->reason();
    const bool byKeyboard =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (byKeyboard && !mask_.isEmpty() && !text().isEmpty() && hasFocus()) selectAll();
}

void TextField::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    keepCursorOnTypedText();
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    // Before, for a cursor that the program put past the blanks; after, for End and Right.
    keepCursorOnTypedText();
    QLineEdit::keyPressEvent(event);
    keepCursorOnTypedText();
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Losing the focus because the whole window went to the background is not leaving
    // the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    emit lostFocus();
}

}  // namespace platform
