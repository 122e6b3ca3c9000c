#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>

// Another program, a process of its own from the constructor to the end of the object: `work` runs in
// it once, and what it took (a lock, a connection) stays held until the process is killed, as a
// program that ends lets it go. The child calls only what is safe between fork and exit.
class OtherProcess {
public:
    template <typename Work>
    explicit OtherProcess(Work work)
    {
        int ready[2];
        if (::pipe(ready) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            const char done = work() ? 'y' : 'n';
            if (::write(ready[1], &done, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char done = 'n';
        ok_ = child_ > 0 && ::read(ready[0], &done, 1) == 1 && done == 'y';
        ::close(ready[0]);
    }
    ~OtherProcess() { end(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // Whether `work` succeeded.
    bool ok() const { return ok_; }
    // Killed: what it held goes with it.
    void end()
    {
        if (child_ <= 0) return;
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
        ok_ = false;
    }

private:
    pid_t child_ = -1;
    bool ok_ = false;
};

// Another program's lock on a file: `length` 0 goes to the last byte there can be (a whole-file
// lock, as backup tools and NFS's emulated flock take).
class OtherProgramLock {
public:
    OtherProgramLock(const QString& path, short type, off_t start = 0, off_t length = 0)
        : process_([name = QFile::encodeName(path), type, start, length] {
              const int fd = ::open(name.constData(), type == F_RDLCK ? O_RDONLY : O_RDWR);
              struct flock lock {};
              lock.l_type = type;
              lock.l_whence = SEEK_SET;
              lock.l_start = start;
              lock.l_len = length;
              return fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0;
          })
    {
    }

    bool held() const { return process_.ok(); }
    // Ends the other program, which lets the lock go.
    void release() { process_.end(); }

private:
    OtherProcess process_;
};

// Another program working on a database with SQLite: it runs `sql` on the file and keeps its
// connection, and SQLite's locks, until the end of the object. SQLite is first used in the child,
// which shares no connection with this process.
class OtherSqliteProgram {
public:
    OtherSqliteProgram(const QString& path, const QByteArray& sql)
        : process_([name = QFile::encodeName(path), sql] {
              sqlite3* db = nullptr;
              return sqlite3_open(name.constData(), &db) == SQLITE_OK &&
                     sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
          })
    {
    }

    bool ok() const { return process_.ok(); }
    // Killed: its connection goes with it, as a program ends.
    void end() { process_.end(); }

private:
    OtherProcess process_;
};
