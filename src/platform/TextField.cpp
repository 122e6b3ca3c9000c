#include "platform/TextField.h"

#include <QFocusEvent>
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

void TextField::cursorToStartIfEmpty()
{
    if (!mask_.isEmpty() && text().isEmpty()) setCursorPosition(0);
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    cursorToStartIfEmpty();
    emit gotFocus();
}

void TextField::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    cursorToStartIfEmpty();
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
