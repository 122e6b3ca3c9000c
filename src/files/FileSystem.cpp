#include "files/FileSystem.h"

#include <sys/vfs.h>

#include <cstdint>

namespace files {

namespace {

std::uint32_t typeOf(int fd)
{
    struct statfs system {};
    if (::fstatfs(fd, &system) != 0) return 0;
    return std::uint32_t(system.f_type);
}

}  // namespace

bool onNfs(int fd) { return typeOf(fd) == 0x6969u; }

bool onSmb(int fd)
{
    const std::uint32_t type = typeOf(fd);
    return type == 0xFE534D42u || type == 0xFF534D42u;
}

}  // namespace files
