#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <optional>

#include "platform/RealPath.h"

namespace platform {

namespace {

// Closes the descriptor it holds when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

// Opens an existing file for writing without emptying it; a pipe with no reader is not waited on.
int openExisting(const QByteArray& path)
{
    return ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    off_t offset = 0;
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(left), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= written;
        offset += written;
    }
    return true;
}

// A file of its own in `folder`, under a short name so that the longest name beside it fits.
int makeBeside(const QByteArray& folder, mode_t mode, QByteArray& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/.~" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".part";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The new content goes to a file beside the target, made as private as the old file at most;
// it takes the old file's group and mode and then its place. False, with errno, when that file
// cannot be made; `failed` tells a failure after it was made.
bool replaceBeside(const QByteArray& target, const std::optional<struct stat>& old, const QByteArray& bytes,
                   bool& failed)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    QByteArray name;
    // A new file gets the mode the user's mask and the folder give it.
    const Descriptor fd(makeBeside(folder, old ? old->st_mode & 0600 : 0666, name));
    if (!fd.ok()) return false;
    failed = true;
    bool written = writeAll(fd.get(), bytes);
    if (written && old) {
        // The group first: changing it clears the set-user and set-group bits. A group the user
        // is not in cannot be given, and the file keeps the user's.
        (void)::fchown(fd.get(), uid_t(-1), old->st_gid);
        written = ::fchmod(fd.get(), old->st_mode & 07777) == 0;
    }
    if (!written || ::fsync(fd.get()) != 0 || ::rename(name.constData(), target.constData()) != 0) {
        ::unlink(name.constData());
        return true;
    }
    failed = false;
    const Descriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.ok()) ::fsync(directory.get());
    return true;
}

// Writes over the file open in `fd` without emptying it first: the room is made before the first
// old byte changes, so a full disk or a size limit stops the write while the old content is whole.
bool writeInPlace(int fd, off_t oldLength, const QByteArray& bytes)
{
    const off_t newLength = bytes.size();
    auto giveBackOldLength = [&] {
        // A file system may grow the file to the end of its last block before it refuses.
        struct stat now {};
        if (::fstat(fd, &now) == 0 && now.st_size > oldLength) (void)::ftruncate(fd, oldLength);
        return false;
    };
    if (newLength > 0 && ::posix_fallocate(fd, 0, newLength) != 0) return giveBackOldLength();
    if (!writeAll(fd, bytes) || ::fdatasync(fd) != 0)
        return newLength > oldLength ? giveBackOldLength() : false;
    return ::ftruncate(fd, newLength) == 0 && ::fsync(fd) == 0;
}

}  // namespace

FileReplacement::FileReplacement(const QString& path) : path_(path) {}

bool FileReplacement::isReplaceable(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return errno == ENOENT || errno == ENOTDIR;
    return S_ISREG(status.st_mode);
}

bool FileReplacement::canWrite() const
{
    if (path_.isEmpty()) return false;
    const QString real = realPath(path_);
    struct stat status {};
    if (::stat(QFile::encodeName(real).constData(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) return false;
        // Opened, not emptied nor changed.
        return Descriptor(openExisting(QFile::encodeName(real))).ok();
    }
    if (errno != ENOENT) return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(real).absolutePath());
    if (::stat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    return ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool FileReplacement::commit(const QByteArray& bytes)
{
    if (path_.isEmpty()) return false;
    const QByteArray target = QFile::encodeName(realPath(path_));
    // An existing file must be one the user may write, as a file opened in its place would be.
    Descriptor existing(openExisting(target));
    std::optional<struct stat> old;
    if (existing.ok()) {
        struct stat status {};
        if (::fstat(existing.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
        old = status;
    } else if (errno != ENOENT) {
        return false;
    }

    bool failed = false;
    if (replaceBeside(target, old, bytes, failed)) return !failed;
    // No file can be made beside it: where the user may write the file itself, it is written over.
    if (!old || (errno != EACCES && errno != EPERM)) return false;
    return writeInPlace(existing.get(), old->st_size, bytes);
}

}  // namespace platform
