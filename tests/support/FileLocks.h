#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QFile>
#include <QString>
#include <QStringList>

// The entries of /proc/locks on the file at `path`, found by its device and inode whoever holds
// them (a POSIX lock shows its process, a flock too, an open file description's lock -1), each
// without the ordinal that the kernel numbers them with; a mark when the file cannot be looked at.
inline QStringList locksOn(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {QStringLiteral("<no file>")};
    // The kernel writes the device as "%02x:%02x", the inode in decimal.
    const QString file = QStringLiteral("%1:%2:%3")
                             .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(st.st_ino);
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) return {QStringLiteral("<no /proc/locks>")};
    QStringList entries;
    for (const QByteArray& line : table.readAll().split('\n')) {
        QStringList fields = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (!fields.contains(file)) continue;
        fields.removeFirst();
        entries << fields.join(QLatin1Char(' '));
    }
    return entries;
}
