/*
 * Keeps a control's name as its object name, and its array index and tab index as dynamic widget
 * properties.
 */
#include "platform/Control.h"

#include <QVariant>

namespace platform::control {

QString name(const QWidget* w) { return w->objectName(); }

int index(const QWidget* w)
{
    const QVariant v = w->property("controlIndex");
    // A property never set reads as -1, the value for a control outside an array.
    return v.isValid() ? v.toInt() : -1;
}

int tabIndex(const QWidget* w)
{
    const QVariant v = w->property("tabIndex");
    return v.isValid() ? v.toInt() : -1;
}

void setName(QWidget* w, const QString& name) { w->setObjectName(name); }
void setIndex(QWidget* w, int index) { w->setProperty("controlIndex", index); }
void setTabIndex(QWidget* w, int tabIndex) { w->setProperty("tabIndex", tabIndex); }

}  // namespace platform::control
