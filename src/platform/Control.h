#pragma once

#include <QString>
#include <QWidget>

namespace platform {

// What every control of a window carries: its name, its index in a control array
// (-1 outside an array) and its tab position within its container.
namespace control {
QString name(const QWidget* w);
int index(const QWidget* w);
int tabIndex(const QWidget* w);
void setName(QWidget* w, const QString& name);
void setIndex(QWidget* w, int index);
void setTabIndex(QWidget* w, int tabIndex);
}  // namespace control

}  // namespace platform
