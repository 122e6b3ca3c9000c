#pragma once

#include <QString>

namespace platform {

// An advisory lock (flock) on a file, taken through a descriptor of its own and held from take()
// until release() or the end of the object. It belongs to the file itself, by whatever name, link
// or mount the file is reached, and to that descriptor: on Linux a flock never meets the POSIX
// locks SQLite takes, and SQLite's own opens and closes of the file leave it held. The system lets
// it go when the process ends, however it ends, so a killed program leaves nothing stuck.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Outcome {
        Held,         // this object holds it now
        HeldByOther,  // another open of the file holds it, in this process or another
        Failed,       // the file is there but cannot be opened, or is no regular file: see error()
        CannotMake,   // no file is there and none can be made: see error()
    };
    // Opens the file, links followed, and takes the lock without waiting. A missing file is made
    // empty first, where the links lead (made() then says so).
    Outcome take(const QString& path);
    // Closing the descriptor would drop the POSIX locks this process holds on the file: release
    // only once nothing else here has it open.
    void release();
    bool held() const { return fd_ >= 0; }
    // take() made the file it holds.
    bool made() const { return made_; }
    // Whether another descriptor of this process is open on the file held (SQLite's, once it has
    // opened the file by its name): the name may have been given to another file meanwhile.
    bool openElsewhereHere() const;
    // Why the last take() failed, in the system's words.
    QString error() const { return error_; }

private:
    int fd_ = -1;
    bool made_ = false;
    QString path_;
    QString error_;
};

}  // namespace platform
