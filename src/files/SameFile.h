#pragma once

#include <sys/stat.h>

namespace files {

// Two looks at files see one file when the system gives both its device and inode, whatever names
// or links led to them.
inline bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace files
