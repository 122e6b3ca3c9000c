/*
 * Takes a file's stamp (device, inode, size, last write time) through an open descriptor or by
 * path, preferring statx forced to ask the file system anew and falling back to stat only where
 * statx is missing. A test hook, consulted before any system call, can make either look fail with
 * a chosen errno.
 */
#include "files/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QFile>
#include <cerrno>

namespace files {

namespace {

FileStamp fromStatx(const struct statx& s)
{
    // makedev joins statx's major and minor numbers so the device compares equal to st_dev from
    // fromStat.
    return {makedev(s.stx_dev_major, s.stx_dev_minor), s.stx_ino, int64_t(s.stx_size), s.stx_mtime.tv_sec,
            s.stx_mtime.tv_nsec};
}

FileStamp fromStat(const struct stat& s)
{
    return {s.st_dev, s.st_ino, int64_t(s.st_size), s.st_mtim.tv_sec, uint32_t(s.st_mtim.tv_nsec)};
}

constexpr unsigned int wanted = STATX_INO | STATX_SIZE | STATX_MTIME;

// The default argument reads the global hook at each call; the threaded overload passes its own
// copy instead.
bool forcedFailure(const std::function<int()>& hook = stampFailureHook())
{
    const int forced = hook ? hook() : 0;
    if (forced) errno = forced;
    return forced != 0;
}

}  // namespace

std::function<int()>& stampFailureHook()
{
    static std::function<int()> hook;
    return hook;
}

std::optional<FileStamp> stampOf(int fd) { return stampOf(fd, stampFailureHook()); }

std::optional<FileStamp> stampOf(int fd, const std::function<int()>& failure)
{
    if (forcedFailure(failure)) return std::nullopt;
    struct statx s {};
    // AT_EMPTY_PATH with an empty name looks at the descriptor itself, so no file is opened.
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, wanted, &s) == 0) return fromStatx(s);
    // A kernel or a sandbox without statx: the attributes as the system has them.
    struct stat old {};
    // Only ENOSYS falls back; any other statx error returns none with its errno kept.
    if (errno == ENOSYS && ::fstat(fd, &old) == 0) return fromStat(old);
    return std::nullopt;
}

std::optional<FileStamp> stampOf(const QString& path)
{
    if (forcedFailure()) return std::nullopt;
    const QByteArray name = QFile::encodeName(path);
    struct statx s {};
    if (::statx(AT_FDCWD, name.constData(), AT_STATX_FORCE_SYNC, wanted, &s) == 0) return fromStatx(s);
    struct stat old {};
    if (errno == ENOSYS && ::stat(name.constData(), &old) == 0) return fromStat(old);
    return std::nullopt;
}

}  // namespace files
