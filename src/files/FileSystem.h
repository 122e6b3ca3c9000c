#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace files {

// What file system holds the file open at `fd`, as the system says of it (never by its name): asked
// once, when the file is opened, and kept; a share's server that stops answering answers no question
// about its file system either.
struct SystemType {
    std::uint32_t type = 0;  // statfs's; 0 when the system could not tell
    // The kernel's NFS client.
    bool nfs() const;
    // Its SMB client (smb2 and cifs).
    bool smb() const;
};
SystemType systemTypeOf(int fd);

// The kind of file system that holds a file, as the system says of it (statfs's type). Asked once, where
// the file is opened: a share's server that stops answering answers no question about its file system
// either.
enum class FileSystem {
    Unknown,  // the system could not tell
    Local,
    Share,  // a network file system whose server answers every read and write (NFS, SMB, Ceph, AFS...)
};
FileSystem fileSystemOf(SystemType system);
FileSystem fileSystemOf(const QString& path);

// Whether the system's answer to a call on a file of a share means that the share's server did not
// answer: a cut, a restart, a handle it forgot, the client still reconnecting.
bool serverSilence(int error);
// Whether `error`, the system's answer to a call on `path`, says that the server of the share that
// holds it did not answer: an answer only a network gives (the host down, the connection refused), or
// one a disk may give too (an input-output error, a time out) where statfs says that a share holds the
// path, or fails itself with an answer only a network gives. A path that is not there is judged by
// the nearest folder above it that is.
bool serverSilentAt(const QString& path, int error);

// Tests make the system's answer to systemTypeOf() and fileSystemOf() here: it gets the type the
// system gave (0 when it gave none), may change it, and a non-zero errno makes the question fail
// with it.
std::function<int(std::uint32_t& type)>& fileSystemHook();

}  // namespace files
