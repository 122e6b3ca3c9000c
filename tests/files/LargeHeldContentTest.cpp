#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "files/HeldFile.h"

// A database of 2 GiB or more removed under the program is read whole before it is kept. The file is
// SQLite's small database grown past 2 GiB by a hole, so nothing of that size is written to disk;
// SQLite's header still counts only its own pages, which its integrity check reads. The read holds
// the content once in memory, a little over 2 GiB: seconds on a quiet machine, up to a minute on a
// busy one, most of it the kernel filling the pages.
TEST(LargeHeldContent, ADatabaseOf2GiBOrMoreIsReadWholeToItsLastBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath("base.rsd"));
    sqlite3* made = nullptr;
    ASSERT_EQ(sqlite3_open(path.constData(), &made), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(made, "create table T (x); insert into T values ('premier');", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(made);

    const qint64 size = (qint64(1) << 31) + 8;
    const QByteArray last = "derniers";
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const bool grown =
        ::ftruncate(fd, off_t(size)) == 0 &&
        ::pwrite(fd, last.constData(), size_t(last.size()), off_t(size - last.size())) == last.size();
    ::close(fd);
    ASSERT_TRUE(grown);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "select count(*) from T", nullptr, nullptr, nullptr), SQLITE_OK);

    // SQLite's connection is the road that read it in one call of an int's length; the other road's
    // loop already took any size, and both hand the bytes to the same check.
    QString problem;
    const std::optional<QByteArray> content = files::heldDatabaseContent(db, problem);
    ASSERT_TRUE(content) << problem.toStdString();
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_EQ(content->size(), size);
    EXPECT_TRUE(content->startsWith("SQLite format 3"));
    EXPECT_EQ(content->right(last.size()), last);
    sqlite3_close(db);
}
