#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>

// Another program's lock on a file, held by a process of its own from the constructor to the end of
// the object: `length` 0 goes to the last byte there can be (a whole-file lock, as backup tools and
// NFS's emulated flock take). The child calls only what is safe between fork and exit.
class OtherProgramLock {
public:
    OtherProgramLock(const QString& path, short type, off_t start = 0, off_t length = 0)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2];
        if (::pipe(ready) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            const int fd = ::open(name.constData(), type == F_RDLCK ? O_RDONLY : O_RDWR);
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            lock.l_start = start;
            lock.l_len = length;
            const char held = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            if (::write(ready[1], &held, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char held = 'n';
        held_ = child_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
    }
    ~OtherProgramLock() { release(); }
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    bool held() const { return held_; }
    // Ends the other program, which lets the lock go.
    void release()
    {
        if (child_ <= 0) return;
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
        held_ = false;
    }

private:
    pid_t child_ = -1;
    bool held_ = false;
};

// Another program working on a database with SQLite: a process of its own that runs `sql` on the
// file and keeps its connection, and SQLite's locks, until the end of the object. SQLite is first
// used in the child, which shares no connection with this process.
class OtherSqliteProgram {
public:
    OtherSqliteProgram(const QString& path, const QByteArray& sql)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2];
        if (::pipe(ready) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            sqlite3* db = nullptr;
            const char done =
                sqlite3_open(name.constData(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
                    ? 'y'
                    : 'n';
            if (::write(ready[1], &done, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char done = 'n';
        ok_ = child_ > 0 && ::read(ready[0], &done, 1) == 1 && done == 'y';
        ::close(ready[0]);
    }
    ~OtherSqliteProgram() { end(); }
    OtherSqliteProgram(const OtherSqliteProgram&) = delete;
    OtherSqliteProgram& operator=(const OtherSqliteProgram&) = delete;

    bool ok() const { return ok_; }
    // Killed: its connection goes with it, as a program ends.
    void end()
    {
        if (child_ <= 0) return;
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    bool ok_ = false;
};
