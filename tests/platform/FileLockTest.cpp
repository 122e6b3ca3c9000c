#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "platform/FileLock.h"

using Outcome = platform::FileLock::Outcome;

TEST(FileLock, OneHolderAtATimeAndOnlyTheLockDecidesNotTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.verrou");
    // Left by an earlier run that ended well: it stops nobody.
    {
        QFile left(path);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    platform::FileLock first;
    platform::FileLock second;
    EXPECT_EQ(first.take(path), Outcome::Held);
    EXPECT_TRUE(first.held());
    // Another open of the file, even in this process, finds it held.
    EXPECT_EQ(second.take(path), Outcome::HeldByOther);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_TRUE(QFile::exists(path)) << "removing it would let two holders lock two files";
    EXPECT_EQ(second.take(path), Outcome::Held);

    // Made when missing.
    platform::FileLock made;
    EXPECT_EQ(made.take(dir.filePath("new.verrou")), Outcome::Held);
    EXPECT_TRUE(QFileInfo(dir.filePath("new.verrou")).isFile());
}

// A program that the holder starts (a browser for a link) must not keep the lock once the holder
// lets it go or ends.
TEST(FileLock, AProgramStartedByTheHolderDoesNotKeepIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.verrou");
    platform::FileLock holder;
    ASSERT_EQ(holder.take(path), Outcome::Held);
    QProcess started;
    started.start("sleep", {"30"});
    ASSERT_TRUE(started.waitForStarted());
    holder.release();

    platform::FileLock next;
    EXPECT_EQ(next.take(path), Outcome::Held);
    started.kill();
    started.waitForFinished();
}

TEST(FileLock, WhatCannotBeLockedFailsWithItsReasonAndWaitsForNothing)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"a folder", [](const QString& path) { QDir().mkpath(path); }},
        // A pipe would block an ordinary open until someone writes to it.
        {"a pipe", [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); }},
        // No file is made where the link leads.
        {"a link", [&](const QString& path) { QFile::link(dir.filePath("elsewhere"), path); }},
        {"in a missing folder", [](const QString&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            dir.filePath(c.name == std::string("in a missing folder") ? "missing/x.verrou" : "x.verrou");
        c.make(path);
        platform::FileLock lock;
        EXPECT_EQ(lock.take(path), Outcome::Failed);
        EXPECT_FALSE(lock.held());
        EXPECT_FALSE(lock.error().isEmpty());
        EXPECT_FALSE(QFile::exists(dir.filePath("elsewhere")));
        QFile::remove(path);
        QDir(path).removeRecursively();
    }
}
