/*
 * Draws a check box whose caption wraps. The style places the indicator, and textRect gives the
 * text the whole control to the right of it, past the label spacing. sizeHint and paintEvent both
 * measure with that same rectangle, so the height asked for matches the text drawn.
 */
#include "app/WrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

WrappingCheckBox::WrappingCheckBox(QWidget* parent) : platform::CheckBox(parent) {}

QRect WrappingCheckBox::textRect(const QRect& indicator) const
{
    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    QRect r = rect();
    r.setLeft(indicator.right() + 1 + spacing);
    return r;
}

QSize WrappingCheckBox::sizeHint() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    const QRect text = fontMetrics().boundingRect(textRect(indicator), Qt::TextWordWrap, QCheckBox::text());
    // The hint keeps the current width and only asks for height. An 18-pixel indicator beside a
    // caption wrapped on three 15-pixel lines asks for max(18, 45) = 45.
    return QSize(width(), std::max(indicator.height(), text.height()));
}

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    QStyleOptionButton indicator = opt;
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    const QRect text = textRect(indicator.rect);
    painter.drawItemText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, palette(), isEnabled(),
                         QCheckBox::text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame surrounds the wrapped text, not the whole control, grown by two pixels
        // left and right and one above and below.
        focus.rect =
            painter.boundingRect(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, QCheckBox::text())
                .adjusted(-2, -1, 2, 1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// The whole control answers a click, not only the first line of its caption.
bool WrappingCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }
