#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "files/Database.h"
#include "files/FileLock.h"
#include "files/LockWatch.h"
#include "files/SameFile.h"
#include "files/SqliteLocks.h"
#include "support/LockProbe.h"
#include "support/SqliteCloses.h"
#include "support/TestFiles.h"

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
    ~HookReset()
    {
        files::FileLock::failureHook() = nullptr;
        files::Database::globalFailureHook() = nullptr;
        files::FileLock::shareDeadline() = deadline;
    }
    const std::chrono::milliseconds deadline = files::FileLock::shareDeadline();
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
        {"the server forgot the handle", false, false, 0, 0, 0, Check::Forgotten, true, 0, EBADF},
        {"the client reconnecting", false, false, 0, 0, 0, Check::Unknown, true, 0, EAGAIN},
        {"another flush failure", false, false, 0, 0, 0, Check::Held, true, 0, EIO},
        // A client reconnecting to its server refuses with no holder in the way: nothing is known yet,
        // and the lock, let go to be asked again, is asked for at the next question.
        {"refused while the client reconnects", false, false, 0, EAGAIN, 0, Check::Unknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        ASSERT_NO_FATAL_FAILURE(write(path, QByteArray(10000, 'p'), 0600));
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
            EXPECT_EQ(db->fileState(), files::FileState::LockLost);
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

// Left alone, the watch asks by itself, again and again: a lock another copy took while the program
// waits for the user is found, and the next statement refused, with nothing asked by hand.
TEST(LockWatch, AsksByItselfOnItsTimer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    auto db = heldDatabase(path);
    ASSERT_TRUE(db);
    files::LockWatch watch([&] { return db.get(); }, 100);
    QList<Check> answers;
    files::FileLock other;
    std::optional<Outcome> taken;
    QEventLoop loop;
    QObject::connect(&watch, &files::LockWatch::answered, &loop, [&](Check answer) {
        answers << answer;
        if (answers.size() == 2 && !answers.contains(Check::Lost)) {
            // While the watch hands an answer out no question is under way, and none starts before the
            // loop runs again: the lock is taken from under it now.
            if (dropAtTheServer(db->lock())) taken = other.take(path);
        }
        if (answers.size() == 3 || answer == Check::Lost) loop.quit();
    });
    // A busy machine may be slow to run the watch's thread: a deadline well past its interval.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(answers.mid(0, 2), (QList<Check>{Check::Held, Check::Held}))
        << "the watch did not ask twice by itself";
    ASSERT_EQ(taken, Outcome::Held) << "the lock was not taken from under the watch";
    EXPECT_EQ(answers.value(2, Check::Unknown), Check::Lost) << "the lost lock was not found by the watch";
    EXPECT_TRUE(db->lock().lost());
    EXPECT_FALSE(db->scalar("select count(*) from T").isValid()) << "read after the loss";
    EXPECT_TRUE(db->failedOnMovedFile());
    EXPECT_EQ(db->fileState(), files::FileState::LockLost);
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

// A handle the server forgot, and the lock with it (an SMB server restarted, a connection cut): every
// descriptor of the file is opened again, the lock's first, between two transactions, by the watch or
// by the next statement. A free lock is held again and work goes on; one another copy took meanwhile
// is lost; a file written meanwhile is refused as changed. A file held whose name no longer leads to it
// (removed, or another put in its place), before the take-back or during it, is refused and kept: no
// file is made under the name, and no lock is taken on the file now there. Nothing is read or written
// of a file refused.
TEST(LockWatch, ALockWhoseHandleTheServerForgotIsTakenBack)
{
    enum class Meanwhile {
        Nothing,
        AnotherCopyTakesIt,
        AnotherProgramWrites,
        AnotherFileInItsPlace,
        Removed,
    };
    struct Case {
        const char* what;
        Meanwhile meanwhile;
        bool beforeTheTakeBack;  // else between the letting go and the new lock
        Check answer;
        files::FileState state;
    };
    using State = files::FileState;
    const Case cases[] = {
        {"nothing", Meanwhile::Nothing, false, Check::Held, State::Ours},
        {"another copy takes the lock", Meanwhile::AnotherCopyTakesIt, false, Check::Lost, State::LockLost},
        {"another program writes the file", Meanwhile::AnotherProgramWrites, false, Check::Held,
         State::Changed},
        {"another file put in its place", Meanwhile::AnotherFileInItsPlace, false, Check::Held,
         State::Changed},
        {"another file put in its place before", Meanwhile::AnotherFileInItsPlace, true, Check::Unknown,
         State::Changed},
        {"removed before", Meanwhile::Removed, true, Check::Unknown, State::Changed},
    };
    for (const bool watched : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(watched ? "seen by the watch, " : "seen by the next statement, ") +
                         c.what);
            QTemporaryDir dir;
            const QString path = dir.filePath("base.rsd");
            auto db = heldDatabase(path);
            ASSERT_TRUE(db);
            QByteArray held;
            {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                held = file.readAll();
            }
            files::LockWatch watch([&] { return db.get(); }, 3600000);
            const unsigned taking = db->lock().taking();
            QByteArray left;
            files::FileLock other;
            const HookReset reset;
            bool acted = false;
            auto act = [&] {
                acted = true;
                QFile file(path);
                switch (c.meanwhile) {
                    case Meanwhile::Nothing:
                        break;
                    case Meanwhile::AnotherCopyTakesIt:
                        EXPECT_EQ(other.take(path), Outcome::Held);
                        break;
                    case Meanwhile::AnotherProgramWrites:
                        EXPECT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Append));
                        file.write("x");
                        break;
                    case Meanwhile::AnotherFileInItsPlace: {
                        QFile copy(path + ".copy");
                        EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
                        copy.write("another program's file");
                        copy.close();
                        EXPECT_EQ(::rename(QFile::encodeName(copy.fileName()).constData(),
                                           QFile::encodeName(path).constData()),
                                  0);
                        break;
                    }
                    case Meanwhile::Removed:
                        EXPECT_TRUE(QFile::remove(path));
                        break;
                }
                file.close();
                QFile after(path);
                if (after.open(QIODevice::ReadOnly)) left = after.readAll();
            };
            if (c.beforeTheTakeBack) act();
            // The server forgets the handle; the rest happens between the letting go and the new lock.
            files::FileLock::failureHook() = [&](const char* call) {
                const std::string name = call;
                if (name == "flush") return acted && !c.beforeTheTakeBack ? 0 : EBADF;
                if (name == "lock" && !acted) act();
                return 0;
            };
            const bool refused = c.state != State::Ours;
            if (watched) {
                EXPECT_EQ(answerOf(watch), c.answer);
            } else {
                EXPECT_EQ(db->scalar("select count(*) from T").toInt(), refused ? 0 : 1)
                    << db->errorMessage().toStdString();
            }
            EXPECT_TRUE(acted) << "the lock was not taken again";
            files::FileLock::failureHook() = nullptr;
            EXPECT_EQ(db->fileState(), c.state);
            // Taken again, or let go for good, or the file held still held.
            const bool retaken = c.answer == Check::Held;
            EXPECT_EQ(db->lock().held(), c.answer != Check::Lost);
            EXPECT_EQ(db->lock().taking() != taking, retaken);
            const bool written = db->execute("insert into T (name) values ('b')") && db->commit();
            EXPECT_EQ(written, !refused) << db->errorMessage().toStdString();
            if (!refused) {
                EXPECT_EQ(db->scalar("select count(*) from T").toInt(), 2);
                EXPECT_EQ(other.take(path), Outcome::HeldByOther) << "the lock is not held again";
                watch.check();
                EXPECT_TRUE(watch.asking()) << "the watch stopped asking";
                db->close();
                continue;
            }
            EXPECT_TRUE(db->failedOnMovedFile());
            EXPECT_FALSE(db->scalar("select count(*) from T").isValid()) << "read after it was refused";
            EXPECT_FALSE(db->checkFile());
            const files::KeptCopy& kept = db->keptCopy();
            if (c.meanwhile == Meanwhile::Removed || c.meanwhile == Meanwhile::AnotherFileInItsPlace) {
                // The file held, with no name left, is kept; the one now there is nobody's to lock.
                ASSERT_FALSE(kept.path.isEmpty()) << kept.problem.toStdString();
                QFile copy(kept.path);
                ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
                EXPECT_EQ(copy.readAll(), held) << "the content held, byte for byte";
                if (c.meanwhile == Meanwhile::Removed) {
                    EXPECT_EQ(kept.path, path) << "written back under its name, no empty file made";
                } else {
                    EXPECT_NE(kept.path, path);
                    EXPECT_EQ(other.take(path), Outcome::Held) << "the file in its place is locked";
                }
                db->close();
                continue;
            }
            QFile after(path);
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            EXPECT_EQ(after.readAll(), left) << "written after it was refused";
            EXPECT_TRUE(kept.path.isEmpty());
            db->close();
        }
    }
}

// A take-back whose opening fails once (an input-output error while the share reconnects) leaves
// nothing closed for good: the next statement, or the watch's next round, opens the file again, and
// the watch goes on asking.
TEST(LockWatch, AnOpeningThatFailsAfterATakeBackIsTriedAgain)
{
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "opened again by the watch" : "opened again by the next statement");
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        files::LockWatch watch([&] { return db.get(); }, 3600000);
        const HookReset reset;
        int connects = 0;
        files::Database::globalFailureHook() = [&](const QString& operation) {
            return operation == "CONNECT" && ++connects == 1 ? SQLITE_IOERR : 0;
        };
        bool forgotten = true;
        files::FileLock::failureHook() = [&](const char* call) {
            return std::string(call) == "flush" && forgotten ? EBADF : 0;
        };
        EXPECT_EQ(db->scalar("select count(*) from T"), QVariant()) << "opened at once";
        forgotten = false;
        EXPECT_EQ(connects, 1);
        EXPECT_FALSE(db->isOpen());
        EXPECT_NE(db->errorMessage(), "La base de données n'est pas ouverte");
        EXPECT_EQ(db->fileState(), files::FileState::Ours);
        if (watched) {
            watch.check();
            EXPECT_TRUE(db->isOpen()) << db->errorMessage().toStdString();
            EXPECT_TRUE(watch.asking()) << "the watch stopped asking";
        }
        files::Database::globalFailureHook() = nullptr;
        EXPECT_EQ(db->scalar("select count(*) from T").toInt(), 1) << db->errorMessage().toStdString();
        EXPECT_TRUE(db->execute("insert into T (name) values ('b')") && db->commit())
            << db->errorMessage().toStdString();
        files::FileLock other;
        EXPECT_EQ(other.take(path), Outcome::HeldByOther);
        db->close();
    }
}

namespace {

// The first question, the watch's, held in its thread until let go; the looks asked after it are not held.
class HeldQuestion {
public:
    HeldQuestion()
    {
        files::FileLock::failureHook() = [this](const char* call) {
            if (std::string(call) != "probe") return 0;
            std::unique_lock<std::mutex> lock(mutex_);
            if (asked_) return 0;
            asked_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return let_; });
            return answer_;
        };
    }
    ~HeldQuestion()
    {
        letGo(0);
        files::FileLock::failureHook() = nullptr;
    }
    bool waitAsked()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return asked_; });
    }
    // The read's errno, EIO saying lost.
    void letGo(int answer)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (let_) return;
        answer_ = answer;
        let_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool asked_ = false;
    bool let_ = false;
    int answer_ = 0;
};

// Processes events until `done`, or ten seconds.
bool processUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return done();
}

}  // namespace

// A database closed while the watch's question is under way lets its lock go at once: a copy started
// right after it is not refused, whatever the question does afterwards.
TEST(LockWatch, AClosedDatabaseLetsItsLockGoWhileAQuestionIsUnderWay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    auto db = heldDatabase(path);
    ASSERT_TRUE(db);
    files::LockWatch watch([&] { return db.get(); }, 3600000);
    HeldQuestion question;
    watch.check();
    ASSERT_TRUE(question.waitAsked());
    db->close();
    files::FileLock next;
    EXPECT_EQ(next.take(path), Outcome::Held) << "the lock was still held";
    next.release();
    question.letGo(0);
    ASSERT_TRUE(processUntil([&] { return !watch.asking(); }));
    EXPECT_EQ(next.take(path), Outcome::Held) << "the question took the lock again";
}

// An answer is about the lock it was asked of: one that arrives once another database holds a lock at
// the very same address is not taken for it.
TEST(LockWatch, AnAnswerIsNeverTakenForAnotherDatabaseAtTheSameAddress)
{
    QTemporaryDir dir;
    std::optional<files::Database> slot;
    files::Database* current = nullptr;
    files::LockWatch watch([&] { return current; }, 3600000);
    slot.emplace();
    current = &*slot;
    ASSERT_EQ(slot->hold(dir.filePath("first.rsd")), Outcome::Held);
    ASSERT_TRUE(slot->create(dir.filePath("first.rsd")));
    HeldQuestion question;
    watch.check();
    ASSERT_TRUE(question.waitAsked());
    slot.reset();
    slot.emplace();
    ASSERT_EQ(&*slot, current) << "the new database is elsewhere: nothing to tell";
    const QString second = dir.filePath("second.rsd");
    ASSERT_EQ(slot->hold(second), Outcome::Held);
    ASSERT_TRUE(slot->create(second) && slot->execute("create table T (x)") && slot->commit());
    std::optional<Check> said;
    QObject::connect(&watch, &files::LockWatch::answered, [&](Check answer) { said = answer; });
    question.letGo(EIO);
    ASSERT_TRUE(processUntil([&] { return said.has_value(); }));
    EXPECT_EQ(*said, Check::Unknown);
    EXPECT_FALSE(slot->lock().lost());
    EXPECT_TRUE(slot->execute("insert into T values (1)") && slot->commit())
        << slot->errorMessage().toStdString();
}

// A handle forgotten while a transaction is open: the watch's answer waits for its end, and its
// commit, whose writes went where the server held no lock, is refused as a lost lock.
TEST(LockWatch, AHandleForgottenDuringATransaction)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    auto db = heldDatabase(path);
    ASSERT_TRUE(db);
    const unsigned taking = db->lock().taking();
    ASSERT_TRUE(db->execute("insert into T (name) values ('b')"));
    EXPECT_EQ(db->noteLockAnswer(Check::Forgotten, taking), Check::Unknown);
    EXPECT_EQ(db->lock().taking(), taking) << "taken back within a transaction";
    ASSERT_TRUE(db->commit()) << db->errorMessage().toStdString();
    EXPECT_EQ(db->noteLockAnswer(Check::Forgotten, taking - 1), Check::Unknown) << "an earlier lock's answer";
    EXPECT_EQ(db->noteLockAnswer(Check::Forgotten, taking), Check::Held);
    EXPECT_EQ(db->lock().taking(), taking + 1);
    EXPECT_EQ(db->scalar("select count(*) from T").toInt(), 2);

    ASSERT_TRUE(db->execute("insert into T (name) values ('c')"));
    {
        const HookReset reset;
        files::FileLock::failureHook() = [](const char* call) {
            return std::string(call) == "flush" ? EBADF : 0;
        };
        EXPECT_FALSE(db->commit());
    }
    EXPECT_TRUE(db->failedOnMovedFile());
    EXPECT_EQ(db->fileState(), files::FileState::LockLost);
    db->close();
    files::Database look;
    ASSERT_TRUE(look.connect(path));
    EXPECT_EQ(look.scalar("select count(*) from T").toInt(), 2);
}

// The question's thread may end well after its answer was taken (a busy machine): the descriptor it
// held must not stand in the way of the lock taken back.
TEST(LockWatch, AHandleForgottenIsTakenBackWhileTheQuestionsThreadLingers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    auto db = heldDatabase(path);
    ASSERT_TRUE(db);
    files::LockWatch watch([&] { return db.get(); }, 3600000);
    // The copy of the hook that the question's thread holds lingers at the thread's end.
    struct Lingers {
        std::thread::id main = std::this_thread::get_id();
        ~Lingers()
        {
            if (std::this_thread::get_id() != main)
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    };
    const HookReset reset;
    bool forgotten = true;
    files::FileLock::failureHook() = [&forgotten, lingers = Lingers()](const char* call) {
        return std::string(call) == "flush" && forgotten ? EBADF : 0;
    };
    const unsigned taking = db->lock().taking();
    std::optional<Check> answer;
    QEventLoop loop;
    QObject::connect(&watch, &files::LockWatch::answered, &loop, [&](Check said) {
        answer = said;
        forgotten = false;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    watch.check();
    loop.exec();
    EXPECT_EQ(answer, Check::Held);
    EXPECT_NE(db->lock().taking(), taking) << "not taken back";
    EXPECT_TRUE(db->execute("insert into T (name) values ('b')") && db->commit())
        << db->errorMessage().toStdString();
}

// A take-back that meets the server's own reconnection (Samba restarted again, or away a while, at the
// take-back's calls) asks again until the deadline: the lock is held again once the server answers, and
// said lost only when another holder is seen or the deadline passes. A call that does not come back
// holds up the window's thread no longer than the deadline, and the next statement tries again.
TEST(LockWatch, ATakeBackThatMeetsTheServersReconnectionTriesAgainUntilItsDeadline)
{
    enum class Then { Held, Lost, Unreadable };
    struct Case {
        const char* what;
        const char* call;  // the call that answers `error` `times` times (-1: always), or blocks
        int error;
        int times;
        bool anotherCopy;  // another copy takes the lock as the server forgets it
        Then then;
    };
    const Case cases[] = {
        {"the lock refused while reconnecting", "lock", EAGAIN, 3, false, Then::Held},
        {"the lock on a handle not yet known", "lock", EBADF, 3, false, Then::Held},
        {"the lock failing with an input-output error", "lock", EIO, 3, false, Then::Held},
        {"the lock with the connection down", "lock", ENOTCONN, 3, false, Then::Held},
        {"the lock with the server away", "lock", EHOSTDOWN, 3, false, Then::Held},
        {"another copy took it", "lock", 0, 0, true, Then::Lost},
        {"the server away past the deadline", "lock", EHOSTDOWN, -1, false, Then::Lost},
        {"the lock does not come back", "lock", 0, -1, false, Then::Lost},
        {"the opening does not come back", "open", 0, -1, false, Then::Unreadable},
        {"the name check does not come back", "name", 0, -1, false, Then::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        const unsigned taking = db->lock().taking();
        files::FileLock other;
        if (c.anotherCopy) {
            // The server forgot the program's lock, and another copy took it at the server.
            ASSERT_TRUE(dropAtTheServer(db->lock()));
            ASSERT_EQ(other.take(path), Outcome::Held);
        }
        const HookReset reset;
        constexpr int deadline = 3000;
        files::FileLock::shareDeadline() = std::chrono::milliseconds(deadline);
        // A call that does not come back is let go once the test is over with it; its thread outlives
        // the case.
        struct Gate {
            std::mutex mutex;
            std::condition_variable letGo;
            bool over = false;
        };
        const auto gate = std::make_shared<Gate>();
        std::atomic<bool> openedAgain{false};
        std::atomic<int> answered{0};
        files::FileLock::failureHook() = [&, gate](const char* call) {
            const std::string name = call;
            if (name == "open") openedAgain = true;
            if (name == "flush") return openedAgain ? 0 : EBADF;
            if (name != c.call || !openedAgain) return 0;
            if (c.error == 0 && c.times < 0) {
                std::unique_lock<std::mutex> held(gate->mutex);
                gate->letGo.wait_for(held, std::chrono::seconds(30), [&] { return gate->over; });
                return 0;
            }
            return c.times < 0 || answered++ < c.times ? c.error : 0;
        };
        QElapsedTimer took;
        took.start();
        const QVariant count = db->scalar("select count(*) from T");
        const qint64 elapsed = took.elapsed();
        {
            const std::lock_guard<std::mutex> held(gate->mutex);
            gate->over = true;
            gate->letGo.notify_all();
        }
        EXPECT_TRUE(openedAgain) << "not taken back";
        // The deadline, and room for a busy machine's threads: less than twice the deadline.
        EXPECT_LT(elapsed, deadline + 1500) << "the window's thread waited past the deadline";
        switch (c.then) {
            case Then::Held:
                EXPECT_EQ(count.toInt(), 1) << db->errorMessage().toStdString();
                EXPECT_EQ(db->fileState(), files::FileState::Ours);
                EXPECT_NE(db->lock().taking(), taking) << "not taken again";
                EXPECT_EQ(other.take(path), Outcome::HeldByOther) << "the lock is not held again";
                EXPECT_TRUE(db->execute("insert into T (name) values ('b')") && db->commit())
                    << db->errorMessage().toStdString();
                break;
            case Then::Lost:
                EXPECT_FALSE(count.isValid());
                EXPECT_EQ(db->fileState(), files::FileState::LockLost);
                EXPECT_FALSE(db->lock().held());
                break;
            case Then::Unreadable:
                // Nothing known: nothing lost, and the next statement tries again.
                EXPECT_FALSE(count.isValid());
                EXPECT_FALSE(files::isRefused(db->fileState()));
                files::FileLock::failureHook() = nullptr;
                EXPECT_EQ(db->scalar("select count(*) from T").toInt(), 1)
                    << db->errorMessage().toStdString();
                EXPECT_EQ(other.take(path), Outcome::HeldByOther) << "the lock is not held";
                break;
        }
        db->close();
    }
}

namespace {

// The calls of a row that answer late, each once, in whatever thread it is made: how many started and
// how many answered, so that none outlives its row.
struct LateCalls {
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::string> slow;
    std::set<std::string> met;
    int started = 0;
    int answered = 0;
    bool over = false;
    std::chrono::milliseconds after{0};

    // Answers `after` from now when `call` is slow and met for the first time, or once the row is over.
    void meet(const std::string& call)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!slow.count(call) || !met.insert(call).second) return;
        ++started;
        changed.wait_for(lock, after, [this] { return over; });
        ++answered;
        changed.notify_all();
    }
    // What is still under way answers now.
    bool allAnswered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        over = true;
        changed.notify_all();
        return changed.wait_for(lock, std::chrono::seconds(30), [this] { return answered == started; });
    }
};

// Waits, ten seconds at most, for the thread `tid` of this process to end: whatever it held was let go
// by then.
bool threadEnded(pid_t tid)
{
    const QByteArray task = "/proc/self/task/" + QByteArray::number(tid);
    QElapsedTimer waited;
    waited.start();
    while (::access(task.constData(), F_OK) == 0) {
        if (waited.elapsed() > 10000) return false;
        QThread::msleep(5);
    }
    return true;
}

// The descriptors of this process open on the file `file` was taken of.
int descriptorsOn(const struct stat& file)
{
    int open = 0;
    const QDir listing(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : listing.entryList(QDir::Files | QDir::System)) {
        struct stat status {};
        if (::stat(QFile::encodeName(listing.filePath(fd)).constData(), &status) == 0 &&
            files::sameFile(status, file))
            ++open;
    }
    return open;
}

}  // namespace

// The calls into the share on a take-back's road, from the statement's question whether the server forgot
// the lock's handle to the file opened again and the statement's own look at it, answer by one deadline in
// all: calls that each answer just before a deadline of their own would hold the window for several.
// What came late decides what follows: a lock asked again too late is lost; a file whose lock is held
// again, or was never let go, is opened at the next statement.
TEST(LockWatch, AWholeTakeBackHoldsTheWindowOneDeadlineAtMost)
{
    enum class Then {
        TriedAgain,   // nothing let go: asked again at the next statement
        OpenedAgain,  // the lock held again: the file opened at the next statement
        Lost,
    };
    struct Case {
        const char* what;
        std::set<std::string> slow;
        Then then;
    };
    const Case cases[] = {
        {"the flush, then the opening", {"flush", "open"}, Then::TriedAgain},
        {"the opening, then SQLite's close", {"open", "close"}, Then::TriedAgain},
        {"SQLite's close, then the old lock let go", {"close", "unlock"}, Then::Lost},
        {"the old lock let go, then the lock asked again", {"unlock", "lock"}, Then::Lost},
        {"the lock asked again, then the look at the file held", {"lock", "stamp"}, Then::OpenedAgain},
        {"the look at the file held, then its name", {"stamp", "name"}, Then::OpenedAgain},
        {"its name, then SQLite's opening", {"name", "CONNECT"}, Then::OpenedAgain},
        {"SQLite's opening, then the statement's look", {"CONNECT", "probe"}, Then::OpenedAgain},
    };
    constexpr int deadline = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        const unsigned taking = db->lock().taking();
        const HookReset reset;
        files::FileLock::shareDeadline() = std::chrono::milliseconds(deadline);
        // Each answers a second before the deadline, were that deadline its own: two of them hold the window
        // past the deadline unless they share it. The second leaves room for the calls after the first.
        const auto late = std::make_shared<LateCalls>();
        late->slow = c.slow;
        late->after = std::chrono::milliseconds(deadline - 1000);
        auto forgotten = std::make_shared<std::atomic<bool>>(true);
        files::FileLock::failureHook() = [late, forgotten](const char* call) {
            late->meet(call);
            return std::string(call) == "flush" && forgotten->exchange(false) ? EBADF : 0;
        };
        files::stampFailureHook() = [late] {
            late->meet("stamp");
            return 0;
        };
        files::Database::globalFailureHook() = [late](const QString& operation) {
            if (operation == "CONNECT") late->meet("CONNECT");
            return 0;
        };
        std::optional<SqliteCloses> closes;
        closes.emplace(path, [late] { late->meet("close"); });
        ASSERT_TRUE(closes->watching());
        QElapsedTimer took;
        took.start();
        const QVariant count = db->scalar("select count(*) from T");
        const qint64 elapsed = took.elapsed();
        ASSERT_TRUE(late->allAnswered());
        closes.reset();
        files::FileLock::failureHook() = nullptr;
        files::stampFailureHook() = nullptr;
        files::Database::globalFailureHook() = nullptr;
        EXPECT_EQ(late->met, c.slow) << "a slow call was not made";
        // The deadline, and room for a busy machine's threads: less than twice the deadline.
        EXPECT_LT(elapsed, deadline + 1500) << "the window was held past the road's deadline";
        EXPECT_FALSE(count.isValid());
        files::FileLock other;
        if (c.then == Then::Lost) {
            EXPECT_EQ(db->fileState(), files::FileState::LockLost);
            EXPECT_FALSE(db->lock().held());
            db->close();
            continue;
        }
        // Nothing lost: the next statement opens the file again, and work goes on.
        EXPECT_FALSE(files::isRefused(db->fileState())) << db->errorMessage().toStdString();
        EXPECT_EQ(db->scalar("select count(*) from T").toInt(), 1) << db->errorMessage().toStdString();
        EXPECT_TRUE(db->execute("insert into T (name) values ('b')") && db->commit())
            << db->errorMessage().toStdString();
        EXPECT_EQ(other.take(path), Outcome::HeldByOther) << "the lock is not held";
        EXPECT_EQ(db->lock().taking() != taking, c.then == Then::OpenedAgain);
        db->close();
    }
}

// A call into the share that answers after its deadline, once the program went on without it, lets go of
// what it held without closing any descriptor of the file: that close would drop every POSIX lock this
// process holds on the file, SQLite's of the transaction under way included. Whatever it held is closed
// once the program lets the file go.
TEST(LockWatch, ACallThatAnswersPastItsDeadlineNeverDropsTheLocksOnTheFile)
{
    enum class Late {
        Opening,   // the take-back's opening of the file: the take-back failed, the old descriptors stay
        Flush,     // the question whether the server forgot the handle: taken back later by the watch
        Question,  // the watch's question, through the old descriptor: taken back meanwhile
    };
    const struct {
        const char* what;
        Late late;
        const char* call;
    } cases[] = {
        {"the take-back's opening", Late::Opening, "open"},
        {"the statement's question whether the handle was forgotten", Late::Flush, "flush"},
        {"the watch's question", Late::Question, "probe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        struct stat file {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &file), 0);
        files::LockWatch watch([&] { return db.get(); }, 3600000);
        const HookReset reset;
        // Room for the rest of the road to answer in time on a busy machine.
        files::FileLock::shareDeadline() = std::chrono::milliseconds(3000);
        // The late call, held in its thread until let go.
        struct Gate {
            std::mutex mutex;
            std::condition_variable changed;
            bool held = false;
            bool let = false;
            pid_t thread = 0;
            int flushes = 0;
        };
        const auto gate = std::make_shared<Gate>();
        const std::string lateCall = c.call;
        const Late late = c.late;
        files::FileLock::failureHook() = [gate, lateCall, late](const char* call) {
            const std::string name = call;
            std::unique_lock<std::mutex> lock(gate->mutex);
            // The first flush says the handle was forgotten, the others that it is known.
            const int answer = name == "flush" && gate->flushes++ == 0 ? EBADF : 0;
            if (name != lateCall || gate->thread) return answer;
            gate->thread = ::gettid();
            gate->held = true;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&] { return gate->let; });
            // The watch's question, once let go, finds the handle known again.
            return late == Late::Question ? 0 : answer;
        };
        auto letGo = [gate] {
            const std::lock_guard<std::mutex> lock(gate->mutex);
            gate->let = true;
            gate->changed.notify_all();
        };
        std::optional<Check> answered;
        QObject::connect(&watch, &files::LockWatch::answered, [&](Check answer) { answered = answer; });
        if (late == Late::Question) {
            watch.check();
            std::unique_lock<std::mutex> lock(gate->mutex);
            ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->held; }));
        }
        // The statement's take-back: given up, or made while the watch's question is held.
        const QVariant count = db->scalar("select count(*) from T");
        EXPECT_EQ(count.isValid(), late == Late::Question) << db->errorMessage().toStdString();
        if (late == Late::Flush) {
            // The watch finds the handle forgotten: taken back while the flush is still under way.
            EXPECT_EQ(db->noteLockAnswer(Check::Forgotten, db->lock().taking()), Check::Held)
                << db->errorMessage().toStdString();
        }
        // A transaction under way: SQLite's locks on the file, seen from another process.
        ASSERT_TRUE(db->execute("insert into T (name) values ('b')")) << db->errorMessage().toStdString();
        ASSERT_TRUE(
            lockedByAnotherProcess(path, files::sqlitelocks::pendingByte, files::sqlitelocks::length));
        pid_t thread = 0;
        {
            const std::lock_guard<std::mutex> lock(gate->mutex);
            ASSERT_TRUE(gate->held) << "the call was not made";
            thread = gate->thread;
        }
        letGo();
        ASSERT_TRUE(threadEnded(thread));
        if (late == Late::Question) {
            ASSERT_TRUE(processUntil([&] { return answered.has_value(); }));
        }
        EXPECT_TRUE(lockedByAnotherProcess(path, files::sqlitelocks::pendingByte, files::sqlitelocks::length))
            << "SQLite's locks were dropped";
        files::FileLock other;
        EXPECT_EQ(other.take(path), Outcome::HeldByOther) << "the lock was dropped";
        EXPECT_TRUE(db->commit()) << db->errorMessage().toStdString();
        EXPECT_EQ(db->scalar("select count(*) from T").toInt(), 2);
        db->close();
        EXPECT_EQ(descriptorsOn(file), 0) << "a descriptor of the file is left open";
    }
}

// An SMB server asked about the file held, once it forgot the program's handles (a restart, a connection
// cut), answers ENOENT for a file removed since, and an NFSv3 server ESTALE: the file held is removed,
// kept at once by the watch's round, or at the next statement. Any other failure to look says nothing of
// where it is.
TEST(LockWatch, AFileHeldTheServerNoLongerKnowsIsKeptAsRemoved)
{
    for (const bool watched : {true, false}) {
        for (const int error : {ENOENT, ESTALE, EIO}) {
            SCOPED_TRACE(std::string(watched ? "seen by the watch, " : "seen by the next statement, ") +
                         std::strerror(error));
            QTemporaryDir dir;
            const QString path = dir.filePath("base.rsd");
            auto db = heldDatabase(path);
            ASSERT_TRUE(db);
            const QByteArray held = contentOf(path);
            files::LockWatch watch([&] { return db.get(); }, 3600000);
            ASSERT_TRUE(QFile::remove(path));
            // The look through the held descriptor fails as the server answers.
            files::whereaboutsFailureHook() = [error] { return error; };
            const bool removed = error != EIO;
            if (watched) {
                EXPECT_EQ(answerOf(watch), Check::Held);
            } else {
                EXPECT_FALSE(db->scalar("select count(*) from T").isValid());
            }
            files::whereaboutsFailureHook() = nullptr;
            const files::KeptCopy& kept = db->keptCopy();
            EXPECT_EQ(kept.where.kind == files::HeldFileWhereabouts::Kind::Removed, removed);
            if (removed) {
                EXPECT_EQ(db->fileState(), files::FileState::Changed);
                // Written back under its name, byte for byte.
                EXPECT_EQ(kept.path, path) << kept.problem.toStdString();
                EXPECT_EQ(contentOf(path), held);
            } else {
                EXPECT_TRUE(kept.path.isEmpty());
                EXPECT_FALSE(QFile::exists(path)) << "a file made under the name";
            }
            db->close();
        }
    }
}
