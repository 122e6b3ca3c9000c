/*
 * Hooks the close system call of SQLite's default VFS, so a test can act at the moment a
 * descriptor of one file is closed. The constructor keeps the file's stat and the callback in
 * function-local statics shared by every instance. It then saves the VFS's current close and puts
 * watch in its place. The destructor resets close to the VFS's default.
 */
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>

#include <QFile>
#include <QString>
#include <functional>

#include "files/SameFile.h"

// While it lives, `onClose` runs each time SQLite is about to close a descriptor of the file at
// `path` (by whatever name SQLite opened it), in that very moment.
class SqliteCloses {
public:
    SqliteCloses(const QString& path, std::function<void()> onClose)
    {
        struct stat status {};
        // When the path cannot be stat'ed, nothing is installed and vfs_ stays null, which
        // watching() reports.
        if (::stat(QFile::encodeName(path).constData(), &status) != 0) return;
        file() = status;
        watcher() = std::move(onClose);
        vfs_ = sqlite3_vfs_find(nullptr);
        real() = vfs_->xGetSystemCall(vfs_, "close");
        vfs_->xSetSystemCall(vfs_, "close", reinterpret_cast<sqlite3_syscall_ptr>(&watch));
    }
    ~SqliteCloses()
    {
        if (vfs_) vfs_->xSetSystemCall(vfs_, "close", nullptr);
        watcher() = nullptr;
    }
    SqliteCloses(const SqliteCloses&) = delete;
    SqliteCloses& operator=(const SqliteCloses&) = delete;

    bool watching() const { return vfs_ != nullptr; }

private:
    static struct stat& file()
    {
        static struct stat status {
        };
        return status;
    }
    static std::function<void()>& watcher()
    {
        static std::function<void()> onClose;
        return onClose;
    }
    static sqlite3_syscall_ptr& real()
    {
        static sqlite3_syscall_ptr call = nullptr;
        return call;
    }
    static int watch(int fd)
    {
        struct stat status {};
        // Files are matched by sameFile on the stat results rather than by name, so any name for
        // the file matches. The saved close runs afterwards whether or not the callback ran.
        if (watcher() && ::fstat(fd, &status) == 0 && files::sameFile(status, file())) watcher()();
        return reinterpret_cast<int (*)(int)>(real())(fd);
    }

    sqlite3_vfs* vfs_ = nullptr;
};
