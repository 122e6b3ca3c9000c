#include "platform/TextArea.h"

#include "platform/Ui.h"

namespace platform {

// The program's text areas wrap their lines: none scrolls sideways.
TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString TextArea::text() const
{
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return t;
}

void TextArea::setText(const QString& text) { setPlainText(toDisplayText(text)); }

}  // namespace platform
