#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace platform {

// The icons and types that the file dialogs show, a regular file judged by its name alone, never
// by its content. Qt's own provider, and the desktop theme's icons, read a file whose name does not
// settle its type; the read ends with a close, and a close of any descriptor on the database drops
// every POSIX lock that SQLite holds on it. Folders, devices, pipes and sockets keep the icon and
// type that their kind gives, in Qt's French words once they are loaded: Qt takes the kind from the
// file system, which opens nothing.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeType byName(const QFileInfo& info) const;

    QMimeDatabase types_;
};

}  // namespace platform
