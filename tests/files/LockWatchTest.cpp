#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "app/MovedDatabase.h"
#include "files/Database.h"
#include "files/FileLock.h"
#include "files/LockWatch.h"

// A share's server that lets the program's lock go (a restart, a connection cut and made again, a
// lock manager's failover) tells nothing: the program asks for its lock again every few seconds,
// takes it back when no one took it, and holds it lost when another copy did.
namespace {

using Check = files::FileLock::Check;
using Outcome = files::FileLock::Outcome;

// The server forgetting the lock: the byte let go at the file, while the program still counts it
// held.
bool dropAtTheServer(const files::FileLock& lock)
{
    struct flock none {};
    none.l_type = F_UNLCK;
    none.l_whence = SEEK_SET;
    none.l_start = off_t(files::FileLock::offset);
    none.l_len = 1;
    return ::fcntl(lock.descriptor(), F_OFD_SETLK, &none) == 0;
}

std::optional<Check> answerOf(files::LockWatch& watch)
{
    std::optional<Check> answer;
    QEventLoop loop;
    QObject::connect(&watch, &files::LockWatch::answered, &loop, [&](Check said) {
        answer = said;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    watch.check();
    if (watch.asking()) loop.exec();
    return answer;
}

std::unique_ptr<files::Database> heldDatabase(const QString& path)
{
    auto db = std::make_unique<files::Database>();
    if (db->hold(path) != Outcome::Held || !db->create(path) ||
        !db->execute("create table T (id integer primary key, name text)") ||
        !db->execute("insert into T (name) values ('a')") || !db->commit())
        return nullptr;
    return db;
}

struct HookReset {
    ~HookReset() { files::FileLock::failureHook() = nullptr; }
};

}  // namespace

// What the server answers, asked again through the lock's own descriptor; the descriptor is left as
// it was found (no direct reads left on it).
TEST(LockConfirm, TheServersAnswerDecides)
{
    struct Case {
        const char* what;
        bool dropped;       // the server let the lock go
        bool anotherTakes;  // and another copy took it meanwhile
        int firstRelock;    // the errno of the first asking again, forced
        int allRelocks;     // the errno of every asking again, forced
        int read;           // the errno of the read, forced
        Check answer;
        bool heldAfter;  // another copy is refused afterwards
        int unlock = 0;  // the errno of the letting go before asking again, forced
        int flush = 0;   // the errno of the flush through the lock's descriptor, forced
    };
    const Case cases[] = {
        {"still held", false, false, 0, 0, 0, Check::Held, true},
        {"let go, free", true, false, 0, 0, 0, Check::Held, true},
        {"let go, another copy took it", true, true, 0, 0, 0, Check::Lost, false},
        // SMB refuses a second lock on a range the same open holds.
        {"still held, asked again refused", false, false, EACCES, 0, 0, Check::Held, true},
        {"the server does not answer", false, false, 0, ETIMEDOUT, 0, Check::Unknown, true},
        {"reads failed for it (NFSv4 after its lease)", false, false, 0, 0, EIO, Check::Lost, true},
        // SMB fails the letting go of what its server no longer holds.
        {"let go, another copy took it, the letting go refused", true, true, 0, 0, 0, Check::Lost, false,
         EIO},
        {"another read failure", false, false, 0, 0, EINVAL, Check::Held, true},
        // An SMB server that restarted, or whose connection was cut, knows the handle no more, and the
        // client goes on granting the lock from its cache: asking again would say held.
        {"the server forgot the handle", false, false, 0, 0, 0, Check::Lost, true, 0, EBADF},
        {"another flush failure", false, false, 0, 0, 0, Check::Held, true, 0, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(10000, 'p'));
        }
        files::FileLock lock;
        ASSERT_EQ(lock.take(path), Outcome::Held);
        const int flags = ::fcntl(lock.descriptor(), F_GETFL);
        if (c.dropped) {
            ASSERT_TRUE(dropAtTheServer(lock));
        }
        files::FileLock other;
        if (c.anotherTakes) {
            ASSERT_EQ(other.take(path), Outcome::Held);
        }
        const HookReset reset;
        int relocks = 0;
        files::FileLock::failureHook() = [&](const char* call) {
            const std::string name = call;
            if (name == "probe") return c.read;
            if (name == "unlock") return c.unlock;
            if (name == "flush") return c.flush;
            if (name != "relock") return 0;
            return ++relocks == 1 && c.firstRelock ? c.firstRelock : c.allRelocks;
        };
        EXPECT_EQ(lock.confirm(), c.answer);
        files::FileLock::failureHook() = nullptr;
        EXPECT_EQ(lock.lost(), c.answer == Check::Lost);
        EXPECT_EQ(lock.stillHeld(), c.answer != Check::Lost);
        EXPECT_EQ(::fcntl(lock.descriptor(), F_GETFL), flags);
        if (!c.anotherTakes) {
            EXPECT_EQ(other.take(path), c.heldAfter ? Outcome::HeldByOther : Outcome::Held);
        }
        EXPECT_EQ(QFile(path).size(), 10000);
    }
}

// The watch's answer reaches the database: a lock another copy took refuses the next statement, said
// as lost, and nothing is written or read; one the server let go is taken back, and work goes on.
TEST(LockWatch, ALockTakenByAnotherCopyStopsTheDatabaseAndAFreeOneIsTakenBack)
{
    for (const bool anotherTakes : {true, false}) {
        SCOPED_TRACE(anotherTakes ? "another copy took it" : "free");
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        files::LockWatch watch([&] { return db.get(); }, 3600000);
        ASSERT_TRUE(dropAtTheServer(db->lock()));
        files::FileLock other;
        if (anotherTakes) {
            ASSERT_EQ(other.take(path), Outcome::Held);
        }
        EXPECT_EQ(answerOf(watch), anotherTakes ? Check::Lost : Check::Held);
        EXPECT_EQ(db->lock().lost(), anotherTakes);
        const bool written = db->execute("insert into T (name) values ('b')") && db->commit();
        EXPECT_EQ(written, !anotherTakes) << db->errorMessage().toStdString();
        if (anotherTakes) {
            EXPECT_TRUE(db->failedOnMovedFile());
            EXPECT_TRUE(lostDatabaseMessage(*db, QString()).contains("a perdu le verrou"))
                << lostDatabaseMessage(*db, QString()).toStdString();
            EXPECT_FALSE(db->scalar("select count(*) from T").isValid()) << "nothing more is read";
            // No more questions once lost.
            watch.check();
            EXPECT_FALSE(watch.asking());
        } else {
            EXPECT_EQ(other.take(path), Outcome::HeldByOther);
        }
        db->close();
        other.release();
        files::Database look;
        ASSERT_TRUE(look.connect(path));
        EXPECT_EQ(look.scalar("select count(*) from T").toInt(), anotherTakes ? 1 : 2);
    }
}

// The watch asks nothing while a transaction is open, nor of a closed database; an answer about a
// lock let go and taken again since is not taken for the new one.
TEST(LockWatch, AsksOnlyBetweenTransactionsAndAboutTheLockHeld)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    auto db = heldDatabase(path);
    ASSERT_TRUE(db);
    files::LockWatch watch([&] { return db.get(); }, 3600000);
    ASSERT_TRUE(db->execute("insert into T (name) values ('b')"));
    watch.check();
    EXPECT_FALSE(watch.asking()) << "asked while a transaction is open";
    ASSERT_TRUE(db->commit());

    const unsigned before = db->lock().taking();
    db->noteLockAnswer(Check::Lost, before - 1);
    EXPECT_FALSE(db->lock().lost()) << "an answer about an earlier lock";
    db->close();
    watch.check();
    EXPECT_FALSE(watch.asking()) << "asked of a closed database";
}

// A handle the SMB server forgot, and its lock with it (a restart, a connection cut): the watch says
// the lock lost, and so does the next statement's look when it comes first; nothing more is read or
// written.
TEST(LockWatch, AHandleTheServerForgotIsSaidLost)
{
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "seen by the watch" : "seen by the next statement");
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        QByteArray before;
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            before = file.readAll();
        }
        files::LockWatch watch([&] { return db.get(); }, 3600000);
        const HookReset reset;
        files::FileLock::failureHook() = [](const char* call) {
            return std::string(call) == "flush" ? EBADF : 0;
        };
        if (watched) {
            EXPECT_EQ(answerOf(watch), Check::Lost);
        }
        EXPECT_FALSE(db->execute("insert into T (name) values ('b')") && db->commit());
        files::FileLock::failureHook() = nullptr;
        EXPECT_TRUE(db->failedOnMovedFile());
        EXPECT_TRUE(lostDatabaseMessage(*db, QString()).contains("a perdu le verrou"))
            << lostDatabaseMessage(*db, QString()).toStdString();
        EXPECT_FALSE(db->scalar("select count(*) from T").isValid()) << "read after the loss";
        db->close();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << "written after the loss";
    }
}
