#pragma once

#include <sqlite3.h>

// While it lives, every database file SQLite opens refuses the exclusive lock each write ends with,
// as an SMB share refuses to turn a shared lock into an exclusive one: SQLITE_BUSY, with no other
// program holding any lock. It stands in for SQLite's default files (its default VFS), which do
// everything else themselves.
class RefusedExclusiveLock {
public:
    RefusedExclusiveLock()
    {
        real() = sqlite3_vfs_find(nullptr);
        if (!real()) return;
        vfs_ = *real();
        vfs_.zName = "refused-exclusive";
        vfs_.pNext = nullptr;
        vfs_.xOpen = &open;
        ok_ = sqlite3_vfs_register(&vfs_, 1) == SQLITE_OK;
    }
    ~RefusedExclusiveLock()
    {
        if (!ok_) return;
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real(), 1);
    }
    RefusedExclusiveLock(const RefusedExclusiveLock&) = delete;
    RefusedExclusiveLock& operator=(const RefusedExclusiveLock&) = delete;

    bool ok() const { return ok_; }

private:
    static sqlite3_vfs*& real()
    {
        static sqlite3_vfs* vfs = nullptr;
        return vfs;
    }
    static const sqlite3_io_methods*& realMethods()
    {
        static const sqlite3_io_methods* methods = nullptr;
        return methods;
    }
    static sqlite3_io_methods& refusing()
    {
        static sqlite3_io_methods methods{};
        return methods;
    }
    static int lock(sqlite3_file* file, int level)
    {
        if (level == SQLITE_LOCK_EXCLUSIVE) return SQLITE_BUSY;
        return realMethods()->xLock(file, level);
    }
    // The file is SQLite's own, opened by its own VFS; only its lock method is ours.
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        const int rc = real()->xOpen(real(), name, file, flags, outFlags);
        if (rc == SQLITE_OK && file->pMethods && (flags & SQLITE_OPEN_MAIN_DB)) {
            realMethods() = file->pMethods;
            refusing() = *file->pMethods;
            refusing().xLock = &lock;
            file->pMethods = &refusing();
        }
        return rc;
    }

    sqlite3_vfs vfs_{};
    bool ok_ = false;
};
