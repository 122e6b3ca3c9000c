#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Files whose content makes another type than their names: Qt reads such a file to settle its
// type, where the name alone leaves it open (no extension, or one that names no type).
struct MisleadingFile {
    const char* name;
    QByteArray content;
};

inline const MisleadingFile kMisleadingFiles[] = {
    {"TavelorProDB.rsd", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0')},
    {"photo.dat", QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)},
    {"LISEZMOI", QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")},
};

// Writes them into the folder; a database already there is left as it is.
inline void writeMisleadingFiles(const QString& folder)
{
    for (const MisleadingFile& file : kMisleadingFiles) {
        const QString path = QDir(folder).filePath(QString::fromUtf8(file.name));
        if (QFile::exists(path)) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(file.content), file.content.size());
    }
}
