#include "platform/TextArea.h"

#include "platform/Ui.h"

namespace platform {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {}

QString TextArea::text() const
{
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return t;
}

void TextArea::setText(const QString& text) { setPlainText(toDisplayText(text)); }

}  // namespace platform
