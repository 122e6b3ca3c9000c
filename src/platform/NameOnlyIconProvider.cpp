#include "platform/NameOnlyIconProvider.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

namespace platform {

QMimeType NameOnlyIconProvider::byName(const QFileInfo& info) const
{
    // Only the name goes to Qt's type database: given the file, it would look at the file itself.
    return types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (!info.isFile()) return QFileIconProvider::icon(info);
    const QMimeType type = byName(info);
    return QIcon::fromTheme(type.iconName(),
                            QIcon::fromTheme(type.genericIconName(), QFileIconProvider::icon(File)));
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile()) {
        // Qt 6 asks for the word of a kind ("Folder", "Drive", "Unknown") under a context that its
        // French translation does not have; the file dialog's own context has them all.
        const QString word = QFileIconProvider::type(info);
        return QCoreApplication::translate("QFileDialog", word.toUtf8().constData());
    }
    const QMimeType type = byName(info);
    return type.comment().isEmpty() ? type.name() : type.comment();
}

}  // namespace platform
