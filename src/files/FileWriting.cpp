/*
 * Helpers for writing a whole file in place of another: a descriptor owner that closes on
 * destruction, a full positional write, the reading and giving of extended attributes, and a
 * rename that never overwrites. Attribute lists and values go through readSized, which sizes the
 * buffer with a first call before the real read.
 */
#include "files/FileWriting.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace files {

namespace {

const char* const accessList = "system.posix_acl_access";

// Asks the size first, then reads; again if the value grew in between.
template <typename Read>
std::optional<QByteArray> readSized(Read read)
{
    // A value that grows between the size query and the read fails with ERANGE and is asked again;
    // five such races give up.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return std::nullopt;
        QByteArray bytes(size, Qt::Uninitialized);
        const ssize_t got = read(bytes.data(), size_t(bytes.size()));
        if (got >= 0) return bytes.left(got);
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

Descriptor::~Descriptor()
{
    if (fd_ >= 0) ::close(fd_);
}

Descriptor::Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    // The swap hands this object's old descriptor to `other`, which closes it when it goes.
    std::swap(fd_, other.fd_);
    return *this;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    off_t offset = 0;
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(left), offset);
        if (written < 0 && errno == EINTR) continue;
        // pwrite returning 0 sets no errno; ENOSPC gives the caller one to report.
        if (written == 0) errno = ENOSPC;
        if (written <= 0) return false;
        data += written;
        left -= written;
        // Writing 10 bytes with a first pwrite of 6 leaves 4 to write at offset 6.
        offset += written;
    }
    return true;
}

std::optional<QList<Attribute>> keptAttributes(int fd)
{
    const auto names = readSized([fd](char* list, size_t size) { return ::flistxattr(fd, list, size); });
    // A file system without attributes has none to keep.
    if (!names) return errno == ENOTSUP ? std::optional<QList<Attribute>>(QList<Attribute>{}) : std::nullopt;
    QList<Attribute> kept;
    // The list ends with a null byte, so its last piece is empty and skipped by the name test.
    for (const QByteArray& name : names->split('\0')) {
        if (name != accessList && !name.startsWith("user.")) continue;
        const auto value = readSized(
            [&](char* bytes, size_t size) { return ::fgetxattr(fd, name.constData(), bytes, size); });
        // ENODATA means the attribute was removed after the list was read; it is skipped.
        if (value)
            kept.append({name, *value});
        else if (errno != ENODATA)
            return std::nullopt;
    }
    return kept;
}

bool giveAttributes(int fd, const QList<Attribute>& attributes)
{
    bool withAccessList = false;
    for (const Attribute& a : attributes) {
        if (::fsetxattr(fd, a.name.constData(), a.value.constData(), size_t(a.value.size()), 0) != 0)
            return false;
        withAccessList = withAccessList || a.name == accessList;
    }
    // An inherited default access list is removed unless one was given; ENODATA (none there) and
    // ENOTSUP (no attributes) count as success.
    return withAccessList || ::fremovexattr(fd, accessList) == 0 || errno == ENODATA || errno == ENOTSUP;
}

bool renameNoReplace(int folder, const char* from, const char* to)
{
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return true;
    // Only these errors, from a file system or kernel without RENAME_NOREPLACE, fall back to
    // linkat, which fails with EEXIST as the rename would.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    if (::linkat(folder, from, folder, to, 0) != 0) return false;
    ::unlinkat(folder, from, 0);
    return true;
}

}  // namespace files
