#include "platform/ProgramFont.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>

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
    font.setPixelSize(12);
    // Without a class name this also drops the fonts the desktop's theme gives menus, headers,
    // tooltips and message boxes.
    QApplication::setFont(font);
    return QFontInfo(font).family() == programFontFamily();
}

}  // namespace platform
