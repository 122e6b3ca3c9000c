#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "files/FailedWrite.h"
#include "files/FileLock.h"
#include "files/FileSystem.h"
#include "files/SqliteLocks.h"
#include "support/AsTheUser.h"
#include "support/HardLink.h"
#include "support/LockProbe.h"
#include "support/OtherProgramLock.h"
#include "support/TestFiles.h"

using Outcome = files::FileLock::Outcome;

namespace {

// An 8-byte file made by the test in a folder of its own that other users may enter.
bool fileOthersMayReach(const QString& path)
{
    QFile file(path);
    return QFile::setPermissions(QFileInfo(path).path(), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ExeOwner | QFile::ReadOther |
                                                             QFile::ExeOther) &&
           file.open(QIODevice::WriteOnly) && file.write("patients") == 8;
}

}  // namespace

TEST(FileLock, OneHolderAtATimeByWhateverNameAndOnlyTheLockDecides)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    // Left by an earlier run that ended well: it stops nobody.
    {
        QFile left(path);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("patients");
    }
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.rsd")));
    ASSERT_TRUE(QDir(dir.path()).mkpath("other"));
    ASSERT_TRUE(hardLink(path, dir.filePath("other/base.rsd")));
    files::FileLock first;
    EXPECT_EQ(first.take(path), Outcome::Held);
    EXPECT_TRUE(first.held());
    EXPECT_FALSE(first.made());
    // Another open of the file, even in this process and by another name, finds it held.
    for (const QString name : {"base.rsd", "link.rsd", "other/base.rsd"}) {
        files::FileLock second;
        EXPECT_EQ(second.take(dir.filePath(name)), Outcome::HeldByOther) << name.toStdString();
        EXPECT_FALSE(second.held());
    }
    first.release();
    files::FileLock second;
    EXPECT_EQ(second.take(dir.filePath("other/base.rsd")), Outcome::Held);
    second.release();
    EXPECT_EQ(QFile(path).size(), 8) << "the file is left as it was";

    // Made empty when missing, where a link leads as SQLite makes it.
    ASSERT_TRUE(QFile::link(dir.filePath("new.rsd"), dir.filePath("to-new.rsd")));
    files::FileLock made;
    EXPECT_EQ(made.take(dir.filePath("to-new.rsd")), Outcome::Held);
    EXPECT_TRUE(made.made());
    EXPECT_TRUE(QFileInfo(dir.filePath("new.rsd")).isFile());
    EXPECT_EQ(QFileInfo(dir.filePath("new.rsd")).size(), 0);
    files::FileLock again;
    EXPECT_EQ(again.take(dir.filePath("new.rsd")), Outcome::HeldByOther);
}

// A program that the holder starts (a browser for a link) must not keep the lock once the holder
// lets it go or ends.
TEST(FileLock, AProgramStartedByTheHolderDoesNotKeepIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    files::FileLock holder;
    ASSERT_EQ(holder.take(path), Outcome::Held);
    QProcess started;
    started.start("sleep", {"30"});
    ASSERT_TRUE(started.waitForStarted());
    holder.release();

    files::FileLock next;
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
        Outcome outcome;
    } cases[] = {
        {"a folder", [](const QString& path) { QDir().mkpath(path); }, Outcome::Failed},
        // A pipe would block an ordinary open until someone writes to it.
        {"a pipe", [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
         Outcome::Failed},
        {"in a missing folder", [](const QString&) {}, Outcome::CannotMake},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            dir.filePath(c.name == std::string("in a missing folder") ? "missing/x.rsd" : "x.rsd");
        c.make(path);
        files::FileLock lock;
        EXPECT_EQ(lock.take(path), c.outcome);
        EXPECT_FALSE(lock.held());
        EXPECT_FALSE(lock.made());
        EXPECT_FALSE(lock.error().isEmpty());
        QFile::remove(path);
        QDir(path).removeRecursively();
    }
}

TEST(FileLock, AFileItsUserCannotReadFailsWithItsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    ASSERT_TRUE(fileOthersMayReach(path));
    ASSERT_TRUE(AsTheUser::give(path));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    files::FileLock lock;
    {
        AsTheUser user;
        ASSERT_TRUE(user.ok());
        EXPECT_EQ(lock.take(path), Outcome::Failed);
    }
    EXPECT_EQ(lock.error(), files::systemCause(EACCES));
    EXPECT_EQ(QFile(path).size(), 8);
}

// What SQLite opens by the name after the lock is taken is the file held only when it is the
// same file, not one of the same name.
TEST(FileLock, AnotherOpenOfTheFileHeldIsToldFromAFileOfTheSameName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    files::FileLock lock;
    ASSERT_EQ(lock.take(path), Outcome::Held);
    EXPECT_FALSE(lock.openElsewhereHere());
    {
        QFile same(dir.filePath("base.rsd"));
        ASSERT_TRUE(same.open(QIODevice::ReadOnly));
        EXPECT_TRUE(lock.openElsewhereHere());
    }
    EXPECT_FALSE(lock.openElsewhereHere());
    {
        QFile other(dir.filePath("other.rsd"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::rename(QFile::encodeName(dir.filePath("other.rsd")).constData(),
                       QFile::encodeName(path).constData()),
              0);
    QFile swapped(path);
    ASSERT_TRUE(swapped.open(QIODevice::ReadOnly));
    EXPECT_FALSE(lock.openElsewhereHere());
}

// The name the lock was taken by leads to the file held only until the file is replaced, moved or
// removed.
TEST(FileLock, TheNameLeadsToTheFileHeldUntilItIsReplacedMovedOrRemoved)
{
    const struct {
        const char* what;
        std::function<bool(const QString& path)> change;
    } changes[] = {
        {"replaced",
         [](const QString& path) {
             QFile other(path + ".new");
             return other.open(QIODevice::WriteOnly) &&
                    ::rename(QFile::encodeName(other.fileName()).constData(),
                             QFile::encodeName(path).constData()) == 0;
         }},
        {"moved", [](const QString& path) { return QFile::rename(path, path + ".moved"); }},
        {"removed", [](const QString& path) { return QFile::remove(path); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        files::FileLock lock;
        ASSERT_EQ(lock.take(path), Outcome::Held);
        EXPECT_TRUE(lock.stillNamed());
        ASSERT_TRUE(c.change(path));
        EXPECT_FALSE(lock.stillNamed());
    }
}

// SQLite locks bytes of the file for its transactions, in this process and in others: the lock meets
// none of them, and no descriptor of the file closed here lets it go.
TEST(FileLock, ItMeetsNoneOfSQLitesLocksAndOutlivesOtherDescriptorsOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    files::FileLock lock;
    ASSERT_EQ(lock.take(path), Outcome::Held);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 0);
    // The strongest lock SQLite takes, in this process, beside the lock.
    EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE; create table T (x); COMMIT", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    // Another process finds the file locked, and SQLite's bytes free (from the lock byte page on).
    EXPECT_TRUE(lockedByAnotherProcess(path));
    EXPECT_FALSE(lockedByAnotherProcess(path, files::sqlitelocks::pendingByte, 65536))
        << "SQLite's bytes are locked";

    for (int i = 0; i < 2; ++i) {
        QFile other(path);
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    }
    files::FileLock second;
    EXPECT_EQ(second.take(path), Outcome::HeldByOther) << "a close of another descriptor let it go";
}

// A file the user may read but not write is locked all the same, for reading: copies that can only
// read it share it (each refuses such a file anyway), one that could write it is kept out.
TEST(FileLock, AFileTheUserMayNotWriteIsHeldForReadingAndKeepsAWriterOut)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    ASSERT_TRUE(fileOthersMayReach(path));
    ASSERT_TRUE(AsTheUser::give(path));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    files::FileLock reading;
    files::FileLock alsoReading;
    {
        AsTheUser user;
        ASSERT_TRUE(user.ok());
        EXPECT_EQ(reading.take(path), Outcome::Held);
        EXPECT_EQ(alsoReading.take(path), Outcome::Held);
    }
    // Then a copy that may write it: its owner once the file may be written, or root.
    ASSERT_TRUE(QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    files::FileLock writer;
    EXPECT_EQ(writer.take(path), Outcome::HeldByOther);
    reading.release();
    alsoReading.release();
    EXPECT_EQ(writer.take(path), Outcome::Held);
    EXPECT_EQ(QFile(path).size(), 8);
}

// Who is in the way is asked of the system: a copy of the program holds the one byte, anything else
// (a whole-file lock, another program's range over it) is another program.
TEST(FileLock, WhoHoldsItIsToldByTheRangeTheSystemShows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const long long offset = files::FileLock::offset;
    const struct {
        const char* holder;
        short type;
        off_t start;
        off_t length;
        Outcome outcome;
    } holders[] = {
        {"a copy, in another process", F_WRLCK, offset, 1, Outcome::HeldByOther},
        {"a copy that may only read", F_RDLCK, offset, 1, Outcome::HeldByOther},
        {"a whole-file lock", F_WRLCK, 0, 0, Outcome::HeldByAnotherProgram},
        {"a shared whole-file lock", F_RDLCK, 0, 0, Outcome::HeldByAnotherProgram},
        {"another program's range over the byte", F_WRLCK, offset - 10, 100, Outcome::HeldByAnotherProgram},
    };
    for (const auto& h : holders) {
        SCOPED_TRACE(h.holder);
        OtherProgramLock other(path, h.type, h.start, h.length);
        ASSERT_TRUE(other.held());
        files::FileLock lock;
        EXPECT_EQ(lock.take(path), h.outcome);
        EXPECT_FALSE(lock.held());
        other.release();
        EXPECT_EQ(lock.take(path), Outcome::Held);
    }
    // A lock on other bytes (SQLite's) is in nobody's way.
    OtherProgramLock sqlites(path, F_WRLCK, files::sqlitelocks::pendingByte, files::sqlitelocks::length);
    ASSERT_TRUE(sqlites.held());
    files::FileLock lock;
    EXPECT_EQ(lock.take(path), Outcome::Held);
}

// What the system answers the lock itself: an interruption is asked again; a refusal with nobody in
// the way, and locks the system cannot give, are told apart from a holder.
TEST(FileLock, TheSystemsOwnAnswersAreToldForWhatTheyAre)
{
    const struct {
        const char* answer;
        std::function<int(int call)> error;  // by the number of the call to take the lock
        Outcome outcome;
        QString why;
    } answers[] = {
        {"interrupted once", [](int call) { return call == 0 ? EINTR : 0; }, Outcome::Held, QString()},
        {"interrupted many times", [](int call) { return call < 5 ? EINTR : 0; }, Outcome::Held, QString()},
        {"refused with nobody in the way", [](int) { return EACCES; }, Outcome::Refused,
         files::systemCause(EACCES)},
        {"refused once, then given", [](int call) { return call == 0 ? EAGAIN : 0; }, Outcome::Held,
         QString()},
        {"no lock to give", [](int) { return ENOLCK; }, Outcome::NoLocks, files::systemCause(ENOLCK)},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        int calls = 0;
        files::FileLock::failureHook() = [&](const char* call) {
            return std::string(call) == "lock" ? a.error(calls++) : 0;
        };
        files::FileLock lock;
        const Outcome outcome = lock.take(path);
        files::FileLock::failureHook() = nullptr;
        EXPECT_EQ(outcome, a.outcome);
        EXPECT_EQ(lock.held(), a.outcome == Outcome::Held);
        EXPECT_EQ(lock.error(), a.why);
    }
}

// A refusal whose question who holds the byte names nobody is free of holders only as the system says
// it where it knows (a local disk, an NFS server): an SMB client may answer from its own cache, and a
// question that fails says nothing. This machine's own list of locks then names the holders it has.
TEST(FileLock, ARefusalIsSaidFreeOfHoldersOnlyWhereTheSystemKnows)
{
    constexpr std::uint32_t local = 0xEF53u;
    constexpr std::uint32_t nfs = 0x6969u;
    constexpr std::uint32_t smb = 0xFE534D42u;
    const QByteArray byte = QByteArray::number(files::FileLock::offset);
    // A line of the list over the file `file` (its device and inode as the list gives them).
    auto line = [](const char* kind, const char* access, const QByteArray& file, const QByteArray& from,
                   const QByteArray& to) {
        return QByteArray("1: ") + kind + " ADVISORY  " + access + " -1 " + file + " " + from + " " + to;
    };
    const struct {
        const char* what;
        std::uint32_t system;
        int question;  // the system's answer to the question who holds it
        std::function<QByteArray(const QByteArray& file)> list;
        Outcome outcome;
    } cases[] = {
        {"a local disk naming no holder", local, 0, {}, Outcome::Refused},
        {"an NFS server naming no holder", nfs, 0, {}, Outcome::Refused},
        {"an SMB client naming no holder", smb, 0, {}, Outcome::RefusedUntold},
        {"a question that fails", local, EIO, {}, Outcome::RefusedUntold},
        {"a copy in the list", smb, 0,
         [&](const QByteArray& f) { return line("OFDLCK", "WRITE", f, byte, byte); }, Outcome::HeldByOther},
        {"a copy that may only read, in the list", smb, 0,
         [&](const QByteArray& f) { return line("POSIX", "READ", f, byte, byte); }, Outcome::HeldByOther},
        {"a whole-file lock in the list", local, EIO,
         [&](const QByteArray& f) { return line("POSIX", "WRITE", f, "0", "EOF"); },
         Outcome::HeldByAnotherProgram},
        {"a flock in the list", smb, 0,
         [&](const QByteArray& f) { return line("FLOCK", "WRITE", f, "0", "EOF"); },
         Outcome::HeldByAnotherProgram},
        {"another file's lock in the list", smb, 0,
         [&](const QByteArray& f) { return line("OFDLCK", "WRITE", f + "0", byte, byte); },
         Outcome::RefusedUntold},
        {"a lock on other bytes in the list", smb, 0,
         [&](const QByteArray& f) { return line("POSIX", "WRITE", f, "0", "1073741823"); },
         Outcome::RefusedUntold},
        {"a waiter in the list", smb, 0,
         [&](const QByteArray& f) { return "1: -> " + line("OFDLCK", "WRITE", f, byte, byte).mid(3); },
         Outcome::RefusedUntold},
        {"a lease in the list", smb, 0,
         [&](const QByteArray& f) { return line("LEASE", "READ", f, "0", "EOF"); }, Outcome::RefusedUntold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        ASSERT_NO_FATAL_FAILURE(write(path, "patients", 0600));
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        const QByteArray file = QByteArray::number(major(status.st_dev), 16).rightJustified(2, '0') + ':' +
                                QByteArray::number(minor(status.st_dev), 16).rightJustified(2, '0') + ':' +
                                QByteArray::number(quint64(status.st_ino));
        files::FileLock::failureHook() = [&](const char* call) {
            const std::string named = call;
            return named == "lock" ? EACCES : named == "holder" ? c.question : 0;
        };
        files::FileLock::lockListHook() = [&] {
            return QByteArray("1: POSIX  ADVISORY  WRITE 7 fd:01:2 0 EOF\n") +
                   (c.list ? c.list(file) : QByteArray());
        };
        files::fileSystemHook() = [&](std::uint32_t& type) {
            type = c.system;
            return 0;
        };
        files::FileLock lock;
        const Outcome outcome = lock.take(path);
        files::FileLock::failureHook() = nullptr;
        files::FileLock::lockListHook() = nullptr;
        files::fileSystemHook() = nullptr;
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_FALSE(lock.held());
    }
}

// A share that loses the lock (NFSv4 after a cut longer than its lease) fails the reads through its
// descriptor: the lock is then lost, and stays lost.
TEST(FileLock, ALockTheShareHasLostIsSeenAndStaysLost)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    ASSERT_NO_FATAL_FAILURE(write(path, QByteArray(10000, 'p'), 0600));
    files::FileLock lock;
    ASSERT_EQ(lock.take(path), Outcome::Held);
    // Asked often, on a file read and cached meanwhile: still held.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(lock.stillHeld());
    EXPECT_FALSE(lock.lost());
    // Any other failure of the read says nothing of the lock.
    files::FileLock::failureHook() = [](const char* call) {
        return std::string(call) == "probe" ? EINVAL : 0;
    };
    EXPECT_TRUE(lock.stillHeld());
    files::FileLock::failureHook() = [](const char* call) { return std::string(call) == "probe" ? EIO : 0; };
    EXPECT_FALSE(lock.stillHeld());
    files::FileLock::failureHook() = nullptr;
    EXPECT_TRUE(lock.lost());
    EXPECT_FALSE(lock.stillHeld()) << "a lock lost once is taken back without a word";
    EXPECT_EQ(QFile(path).size(), 10000);
}

// The look at the server turns direct reads on for the lock's open file description, which the watch's
// thread and the window's share: a look that starts while another has them on must not read once the
// other has put them back, from the page cache, where a lost lock goes unseen. The window's look is held
// with direct reads on while the watch's starts; the watch's read must find them on.
TEST(FileLock, TwoLooksAtTheServerNeverShareTheirDirectReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    ASSERT_NO_FATAL_FAILURE(write(path, QByteArray(10000, 'p'), 0600));
    files::FileLock lock;
    ASSERT_EQ(lock.take(path), Outcome::Held);
    const int fd = lock.descriptor();
    const int flags = ::fcntl(fd, F_GETFL);
    std::mutex mutex;
    std::condition_variable changed;
    bool watchWaits = false;  // the watch's look waits for the window's
    bool watchReads = false;  // the watch's look is at its read
    bool windowDone = false;  // the window's look ended
    bool directAtTheRead = false;
    std::thread watch;
    std::thread::id watching;  // the watch's thread, once it asks
    auto until = [&](std::unique_lock<std::mutex>& held, const std::function<bool()>& done) {
        return changed.wait_for(held, std::chrono::seconds(10), done);
    };
    files::FileLock::failureHook() = [&](const char* call) {
        const std::string name = call;
        std::unique_lock<std::mutex> held(mutex);
        if (std::this_thread::get_id() != watching) {
            if (name != "direct read") return 0;
            // The window's look, direct reads on: the watch's starts now.
            held.unlock();
            watch = std::thread([&, question = lock.question()] {
                {
                    const std::lock_guard<std::mutex> asking(mutex);
                    watching = std::this_thread::get_id();
                }
                question();
            });
            held.lock();
            EXPECT_TRUE(until(held, [&] { return watchWaits || watchReads; }));
            return 0;
        }
        if (name == "probe waits") watchWaits = true;
        if (name == "direct read") {
            watchReads = true;
            changed.notify_all();
            // Read once the window's look is over, as a busy machine may have it.
            EXPECT_TRUE(until(held, [&] { return windowDone; }));
            directAtTheRead = (::fcntl(fd, F_GETFL) & O_DIRECT) != 0;
        }
        changed.notify_all();
        return 0;
    };
    EXPECT_TRUE(lock.stillHeld());
    {
        const std::lock_guard<std::mutex> held(mutex);
        windowDone = true;
        changed.notify_all();
    }
    watch.join();
    files::FileLock::failureHook() = nullptr;
    EXPECT_TRUE(watchReads);
    EXPECT_TRUE(directAtTheRead) << "the watch's read went through the page cache";
    EXPECT_EQ(::fcntl(fd, F_GETFL), flags) << "direct reads left on";
}

// Patients' files are their owner's alone: a file the lock makes is read and written by its owner only,
// whatever the user's mask; a file already there keeps its mode.
TEST(FileLock, AFileItMakesIsItsOwnersAloneWhateverTheMask)
{
    for (const mode_t mask : {mode_t(0), mode_t(0022), mode_t(0277)}) {
        SCOPED_TRACE(std::to_string(mask));
        QTemporaryDir dir;
        const QString made = dir.filePath("made.rsd");
        const QString there = dir.filePath("there.rsd");
        {
            QFile file(there);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(there).constData(), 0644), 0);
        const mode_t before = ::umask(mask);
        files::FileLock making;
        files::FileLock finding;
        const Outcome madeOutcome = making.take(made);
        const Outcome foundOutcome = finding.take(there);
        ::umask(before);
        ASSERT_EQ(madeOutcome, Outcome::Held);
        ASSERT_EQ(foundOutcome, Outcome::Held);
        EXPECT_TRUE(making.made());
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        ASSERT_EQ(::stat(QFile::encodeName(there).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0644u);
    }
}

// What file system holds the file is asked once, when it is taken: a share's server that stops
// answering answers no question about it, and the file held is still judged as a file of that share.
TEST(FileLock, WhatTheFileSystemIsIsToldWhenTheFileIsTakenAndKept)
{
    using Kind = files::HeldFileWhereabouts::Kind;
    struct Case {
        const char* what;
        bool nfsAtTheTaking;
        Kind afterTheHiddenRename;
    };
    const Case cases[] = {
        // The NFS client's hidden name of a file removed while open: the file has no name left.
        {"on NFS, its server silent since", true, Kind::Removed},
        // The system could not tell at the taking: such a name is only a name.
        {"unknown at the taking", false, Kind::Moved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        ASSERT_NO_FATAL_FAILURE(write(path, "patients", 0600));
        bool serverGone = !c.nfsAtTheTaking;
        files::fileSystemHook() = [&serverGone](std::uint32_t& type) {
            if (serverGone) return EHOSTDOWN;
            type = 0x6969u;
            return 0;
        };
        files::FileLock lock;
        ASSERT_EQ(lock.take(path), Outcome::Held);
        serverGone = true;
        EXPECT_EQ(lock.system().nfs(), c.nfsAtTheTaking);
        const QString hidden = dir.filePath(".nfs00000000000412ab00000001");
        ASSERT_TRUE(QFile::rename(path, hidden));
        const files::HeldFileWhereabouts where = lock.whereabouts()();
        files::fileSystemHook() = nullptr;
        EXPECT_EQ(where.kind, c.afterTheHiddenRename);
        EXPECT_EQ(where.path, hidden);
    }
}
