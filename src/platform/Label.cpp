/*
 * Label keeps the text as set and shows a converted form of it; each mouse handler emits its
 * signal first and then passes the event on to QLabel.
 */
#include "platform/Label.h"

#include <QMouseEvent>

#include "platform/Control.h"
#include "platform/Ui.h"

namespace platform {

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::setText(const QString& text)
{
    text_ = text;
    // The text is stored before conversion, so text() returns it unchanged.
    QLabel::setText(toDisplayText(text));
}

int Label::Index() const { return control::index(this); }

void Label::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->position().toPoint());
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseUp(event->position().toPoint());
    QLabel::mouseReleaseEvent(event);
}

void Label::enterEvent(QEnterEvent* event)
{
    emit mouseEnter();
    QLabel::enterEvent(event);
}

}  // namespace platform
