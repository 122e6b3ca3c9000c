/*
 * A combo box that re-emits each change of its current item as change() and each entry of the
 * pointer as mouseEnter().
 */
#include "platform/PopupMenu.h"

namespace platform {

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit change(); });
}

void PopupMenu::enterEvent(QEnterEvent* event)
{
    emit mouseEnter();
    QComboBox::enterEvent(event);
}

}  // namespace platform
