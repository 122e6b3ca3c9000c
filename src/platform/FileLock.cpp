#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace platform {

FileLock::~FileLock() { release(); }

FileLock::Outcome FileLock::take(const QString& path)
{
    release();
    error_.clear();
    // Read only is enough for flock, so a lock file that another account left can still be
    // locked; not across exec, or a browser started by the program would keep it held; no link
    // followed and no wait on a pipe put in its place.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error_ = qt_error_string(errno);
        return Outcome::Failed;
    }
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) {
        error_ = known ? QStringLiteral("ce n'est pas un fichier ordinaire") : qt_error_string(errno);
        ::close(fd);
        return Outcome::Failed;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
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

}  // namespace platform
