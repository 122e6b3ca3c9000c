/*
 * Tells from statfs's type number what kind of file system holds a file, and whether an errno from
 * a call on a file means a share's server went quiet. systemTypeOf and both fileSystemOf ask
 * statfs and pass its answer through answer(), where a test's hook may rewrite it. serverSilentAt
 * asks statfs again, of the path or the nearest existing folder above it, only when the errno
 * alone does not decide.
 */
#include "files/FileSystem.h"

#include <sys/vfs.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace files {

namespace {

constexpr std::uint32_t nfsType = 0x6969u;
constexpr std::uint32_t smb2Type = 0xFE534D42u;
constexpr std::uint32_t cifsType = 0xFF534D42u;

// The type the system gave, or 0 where it gave none (`answered`, its errno), as the tests' hook has it.
SystemType answer(int answered, std::uint32_t type)
{
    // A failed statfs leaves f_type meaningless, so the hook then sees 0, never that value.
    if (answered != 0) type = 0;
    // The hook's return replaces the errno: a hook that sets `type` to nfsType and returns 0 makes
    // even a failed statfs answer NFS.
    if (const auto& hook = fileSystemHook()) answered = hook(type);
    return {answered == 0 ? type : 0u};
}

}  // namespace

bool SystemType::nfs() const { return type == nfsType; }

bool SystemType::smb() const { return type == smb2Type || type == cifsType; }

SystemType systemTypeOf(int fd)
{
    struct statfs system {};
    const int answered = ::fstatfs(fd, &system) == 0 ? 0 : errno;
    return answer(answered, std::uint32_t(system.f_type));
}

FileSystem fileSystemOf(SystemType system)
{
    // 0 is kept for a question that failed or went unanswered, so it maps to Unknown rather than
    // Local.
    switch (system.type) {
        case 0:
            return FileSystem::Unknown;
        case nfsType:
        case smb2Type:
        case cifsType:
        case 0x517Bu:      // smb, the old client
        case 0x564Cu:      // ncp
        case 0x00C36400u:  // ceph
        case 0x5346414Fu:  // afs
        case 0x6B414653u:  // kafs
        case 0x73757245u:  // coda
        case 0x01021997u:  // 9p
        case 0x47504653u:  // gpfs
        case 0x0BD00BD0u:  // lustre
            return FileSystem::Share;
        default:
            return FileSystem::Local;
    }
}

FileSystem fileSystemOf(const QString& path)
{
    struct statfs system {};
    const int answered = ::statfs(QFile::encodeName(path).constData(), &system) == 0 ? 0 : errno;
    return fileSystemOf(answer(answered, std::uint32_t(system.f_type)));
}

namespace {

// Answers that only a network gives: no disk answers them.
bool networkOnly(int error)
{
    switch (error) {
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENETDOWN:
        case ENETUNREACH:
        case ENETRESET:
        case ENOTCONN:
        case ECONNRESET:
        case ECONNABORTED:
        case ECONNREFUSED:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool serverSilence(int error)
{
    switch (error) {
        case EIO:
        case EBADF:
        case EAGAIN:
        case ETIMEDOUT:
            return true;
        default:
            return networkOnly(error);
    }
}

bool serverSilentAt(const QString& path, int error)
{
    // An answer only a network gives decides alone, with no statfs asked.
    if (networkOnly(error)) return true;
    if (!serverSilence(error)) return false;
    QString at = QFileInfo(path).absoluteFilePath();
    for (;;) {
        struct statfs system {};
        int answered = ::statfs(QFile::encodeName(at).constData(), &system) == 0 ? 0 : errno;
        std::uint32_t type = answered ? 0u : std::uint32_t(system.f_type);
        if (const auto& hook = fileSystemHook()) answered = hook(type);
        // For /a/b/c.db with c.db gone, statfs is asked of /a/b, then /a, then /; the root is its
        // own path, which ends the walk with false.
        if (answered == ENOENT || answered == ENOTDIR) {
            const QString above = QFileInfo(at).path();
            if (above == at) return false;
            at = above;
            continue;
        }
        // A statfs that fails itself counts as the server's silence only with an answer a network
        // gives.
        if (answered) return networkOnly(answered);
        return fileSystemOf(SystemType{type}) == FileSystem::Share;
    }
}

std::function<int(std::uint32_t& type)>& fileSystemHook()
{
    static std::function<int(std::uint32_t & type)> hook;
    return hook;
}

}  // namespace files
