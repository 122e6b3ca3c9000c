#pragma once

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QStringList>
#include <string>

#include "coherence/AlerteWindow.h"
#include "form/Window1.h"
#include "grid/GridTables.h"
#include "platform/Label.h"
#include "platform/Rectangle.h"
#include "support/Mouse.h"

// What an alert window shows: the variables with bold names, those with red squares, every
// letter ("15C"), and the explanation lines. A square neither red nor white shows as "?".
struct Shown {
    QString window;
    QString bold;
    QString red;
    QString letters;
    QStringList lines;
};

inline Shown readAlerte(QWidget* window)
{
    Shown s;
    s.window = QString::fromLatin1(window->metaObject()->className());
    auto* a = qobject_cast<AlerteWindow*>(window);
    if (!a) return s;
    for (int v = 0; v < grid::kVariableCount; ++v) {
        const platform::Label* name = a->LibelleST(v);
        const platform::Rectangle* square = a->Var_R(v);
        const platform::Label* letter = a->Var_ST(v);
        if (name && name->font().bold()) s.bold += QString::number(v) + " ";
        if (square && square->fillColor() == QColor::fromRgb(0xFF0000))
            s.red += QString::number(v) + " ";
        else if (square && square->fillColor() != QColor::fromRgb(0xFFFFFF))
            s.red += QString::number(v) + "? ";
        if (letter) s.letters += QString::number(v) + letter->text() + " ";
    }
    s.bold = s.bold.trimmed();
    s.red = s.red.trimmed();
    s.letters = s.letters.trimmed();
    for (int k = 0; k < 2; ++k)
        if (const platform::Label* line = a->Alerte_ST(k)) s.lines << line->text();
    return s;
}

// With COHERENCE_SHOTS set to a folder, a shown window is saved there as a picture.
inline void shoot(QWidget* window, const QString& suffix = {})
{
    const QString folder = qEnvironmentVariable("COHERENCE_SHOTS");
    if (folder.isEmpty()) return;
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QDir().mkpath(folder);
    window->grab().save(folder + "/" + QString::fromLatin1(window->metaObject()->className()) + suffix +
                        ".png");
}

inline void pressReturn(QWidget* window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
}
