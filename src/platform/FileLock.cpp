#include "platform/FileLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdlib>

#include "platform/RealPath.h"

namespace platform {

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

FileLock::~FileLock() { release(); }

FileLock::Outcome FileLock::take(const QString& path)
{
    release();
    error_.clear();
    made_ = false;
    path_ = path;
    // Read only is enough for flock, so a file that cannot be written can still be locked (and is
    // refused for what it is later); not across exec, or a browser started by the program would
    // keep it held; no wait on a pipe put in its place.
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    bool missing = false;
    // Made only where nothing is: a file another program makes first is opened as found.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        fd = ::open(name.constData(), flags);
        missing = fd < 0 && errno == ENOENT;
        if (!missing) break;
        fd = ::open(QFile::encodeName(realPath(path)).constData(), flags | O_CREAT | O_EXCL, 0644);
        made_ = fd >= 0;
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error_ = qt_error_string(errno);
        return missing ? Outcome::CannotMake : Outcome::Failed;
    }
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) {
        error_ = known ? QStringLiteral("ce n'est pas un fichier ordinaire") : qt_error_string(errno);
        ::close(fd);
        made_ = false;
        return Outcome::Failed;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        made_ = false;
        if (error == EWOULDBLOCK) return Outcome::HeldByOther;
        error_ = qt_error_string(error);
        return Outcome::Failed;
    }
    fd_ = fd;
    return Outcome::Held;
}

void FileLock::release()
{
    if (fd_ < 0) return;
    // Closing the only descriptor of the open file lets the lock go.
    ::close(fd_);
    fd_ = -1;
}

bool FileLock::openElsewhereHere() const
{
    struct stat locked {};
    if (fd_ < 0 || ::fstat(fd_, &locked) != 0) return false;
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (!descriptors) {
        // Without /proc, the name is all there is to go by.
        struct stat named {};
        return ::stat(QFile::encodeName(path_).constData(), &named) == 0 && sameFile(named, locked);
    }
    bool found = false;
    while (const dirent* entry = ::readdir(descriptors)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == fd_ || fd == ::dirfd(descriptors)) continue;
        struct stat other {};
        if (::fstat(int(fd), &other) == 0 && sameFile(other, locked)) {
            found = true;
            break;
        }
    }
    ::closedir(descriptors);
    return found;
}

}  // namespace platform
