#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <string>

#include "files/Database.h"
#include "files/KeptCopy.h"
#include "files/LockWatch.h"

// A database file removed, or replaced by a rename, while the program holds it: the program alone holds
// its content, which it keeps in a file the moment it finds it (at the watch's round, with no action of
// the user), at every end of the connection, never more open than the file was, and so that a crash
// while it writes leaves no copy or a whole one.
namespace {

std::unique_ptr<files::Database> heldDatabase(const QString& path)
{
    auto db = std::make_unique<files::Database>();
    if (db->hold(path) != files::FileLock::Outcome::Held || !db->create(path) ||
        !db->execute("create table T (id integer primary key, name text)") ||
        !db->execute("insert into T (name) values ('dupont'), ('durand')") || !db->commit())
        return nullptr;
    return db;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool processUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// The user's mask for a test's length.
class Mask {
public:
    explicit Mask(mode_t mask) : before_(::umask(mask)) {}
    ~Mask() { ::umask(before_); }

private:
    mode_t before_;
};

}  // namespace

// With no statement at all: the watch's round finds the file held with no name left, keeps it there,
// and refuses the file. Where its folder is gone, the copy goes to the folder kept for that.
TEST(KeptCopy, AFileRemovedIsKeptAtTheWatchsRoundWithNoOperation)
{
    for (const bool folderGone : {false, true}) {
        SCOPED_TRACE(folderGone ? "its folder removed with it" : "removed");
        QTemporaryDir dir;
        const QString documents = dir.filePath("Documents");
        const QString preferences = dir.filePath("config");
        ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(preferences));
        const QString path = documents + "/base.rsd";
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        db->keepIn({preferences});
        const QByteArray held = contentOf(path);
        // A real timer, at a short interval: the program is left alone.
        files::LockWatch watch([&] { return db.get(); }, 50);
        if (folderGone) {
            ASSERT_TRUE(QDir(documents).removeRecursively());
        } else {
            ASSERT_TRUE(QFile::remove(path));
        }
        const QString expected = folderGone ? preferences + "/base.rsd" : path;
        ASSERT_TRUE(processUntil([&] { return !db->keptCopy().path.isEmpty(); }, 10000))
            << db->keptCopy().problem.toStdString();
        EXPECT_EQ(db->keptCopy().path, expected);
        EXPECT_EQ(db->keptCopy().elsewhere, folderGone);
        EXPECT_EQ(contentOf(expected), held) << "the content held, byte for byte";
        EXPECT_EQ(db->fileState(), files::FileState::Changed);
        EXPECT_FALSE(db->scalar("select count(*) from T").isValid()) << "read after it was refused";
        EXPECT_TRUE(db->failedOnMovedFile());
        db->close();
        EXPECT_EQ(contentOf(expected), held) << "kept once";
        files::Database again;
        ASSERT_TRUE(again.connect(expected));
        EXPECT_EQ(again.scalar("select count(*) from T").toInt(), 2);
    }
}

// The copy is never more open than the file held, whatever the user's mask: its mode to the bit.
TEST(KeptCopy, ACopyIsNeverMoreOpenThanTheFileHeld)
{
    for (const mode_t mode : {0600, 0640, 0644, 0660}) {
        SCOPED_TRACE(std::to_string(mode));
        const Mask mask(0022);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_TRUE(QFile::remove(path));
        db->close();
        ASSERT_EQ(db->keptCopy().path, path) << db->keptCopy().problem.toStdString();
        EXPECT_EQ(modeOf(path), mode);
    }
}

// Killed while it writes the copy (a crash, a power cut), the program leaves either no file or the
// whole copy under its name: never part of one, never one the user cannot see.
TEST(KeptCopy, AKillWhileTheCopyIsWrittenLeavesNoCopyOrAWholeOne)
{
    for (const char* moment : {"written", "named"}) {
        SCOPED_TRACE(std::string("killed once ") + moment);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        const pid_t child = ::fork();
        if (child == 0) {
            auto db = heldDatabase(path);
            if (!db || !QFile::remove(path)) ::_exit(2);
            files::newFileHook() = [moment](const char* now) {
                if (std::string(now) == moment) ::raise(SIGKILL);
            };
            db->close();
            ::_exit(3);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "ended with " << WEXITSTATUS(status);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (std::string(moment) == "written") {
            EXPECT_TRUE(left.isEmpty()) << left.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(left, QStringList{"base.rsd"});
        files::Database again;
        ASSERT_TRUE(again.connect(path));
        EXPECT_EQ(again.scalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(again.scalar("select count(*) from T").toInt(), 2);
    }
}
