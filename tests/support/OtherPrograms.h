#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QtEndian>
#include <functional>
#include <vector>

// What other programs do to a database file while the program runs: a backup put back in place
// (`cp`, the `sqlite3` shell's .restore), a write through SQLite, a synchronisation renaming another
// copy over it, a move away.

namespace otherprograms {

inline struct timespec lastWrite(const QString& path)
{
    struct stat s {};
    ::stat(QFile::encodeName(path).constData(), &s);
    return s.st_mtim;
}

// The system stamps writes with a clock that ticks coarsely: waits until a write made now would bear
// a later time than the file's last one, so that another program's write shows in its time as it
// would seconds later. False when the clock does not move.
inline bool waitPastLastWrite(const QString& path)
{
    const struct timespec last = lastWrite(path);
    const QString probe = path + ".clock";
    QDeadlineTimer deadline(5000);
    bool past = false;
    while (!past && !deadline.hasExpired()) {
        QFile file(probe);
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1) return false;
        file.close();
        const struct timespec now = lastWrite(probe);
        past = now.tv_sec > last.tv_sec || (now.tv_sec == last.tv_sec && now.tv_nsec > last.tv_nsec);
    }
    QFile::remove(probe);
    return past;
}

// Rewrites the file in place, as `cp` does: the same inode, every byte the source's.
inline bool copyInPlace(const QString& source, const QString& target)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = from.readAll();
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC);
    if (fd < 0) return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

// The header's change counter (and the number it is valid for), by which SQLite tells another
// connection's commit and keeps or drops its cached pages.
inline quint32 changeCounter(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray header = file.read(100);
    return header.size() == 100 ? qFromBigEndian<quint32>(header.constData() + 24) : 0;
}

inline QByteArray header(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
}

inline bool setChangeCounter(const QString& path, quint32 counter)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    char bytes[4];
    qToBigEndian(counter, bytes);
    return file.seek(24) && file.write(bytes, 4) == 4 && file.seek(92) && file.write(bytes, 4) == 4;
}

inline bool sqliteShell(const QString& path, const QString& command)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path, command});
    return shell.waitForFinished(10000) && shell.exitStatus() == QProcess::NormalExit &&
           shell.exitCode() == 0 && shell.readAllStandardError().isEmpty();
}

inline bool rename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Each way another program changes the database `path`, given a database of other content, `backup`
// (left in place unless renamed over).
struct Way {
    const char* what;
    std::function<bool(const QString& path, const QString& backup)> change;
    // Through SQLite, which waits for no transaction of another to end: it fails while one is open.
    bool throughSqlite = false;
};

inline const std::vector<Way>& ways()
{
    static const std::vector<Way> all = {
        {"a backup copied in place, with the same change counter",
         [](const QString& path, const QString& backup) {
             // SQLite then keeps the pages it cached from the file as it was: the header's counter, page
             // count and free list are the same (a backup of the same shape).
             return setChangeCounter(backup, changeCounter(path)) &&
                    header(backup).mid(24, 16) == header(path).mid(24, 16) && copyInPlace(backup, path);
         }},
        {"a backup copied in place, with another change counter",
         [](const QString& path, const QString& backup) {
             return changeCounter(backup) != changeCounter(path) && copyInPlace(backup, path);
         }},
        {"a backup restored by the sqlite3 shell",
         [](const QString& path, const QString& backup) {
             return sqliteShell(path, QStringLiteral(".restore '%1'").arg(backup));
         },
         true},
        {"a write by the sqlite3 shell",
         [](const QString& path, const QString&) {
             return sqliteShell(path,
                                QStringLiteral("create table Autre (x); insert into Autre values (1);"));
         },
         true},
        {"another copy renamed over it",
         [](const QString& path, const QString& backup) { return rename(backup, path); }},
        {"moved away", [](const QString& path, const QString&) { return rename(path, path + ".moved"); }},
    };
    return all;
}

}  // namespace otherprograms
