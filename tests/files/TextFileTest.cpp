/*
 * Checks two file helpers: reading a file's first line up to a line end or a character bound, and
 * replacing a file's contents. Under a full disk the replacement must report failure, keep the old
 * file and leave no stray file behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "files/FileReplacement.h"
#include "files/TextFile.h"
#include "support/FullDisk.h"
#include "support/QtPrinters.h"

TEST(TextFile, TheFirstLineIsReadUpToItsLineEndOrTheBound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    // Each case pairs the bytes written with the line expected at a bound of 8, so "0123456789" is
    // cut to "01234567", and a line end just after eight characters gives the same line.
    const std::pair<QByteArray, QString> cases[] = {
        {"abc\ndef", "abc"}, {"abc\r\ndef", "abc"},      {"abc\rdef", "abc"},        {"abc", "abc"}, {"", ""},
        {"\nabc", ""},       {"0123456789", "01234567"}, {"01234567\n", "01234567"}, {"é\n", "é"},
    };
    for (const auto& [content, line] : cases) {
        SCOPED_TRACE(content.toStdString());
        QFile f(path);
        // Truncate matters because cases reuse one path: without it the empty case, written after
        // "abc", would still read "abc".
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        EXPECT_EQ(files::TextFile::readFirstLine(path, 8), line);
    }
    // A missing file gives nullopt, while the empty file above gives an empty line.
    EXPECT_EQ(files::TextFile::readFirstLine(dir.filePath("none"), 8), std::nullopt);
}

TEST(TextFile, AWriteThatFailsOnAFullDiskKeepsTheOldFileAndSaysSo)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("old.txt");
    const QByteArray old(300, 'o');
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    const QString newName = dir.filePath("new.txt");
    // Small texts sit in the write buffer and fail only at the flush; a large one fails at
    // the write itself.
    for (qsizetype size : {200, 100000}) {
        SCOPED_TRACE(size);
        const QString text(size, QLatin1Char('n'));
        {
            // The full disk lasts only for this block, and both overwriting the existing file and
            // creating a new one must report not written.
            FullDisk full(100);
            ASSERT_TRUE(full.ok());
            EXPECT_FALSE(files::FileReplacement(existing).commit(text.toUtf8()).isWritten());
            EXPECT_FALSE(files::FileReplacement(newName).commit(text.toUtf8()).isWritten());
        }
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
        EXPECT_FALSE(QFile::exists(newName));
        // Only old.txt may remain, so neither failed commit may leave a temporary file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.txt"}) << "no temporary left";
    }
    // Once the full disk is gone, the same replacement succeeds, so the failures above came from
    // the disk.
    EXPECT_TRUE(files::FileReplacement(existing).commit("n").isWritten());
}
