#pragma once

#include <QString>

namespace platform {

// An advisory lock (flock) on a file of its own, held from take() until release() or the end of
// the object. The system lets it go when the process ends, however it ends, so a killed program
// leaves nothing stuck; the file itself stays where it is: only the lock says whether another
// program holds it, never the file's presence.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Outcome {
        Held,         // this object holds it now
        HeldByOther,  // another open of the file holds it, in this process or another
        Failed,       // the file cannot be made or opened, or is no regular file: see error()
    };
    // Makes the file when missing and takes the lock without waiting.
    Outcome take(const QString& path);
    void release();
    bool held() const { return fd_ >= 0; }
    // Why the last take() failed, in the system's words.
    QString error() const { return error_; }

private:
    int fd_ = -1;
    QString error_;
};

}  // namespace platform
