#pragma once

namespace files {

// What file system holds the file open at `fd`, as the system says of it (never by its name): the
// kernel's NFS client, and its SMB client (smb2 and cifs). False when the system cannot tell.
bool onNfs(int fd);
bool onSmb(int fd);

}  // namespace files
