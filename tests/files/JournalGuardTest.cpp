#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "files/CrashJournal.h"
#include "files/Database.h"

// A crash's journal that appears beside the database while the program runs (a restore, a
// synchronisation bringing one back) is never played into it: SQLite would write its old pages back
// over saves already made. The file is refused as changed, and both files are left as they are.
namespace {

std::string dyingJournal;
sqlite3_syscall_ptr realUnlink = nullptr;

// SQLite removes the journal as the last step of a commit: killed there, it leaves a hot journal of
// the transaction, which rolls the file back to before it.
int dyingUnlink(const char* path)
{
    if (dyingJournal == path) ::raise(SIGKILL);
    return reinterpret_cast<int (*)(const char*)>(realUnlink)(path);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program killed at the end of a transaction on `path` that empties T: its journal stays, hot.
bool killedInATransaction(const QString& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        files::Database db;
        if (!db.connect(path)) ::_exit(2);
        dyingJournal = QFile::encodeName(QFileInfo(path).canonicalFilePath() + "-journal").toStdString();
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        realUnlink = vfs->xGetSystemCall(vfs, "unlink");
        vfs->xSetSystemCall(vfs, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&dyingUnlink));
        db.execute("delete from T");
        db.commit();
        ::_exit(3);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           QFile::exists(path + "-journal");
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
    ASSERT_TRUE(killedInATransaction(copy));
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
