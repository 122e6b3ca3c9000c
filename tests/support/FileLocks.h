#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QFile>
#include <QString>
#include <QStringList>

namespace filelocks {

// Whether /proc/locks could be read whole, once: its entries on `file` ("major:minor:inode") in
// `entries`, each without its ordinal.
inline bool readOnce(const QString& file, QStringList& entries)
{
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    entries.clear();
    for (const QByteArray& line : table.readAll().split('\n')) {
        QStringList fields = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (!fields.contains(file)) continue;
        fields.removeFirst();
        entries << fields.join(QLatin1Char(' '));
    }
    return true;
}

}  // namespace filelocks

// The locks on the file at `path` in /proc/locks, found by its device and inode whoever holds them
// (a POSIX lock shows its process, a flock too, an open file description's lock -1), each entry
// without the ordinal the kernel numbers them with, listed once, in order; a mark when the file
// cannot be looked at. The kernel hands the table out a page per read, each page under its own lock,
// and finds where the next page starts by counting entries: a lock taken or dropped elsewhere
// between two reads shifts the rest, and an entry shows twice or not at all, in read after read
// while the others' locks come and go. So the table is read whole several times and what any read
// lists on the file is kept, each entry once: the file's own locks do not change meanwhile.
inline QStringList locksOn(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {QStringLiteral("<no file>")};
    // The kernel writes the device as "%02x:%02x", the inode in decimal.
    const QString file = QStringLiteral("%1:%2:%3")
                             .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(st.st_ino);
    QStringList listed;
    for (int read = 0; read < 8; ++read) {
        QStringList entries;
        if (!filelocks::readOnce(file, entries)) return {QStringLiteral("<no /proc/locks>")};
        for (const QString& entry : entries) {
            if (!listed.contains(entry)) listed << entry;
        }
    }
    listed.sort();
    return listed;
}
