#pragma once

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

// Root, whom file permissions stop nothing, meets them as the user "nobody" does while one of
// these lives: only the calling thread's file-system user and group change (no other thread, no
// process-wide id), and root's file-system privileges come back with them. Run as an ordinary user,
// the tests cannot act as another: ok() says so (AsTheUser is the ordinary user either way).
class OrdinaryUser {
public:
    static constexpr uid_t id = 65534;

    OrdinaryUser()
    {
        previousGroup_ = setfsgid(id);
        previousUser_ = setfsuid(id);
        ok_ = setfsuid(uid_t(-1)) == int(id) && setfsgid(gid_t(-1)) == int(id);
    }
    ~OrdinaryUser()
    {
        setfsuid(uid_t(previousUser_));
        setfsgid(gid_t(previousGroup_));
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when the process may not act as another user (it does not run as root).
    bool ok() const { return ok_; }

    // Gives a file made by root to that user.
    static bool give(const QString& path) { return chown(QFile::encodeName(path).constData(), id, id) == 0; }

private:
    int previousUser_ = 0;
    int previousGroup_ = 0;
    bool ok_ = false;
};

// The permission bits of every file in `folder`, and of every file this process holds open
// there, named or not: a file being written may have no name yet.
inline QMap<QString, mode_t> fileModesIn(const QString& folder)
{
    QMap<QString, mode_t> modes;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    struct stat status {};
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (::stat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &status) == 0)
            modes.insert(name, status.st_mode & 07777);
    }
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System)) {
        const QString target = QFileInfo(descriptors.filePath(fd)).symLinkTarget();
        if (!target.startsWith(canonical + QLatin1Char('/'))) continue;
        if (::fstat(fd.toInt(), &status) == 0 && S_ISREG(status.st_mode))
            modes.insert(QStringLiteral("open: ") + target, status.st_mode & 07777);
    }
    return modes;
}
