#include "files/FileSystem.h"

#include <sys/vfs.h>

#include <QFile>
#include <cerrno>

namespace files {

namespace {

std::uint32_t typeOf(int fd)
{
    struct statfs system {};
    if (::fstatfs(fd, &system) != 0) return 0;
    return std::uint32_t(system.f_type);
}

constexpr std::uint32_t nfs = 0x6969u;
constexpr std::uint32_t smb2 = 0xFE534D42u;
constexpr std::uint32_t cifs = 0xFF534D42u;

FileSystem kindOf(int answered, std::uint32_t type)
{
    if (const auto& hook = fileSystemHook()) {
        if (answered != 0) type = 0;
        answered = hook(type);
    }
    if (answered != 0) return FileSystem::Unknown;
    switch (type) {
        case nfs:
        case smb2:
        case cifs:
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

}  // namespace

bool onNfs(int fd) { return typeOf(fd) == nfs; }

bool onSmb(int fd)
{
    const std::uint32_t type = typeOf(fd);
    return type == smb2 || type == cifs;
}

FileSystem fileSystemOf(int fd)
{
    struct statfs system {};
    const int answered = ::fstatfs(fd, &system) == 0 ? 0 : errno;
    return kindOf(answered, std::uint32_t(system.f_type));
}

FileSystem fileSystemOf(const QString& path)
{
    struct statfs system {};
    const int answered = ::statfs(QFile::encodeName(path).constData(), &system) == 0 ? 0 : errno;
    return kindOf(answered, std::uint32_t(system.f_type));
}

bool serverSilence(int error)
{
    switch (error) {
        case EIO:
        case EBADF:
        case EAGAIN:
        case ETIMEDOUT:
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

std::function<int(std::uint32_t& type)>& fileSystemHook()
{
    static std::function<int(std::uint32_t & type)> hook;
    return hook;
}

}  // namespace files
