#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace files {

// What tells that a file was written, by anyone: its size and the time of its last write, with the
// file it was taken of. The change time is left out: a synchronisation tool that only sets an
// extended attribute moves it, and changes no content.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    uint32_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// Taken through a descriptor already open, or by name, never through one opened for it: on a share
// the close of another descriptor drops the locks held on the file. A network file system is asked
// anew rather than for what it cached. None when the system cannot tell, with errno saying why.
std::optional<FileStamp> stampOf(int fd);
std::optional<FileStamp> stampOf(const QString& path);

// Tests make the system's answer here: a non-zero errno makes the look fail with it (a share's
// hiccup), before it is made.
std::function<int()>& stampFailureHook();
// stampOf(fd) in another thread, with that hook as it was when the look was asked for.
std::optional<FileStamp> stampOf(int fd, const std::function<int()>& failure);

}  // namespace files
