#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace files {

// What file system holds the file open at `fd`, as the system says of it (never by its name): the
// kernel's NFS client, and its SMB client (smb2 and cifs). False when the system cannot tell.
bool onNfs(int fd);
bool onSmb(int fd);

// The kind of file system that holds a file, as the system says of it (statfs's type). Asked once, where
// the file is opened: a share's server that stops answering answers no question about its file system
// either.
enum class FileSystem {
    Unknown,  // the system could not tell
    Local,
    Share,  // a network file system whose server answers every read and write (NFS, SMB, Ceph, AFS...)
};
FileSystem fileSystemOf(int fd);
FileSystem fileSystemOf(const QString& path);

// Whether the system's answer to a call on a file of a share means that the share's server did not
// answer: a cut, a restart, a handle it forgot, the client still reconnecting.
bool serverSilence(int error);

// Tests make the system's answer to fileSystemOf() here: it gets the type the system gave (0 when it
// gave none), may change it, and a non-zero errno makes the question fail with it.
std::function<int(std::uint32_t& type)>& fileSystemHook();

}  // namespace files
