#pragma once

#include <sys/syscall.h>

#include <QByteArray>
#include <QFile>
#include <QString>

// What the system shows of a running program started by a test.

// The whole content of a file; empty when it cannot be read.
inline QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether the process's main thread sleeps in its event loop, waiting for the user: it is blocked
// in poll, as its status of system calls says.
inline bool sleepsInPoll(qint64 pid)
{
    const QByteArray call = fileContent(QStringLiteral("/proc/%1/syscall").arg(pid)).split(' ').value(0);
    bool number = false;
    const long id = call.toLong(&number);
    if (!number) return false;
#ifdef SYS_poll
    if (id == SYS_poll) return true;
#endif
    return id == SYS_ppoll;
}
