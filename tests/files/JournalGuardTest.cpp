#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "files/CrashJournal.h"
#include "files/Database.h"
#include "support/HotJournal.h"

// A crash's journal that appears beside the database while the program runs (a restore, a
// synchronisation bringing one back) is never played into it: SQLite would write its old pages back
// over saves already made. The file is refused as changed, and both files are left as they are.
namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(JournalGuard, AJournalThatAppearsWhileTheFileIsHeldIsNeverPlayed)
{
    QTemporaryDir dir;
    const QString path = QFileInfo(dir.filePath("base.rsd")).absoluteFilePath();
    files::Database db;
    ASSERT_EQ(db.hold(path), files::FileLock::Outcome::Held);
    ASSERT_TRUE(db.create(path) && db.execute("create table T (id integer primary key, name text)") &&
                db.execute("insert into T (name) values ('dupont'), ('durand')") && db.commit());
    // A copy of the file as it is now, and the journal of a transaction cut short on it.
    const QString copy = dir.filePath("copie.rsd");
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_TRUE(hotjournal::killedInATransaction(copy, "delete from T"));
    // Two saves of the program's.
    for (const char* name : {"leroy", "martin"})
        ASSERT_TRUE(db.execute("insert into T (name) values (?)", {QString(name)}) && db.commit());
    const QByteArray saved = contentOf(path);
    // The journal brought back beside the file: played, it would take both saves back.
    ASSERT_TRUE(QFile::copy(copy + "-journal", path + "-journal"));
    const QByteArray journal = contentOf(path + "-journal");
    ASSERT_EQ(files::CrashJournal::look(db.lock(), path).verdict, files::CrashJournal::Verdict::OtherFile);

    EXPECT_FALSE(db.scalar("select count(*) from T").isValid()) << "read through the journal";
    EXPECT_TRUE(db.failedOnMovedFile()) << db.errorMessage().toStdString();
    EXPECT_EQ(db.fileState(), files::FileState::Changed);
    EXPECT_FALSE(db.execute("insert into T (name) values ('moreau')"));
    db.close();
    EXPECT_EQ(contentOf(path), saved) << "the file was written";
    EXPECT_EQ(contentOf(path + "-journal"), journal) << "the journal was played or changed";
}
