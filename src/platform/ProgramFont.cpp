#include "platform/ProgramFont.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

const QString& programFontFamily()
{
    static const QString family = QStringLiteral("Liberation Sans");
    return family;
}

bool installProgramFont()
{
    QFont font(programFontFamily());
    font.setStyleHint(QFont::Helvetica);
    // 12 pixels on the screen, given in points: Qt's own widgets scale the application font by its
    // point size (the page set-up's preview takes a quarter of it), and a font set in pixels has
    // none (-1). The program's controls set their own sizes in pixels.
    const QScreen* screen = QGuiApplication::primaryScreen();
    font.setPointSizeF(12.0 * 72.0 / (screen ? screen->logicalDotsPerInchY() : 96.0));
    // Without a class name this also drops the fonts the desktop's theme gives menus, headers,
    // tooltips and message boxes.
    QApplication::setFont(font);
    return QFontInfo(font).family() == programFontFamily();
}

}  // namespace platform
