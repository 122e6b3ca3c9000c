#include "platform/FileLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/RealPath.h"
#include "platform/SameFile.h"

namespace platform {

namespace {

// Not across exec, or a browser started by the program would keep the file open; no wait on a pipe
// put in its place.
constexpr int openFlags = O_CLOEXEC | O_NONBLOCK;

// Opens the file for writing where this process may write it, else for reading; made where nothing
// is, but a file another program makes first is opened as found.
int openOrMake(const QString& path, bool& made, bool& missing)
{
    const QByteArray name = QFile::encodeName(path);
    made = false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(name.constData(), O_RDWR | openFlags);
        if (fd >= 0) return fd;
        missing = errno == ENOENT;
        if (!missing) {
            // Refused for what it is later: read only, a folder, no regular file.
            const int error = errno;
            fd = ::open(name.constData(), O_RDONLY | openFlags);
            if (fd < 0 && errno != ENOENT) errno = error;
            if (fd >= 0 || errno != ENOENT) return fd;
            missing = true;
        }
        fd = ::open(QFile::encodeName(realPath(path)).constData(), O_RDWR | O_CREAT | O_EXCL | openFlags,
                    0644);
        made = fd >= 0;
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

FileLock::~FileLock() { release(); }

FileLock::Outcome FileLock::take(const QString& path)
{
    release();
    error_.clear();
    path_ = path;
    bool missing = false;
    const int fd = openOrMake(path, made_, missing);
    if (fd < 0) {
        error_ = qt_error_string(errno);
        return missing ? Outcome::CannotMake : Outcome::Failed;
    }
    auto fail = [&](const QString& why) {
        error_ = why;
        ::close(fd);
        made_ = false;
        return Outcome::Failed;
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0) return fail(qt_error_string(errno));
    if (!S_ISREG(status.st_mode)) return fail(QStringLiteral("ce n'est pas un fichier ordinaire"));
    struct flock lock {};
    lock.l_type = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(offset);
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int error = errno;
        if (error != EAGAIN && error != EACCES) return fail(qt_error_string(error));
        ::close(fd);
        made_ = false;
        return Outcome::HeldByOther;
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
    // Without /proc, the name is all there is to go by.
    if (!descriptors) return stillNamed();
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

bool FileLock::stillNamed() const
{
    struct stat locked {};
    struct stat named {};
    return fd_ >= 0 && ::fstat(fd_, &locked) == 0 &&
           ::stat(QFile::encodeName(path_).constData(), &named) == 0 && sameFile(named, locked);
}

bool FileLock::onSmbShare() const
{
    struct statfs system {};
    if (fd_ < 0 || ::fstatfs(fd_, &system) != 0) return false;
    // The kernel's names for the file systems of its SMB client: smb2 and cifs.
    const auto type = std::uint32_t(system.f_type);
    return type == 0xFE534D42u || type == 0xFF534D42u;
}

}  // namespace platform
