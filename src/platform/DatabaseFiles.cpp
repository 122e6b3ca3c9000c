#include "platform/DatabaseFiles.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "platform/RealPath.h"

namespace platform {

namespace {

// Where a write to a path lands: the file itself when it exists, else the name it would be
// made under in its folder.
struct Place {
    dev_t device = 0;
    ino_t inode = 0;
    QString name;  // empty for an existing file

    bool operator==(const Place&) const = default;
};

std::optional<Place> identity(const QString& path, const QString& name = QString())
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return Place{status.st_dev, status.st_ino, name};
}

std::optional<Place> placeOf(const QString& path)
{
    if (path.isEmpty()) return std::nullopt;
    if (auto file = identity(path)) return file;
    // A link that leads nowhere yet makes the file where it leads.
    const QFileInfo made(realPath(path));
    return identity(made.absolutePath(), made.fileName());
}

}  // namespace

bool isDatabaseFile(const QString& target, const QString& databaseFile)
{
    if (databaseFile.isEmpty()) return false;
    const std::optional<Place> written = placeOf(target);
    if (!written) return false;
    if (placeOf(databaseFile) == written) return true;
    // SQLite names them after the file the database's path leads to, not after a link.
    const QString file = realPath(databaseFile);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (placeOf(file + QLatin1String(suffix)) == written) return true;
    }
    return false;
}

}  // namespace platform
