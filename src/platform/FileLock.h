#pragma once

#include <QString>

namespace platform {

// A lock on a file itself, by whatever name, link or mount the file is reached, held from take()
// until release() or the end of the object; the system lets it go when the process ends, however it
// ends, so a killed program leaves nothing stuck.
//
// It is a byte-range lock of the open file (fcntl's open-file-description lock) on one byte far
// beyond any content: byte-range locks are what NFS and SMB shares pass to their server, so a copy
// on another machine meets it too; it meets none of SQLite's own locks, and no read or write of the
// file, which SMB would refuse in a locked range; and no close of another descriptor of the file
// drops it. Closing its own descriptor would drop the POSIX locks SQLite holds on the file in this
// process: release it only once SQLite has closed the file.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Outcome {
        Held,         // this object holds it now
        HeldByOther,  // another open of the file holds it, in this process or another
        Failed,       // the file is there but cannot be opened or locked, or is no regular file
        CannotMake,   // no file is there and none can be made: see error()
    };
    // Opens the file, links followed, and takes the lock without waiting. A missing file is made
    // empty first, where the links lead (made() then says so). A file this process may not write is
    // opened for reading, and shares its lock with other readers only.
    Outcome take(const QString& path);
    void release();
    bool held() const { return fd_ >= 0; }
    // take() made the file it holds.
    bool made() const { return made_; }
    // Whether another descriptor of this process is open on the file held (SQLite's, once it has
    // opened the file by its name): the name may have been given to another file meanwhile.
    bool openElsewhereHere() const;
    // Whether the name it was taken by still leads to the file held: false once the file has been
    // replaced, moved or removed.
    bool stillNamed() const;
    // Whether the file held lies on an SMB share, as the system names the file system that holds it.
    bool onSmbShare() const;
    // Why the last take() failed, in the system's words.
    QString error() const { return error_; }

    // Where the lock lies: past the largest file SQLite can make, and away from its lock bytes.
    static constexpr long long offset = 1LL << 62;

private:
    int fd_ = -1;
    bool made_ = false;
    QString path_;
    QString error_;
};

}  // namespace platform
