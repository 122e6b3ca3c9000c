/*
 * A proxy over the platform's style that draws every control as that style does and then, on an
 * enabled push button with the keyboard focus, adds a square ring in the active highlight colour
 * just inside the button's rectangle.
 */
#include "platform/ProgramStyle.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

namespace platform {

namespace {

class ProgramStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // Drawn first, so that the ring lies over the button's face.
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus) || !(option->state & State_Enabled))
            return;
        // The platform's own focus mark is a faint outline, easily missed.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The Active group keeps the ring one colour even when its window is in the background.
        QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight), kRing);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Inset by half the pen plus one pixel: with kRing 2 each edge moves in 2 pixels, so the
        // whole 2-pixel line falls inside the button, one pixel clear of its edge.
        painter->drawRect(
            QRectF(option->rect)
                .adjusted(kRing / 2.0 + 1, kRing / 2.0 + 1, -kRing / 2.0 - 1, -kRing / 2.0 - 1));
        painter->restore();
    }

private:
    static constexpr int kRing = 2;
};

}  // namespace

// QApplication takes ownership of the style.
void installProgramStyle() { QApplication::setStyle(new ProgramStyle); }

}  // namespace platform
