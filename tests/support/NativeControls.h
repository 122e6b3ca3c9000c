#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

// The controls of the program that are native windows of their own, named with their class and the
// window they are in. A window has a handle of its own anyway; a control marked native makes every
// control beside it native too, and windows made later under the same parent get a half-made handle
// that a close never reaches.
inline QStringList nativeControls()
{
    QStringList found;
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->testAttribute(Qt::WA_NativeWindow) && (w->isWindow() || !w->internalWinId())) continue;
        found << QStringLiteral("%1 (%2) in %3")
                     .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                          w->window()->windowTitle());
    }
    return found;
}
