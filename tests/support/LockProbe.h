#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>

// Whether another process holds a lock on some byte of the range now (by default the whole file:
// SQLite's own locks, or the one the program holds on it), asked from a child process: a process
// never finds its own POSIX locks in its way, and a descriptor of this one closed on the file would
// drop those SQLite holds here.
inline bool lockedByAnotherProcess(const QString& path, off_t start = 0, off_t length = 0)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = start;
        // A length of 0 goes on to the last byte there can be.
        probe.l_len = length;
        const bool locked = fd >= 0 && ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        ::_exit(locked ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
