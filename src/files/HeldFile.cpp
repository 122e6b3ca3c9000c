#include "files/HeldFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "files/Database.h"
#include "files/FailedWrite.h"
#include "files/FileSystem.h"
#include "files/SameFile.h"

namespace files {

bool hiddenNameOfRemovedFile(const QString& path, SystemType system)
{
    // The NFS client renames a file removed while open to ".nfs" and hexadecimal digits, and
    // removes it at the last close; elsewhere such a name is the user's own.
    return QFileInfo(path).fileName().startsWith(QLatin1String(".nfs")) && system.nfs();
}

std::function<int()>& whereaboutsFailureHook()
{
    static std::function<int()> hook;
    return hook;
}

HeldFileWhereabouts whereaboutsOf(int fd, const QString& path, SystemType system)
{
    return whereaboutsOf(fd, path, system, whereaboutsFailureHook());
}

HeldFileWhereabouts whereaboutsOf(int fd, const QString& path, SystemType system,
                                  const std::function<int()>& failure)
{
    using Kind = HeldFileWhereabouts::Kind;
    struct stat held {};
    if (fd < 0) return {};
    const int forced = failure ? failure() : 0;
    errno = forced;
    // Asked of the server, not of the client's copy of the file's attributes: an NFS client answers
    // from it for up to a minute, and shows there a link and the name still leading to the file long
    // after another machine removed it. An NFS server that removed the file for another machine no
    // longer knows it at all; nor does an SMB server the file was removed from once it had forgotten
    // the program's handles (a restart, a connection cut), where the client asks for the file held by
    // its name.
    struct statx links {};
    if (forced || ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_NLINK, &links) != 0 ||
        ::fstat(fd, &held) != 0)
        return errno == ESTALE || errno == ENOENT ? HeldFileWhereabouts{Kind::Removed, {}}
                                                  : HeldFileWhereabouts{};
    if (((links.stx_mask & STATX_NLINK) && links.stx_nlink == 0) || held.st_nlink == 0)
        return {Kind::Removed, {}};
    struct stat named {};
    if (::stat(QFile::encodeName(path).constData(), &named) == 0 && sameFile(named, held))
        return {Kind::Named, path};
    // The name the kernel keeps for the open file follows a rename; it may be stale on a share, where
    // another machine moved the file: believed only when it leads to the file held.
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (length <= 0 || length >= target.size()) return {};
    target.truncate(length);
    struct stat there {};
    if (::stat(target.constData(), &there) != 0 || !sameFile(there, held)) return {};
    const QString name = QFile::decodeName(target);
    if (hiddenNameOfRemovedFile(name, system)) return {Kind::Removed, name};
    return {Kind::Moved, name};
}

namespace {

// SQLite's own word on a database's bytes, in a database of its own in memory: none, with `problem`
// said, unless its integrity check answers "ok".
std::optional<QByteArray> checked(const QByteArray& bytes, QString& problem)
{
    const auto size = sqlite3_int64(bytes.size());
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(copy);
        problem = databaseMessage(SQLITE_NOMEM, QString());
        return std::nullopt;
    }
    // Read where they lie, never copied: SQLite allocates nothing of 2 GiB or more, and a read-only
    // image is never written. The bytes outlive the connection.
    auto* image = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.constData()));
    int rc = sqlite3_deserialize(copy, "main", image, size, size, SQLITE_DESERIALIZE_READONLY);
    sqlite3_stmt* check = nullptr;
    QStringList answers;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(copy, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(check)) == SQLITE_ROW)
            answers << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    }
    sqlite3_finalize(check);
    const QString said = QString::fromUtf8(sqlite3_errmsg(copy));
    sqlite3_close(copy);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        problem = QStringLiteral("SQLite ne peut pas le vérifier : ") + databaseMessage(rc, said);
        return std::nullopt;
    }
    if (answers != QStringList{QStringLiteral("ok")}) {
        // SQLite's report of what it found is English.
        problem = QStringLiteral("la vérification de SQLite y a trouvé des données endommagées");
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<QByteArray> heldDatabaseContent(sqlite3* db, QString& problem)
{
    problem.clear();
    // The file's own bytes, through SQLite's descriptor: a file removed under it still reads there,
    // and a close of any other would drop its locks.
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods) {
        problem = QStringLiteral("la base de données n'est pas ouverte");
        return std::nullopt;
    }
    auto failed = [&](int rc) {
        int error = 0;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
        problem = error ? systemCause(error) : databaseMessage(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        return std::nullopt;
    };
    sqlite3_int64 size = 0;
    if (const int rc = file->pMethods->xFileSize(file, &size); rc != SQLITE_OK) return failed(rc);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    // SQLite reads at most an int's worth at a time: a file of 2 GiB or more takes several.
    constexpr sqlite3_int64 most = sqlite3_int64(1) << 30;
    for (sqlite3_int64 done = 0; done < size;) {
        const int amount = int(std::min(most, size - done));
        if (const int rc = file->pMethods->xRead(file, bytes.data() + done, amount, done); rc != SQLITE_OK)
            return failed(rc);
        done += amount;
    }
    return checked(bytes, problem);
}

std::optional<QByteArray> heldDatabaseContent(int fd, QString& problem)
{
    problem.clear();
    // A descriptor of its own on the open file, through /proc, whatever became of its name: the one
    // held may be another thread's to read through at this moment. Only where no SQLite connection
    // holds locks on the file, which its close would drop.
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(fd);
    const int own = fd < 0 ? -1 : ::open(handle.constData(), O_RDONLY | O_CLOEXEC);
    if (own < 0) {
        problem = systemCause(fd < 0 ? EBADF : errno);
        return std::nullopt;
    }
    struct stat status {};
    QByteArray bytes;
    int error = ::fstat(own, &status) == 0 ? 0 : errno;
    if (!error) {
        bytes.resize(qsizetype(status.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::pread(own, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                error = got < 0 ? errno : EIO;
                break;
            }
            done += got;
        }
    }
    ::close(own);
    if (error) {
        problem = systemCause(error);
        return std::nullopt;
    }
    return checked(bytes, problem);
}

}  // namespace files
