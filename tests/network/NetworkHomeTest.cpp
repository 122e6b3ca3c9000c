#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <optional>
#include <string>
#include <vector>

#include "NetworkRules.h"
#include "app/App.h"
#include "app/DatabaseSchema.h"
#include "files/Database.h"
#include "patients/EvaluationSave.h"
#include "patients/StoredColumns.h"
#include "platform/Window.h"
#include "support/AppFixture.h"
#include "support/BuiltFile.h"
#include "support/DatabaseInLog.h"
#include "support/FileLocks.h"
#include "support/HardLink.h"
#include "support/LockProbe.h"
#include "support/OtherHome.h"
#include "support/RunningProgram.h"
#include "support/SavedPatient.h"
#include "support/TestFiles.h"

// The program on a home kept on a network share: this test program and the copies of the program
// it starts give the home's folder the rules Linux applies on such a share.
namespace {

struct Share {
    const char* name;
    const char* rules;  // none: the local disk
};

const Share shares[] = {
    {"a local disk", nullptr},
    {"an NFS share", "nfs"},
    {"an SMB share", "smb"},
    {"an SMB share mounted with nobrl", "smb-nobrl"},
};

// A share whose server keeps the byte-range locks of SMB: none is raised from shared to exclusive.
bool refusesRaisingLocks(const Share& share)
{
    return share.rules && (std::string(share.rules) == "smb" || std::string(share.rules) == "smb-fuse");
}

class NetworkHome : public AppFixture {
protected:
    ~NetworkHome() override { tavelor_network_rules(nullptr, nullptr); }

    // A new home on the share, the share's rules given to this program: as the program's earlier
    // start left it (its preferences, its database and the note of it), or `bare` as the program
    // has never run there.
    void homeOn(const Share& share, bool bare = false)
    {
        tavelor_network_rules(nullptr, nullptr);
        freshStart();
        if (!bare) home->leaveEarlierStart("recherchemaj;non\n");
        tavelor_network_rules(share.rules, QFile::encodeName(home->path()).constData());
    }
    // What a copy of the program started on the share needs to meet its rules.
    QProcessEnvironment onTheShare(const Share& share) const
    {
        QProcessEnvironment environment;
        if (!share.rules) return environment;
        environment.insert("LD_PRELOAD", builtFile("NETWORK_RULES_LIBRARY", NETWORK_RULES_LIBRARY));
        // A program built with the sanitizer wants its runtime first among its libraries; the rules,
        // built without it, come before.
        QStringList sanitizer = qEnvironmentVariable("ASAN_OPTIONS").split(':', Qt::SkipEmptyParts);
        sanitizer << "verify_asan_link_order=0";
        environment.insert("ASAN_OPTIONS", sanitizer.join(':'));
        environment.insert("TAVELOR_TEST_NETWORK_RULES", share.rules);
        environment.insert("TAVELOR_TEST_NETWORK_FOLDER", home->path());
        return environment;
    }
};

}  // namespace

// The rules the tests give a share hold, in this program and in another that loads them: without
// them, the tests below would prove nothing of a share. They are what real mounts showed.
TEST_F(NetworkHome, TheSharesRulesHold)
{
    const struct {
        Share share;
        const char* type;      // the file system statfs names
        bool smbLocks;         // no shared lock made exclusive, a locked range refuses other opens
        bool closeDropsLocks;  // a close of a descriptor opened as the lock's lets other processes in
    } cases[] = {
        {shares[1], "6969", false, false},
        {shares[2], "fe534d42", true, true},
        {shares[3], "fe534d42", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share.name);
        homeOn(c.share);
        const QString file = home->path() + "/file";
        const QByteArray name = QFile::encodeName(file);
        {
            QFile made(file);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write("content");
        }
        QProcess other;
        other.setProcessEnvironment(onTheShare(c.share));
        other.start("stat", {"--file-system", "--format=%t", file});
        ASSERT_TRUE(other.waitForFinished());
        EXPECT_EQ(other.readAllStandardOutput().trimmed(), c.type);

        const int reader = ::open(name.constData(), O_RDONLY);
        const int writer = ::open(name.constData(), O_RDWR);
        ASSERT_GE(reader, 0);
        ASSERT_GE(writer, 0);
        char byte = 0;
        auto range = [](short type, off_t start) {
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            lock.l_start = start;
            lock.l_len = 1;
            return lock;
        };
        // A locked range refuses reads through any other descriptor.
        struct flock locked = range(F_WRLCK, 2);
        ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &locked), 0);
        EXPECT_EQ(::pread(reader, &byte, 1, 0), 1) << "outside the range";
        EXPECT_EQ(::pread(reader, &byte, 1, 2), c.smbLocks ? -1 : 1);
        if (c.smbLocks) {
            EXPECT_EQ(errno, EACCES);
        }
        EXPECT_EQ(::pread(writer, &byte, 1, 2), 1);
        locked.l_type = F_UNLCK;
        ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &locked), 0);

        // A shared lock is not made exclusive, whoever owns it.
        for (const int command : {F_SETLK, F_OFD_SETLK}) {
            struct flock shared = range(F_RDLCK, 10);
            ASSERT_EQ(::fcntl(writer, command, &shared), 0);
            struct flock exclusive = range(F_WRLCK, 10);
            EXPECT_EQ(::fcntl(writer, command, &exclusive), c.smbLocks ? -1 : 0) << command;
            if (c.smbLocks) {
                EXPECT_EQ(errno, EACCES);
            }
            shared.l_type = F_UNLCK;
            ASSERT_EQ(::fcntl(writer, command, &shared), 0);
        }
        // Nor can SQLite's own locking write there, with nothing else on the file.
        {
            files::Database sqlite;
            ASSERT_TRUE(sqlite.create(home->path() + "/plain.db"));
            sqlite.setBusyTimeout(0);
            EXPECT_EQ(sqlite.execute("create table T (x)") && sqlite.commit(), !c.smbLocks);
            if (c.smbLocks) {
                EXPECT_EQ(sqlite.errorCode(), SQLITE_BUSY);
            }
        }

        // A lock like the program's, after a handle that opens nothing and descriptors opened
        // otherwise than the lock's are closed on the file; then one opened as the lock's, which
        // SMB makes one handle with it at the server.
        struct flock held = range(F_WRLCK, files::FileLock::offset);
        ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &held), 0);
        ::close(::open(name.constData(), O_PATH));
        EXPECT_TRUE(lockedByAnotherProcess(file, files::FileLock::offset, 1));
        ::close(reader);
        EXPECT_TRUE(lockedByAnotherProcess(file, files::FileLock::offset, 1));
        for (const int flags : {O_WRONLY, O_RDWR | O_NONBLOCK, O_RDWR | O_APPEND}) {
            ::close(::open(name.constData(), flags));
            EXPECT_TRUE(lockedByAnotherProcess(file, files::FileLock::offset, 1)) << flags;
        }
        ::close(::open(name.constData(), O_RDWR | O_CLOEXEC));
        EXPECT_EQ(lockedByAnotherProcess(file, files::FileLock::offset, 1), !c.closeDropsLocks);
        ::close(writer);
    }
}

TEST_F(NetworkHome, TheProgramMakesWritesAndReadsItsDatabaseOnEveryShare)
{
    for (const Share& share : shares) {
        SCOPED_TRACE(share.name);
        // A first start there, the update question answered.
        homeOn(share, true);
        ui->answer("Non");
        if (!startApp(QByteArray())) {
            ADD_FAILURE() << ui->messages.join('|').toStdString();
            continue;
        }
        EXPECT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed)
            << ui->messages.join('|').toStdString();
        // The program's own writes look at the files it keeps, the database by another name too,
        // with a change pending: they close no descriptor of it, which would drop every POSIX lock
        // SQLite holds on it, and on SMB the program's lock at the server if opened as its own.
        const QString link = home->path() + "/link.rsd";
        ASSERT_TRUE(hardLink(home->databaseFile(), link));
        ASSERT_TRUE(app->BaseAG->execute("update Patients set Nom = Nom"));
        const QStringList locks = locksOn(home->databaseFile());
        if (!refusesRaisingLocks(share)) {
            EXPECT_TRUE(locks.join('|').contains("POSIX")) << "SQLite holds no lock";
        }
        EXPECT_TRUE(app->lookAt(link).isRefused());
        EXPECT_TRUE(app->writeFile(link, "export").isRefused());
        EXPECT_EQ(locksOn(home->databaseFile()).join('|').toStdString(), locks.join('|').toStdString());
        app->BaseAG->rollback();
        EXPECT_TRUE(app->writeFile(home->path() + "/export.txt", "export").isWritten());
        // A journal made and removed, the file read and written, the kept files looked at: another
        // machine still meets the lock.
        EXPECT_TRUE(lockedByAnotherProcess(home->databaseFile(), files::FileLock::offset, 1));
        EXPECT_FALSE(QFile::exists(home->databaseFile() + "-journal")) << "a journal left between saves";
        app->Event_Close();

        freshApp();
        if (!startApp()) {
            ADD_FAILURE() << ui->messages.join('|').toStdString();
            continue;
        }
        EXPECT_EQ(app->BaseAG->scalar("select Nom from Patients").toString(), "DUPONT");
        EXPECT_EQ(savePatient(*app->BaseAG, "DURAND").end, evaluationsave::Outcome::End::Committed);
        EXPECT_EQ(app->BaseAG->scalar("select count(*) from Grilles").toInt(), 2);
        EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
        EXPECT_TRUE(lockedByAnotherProcess(home->databaseFile(), files::FileLock::offset, 1));
        app->Event_Close();
    }
}

// A second copy on the share, from this login or another sharing the home (another machine's, say),
// by the file's name or another name of it, leaves the database to the first.
TEST_F(NetworkHome, ASecondCopyOnTheShareLeavesTheDatabaseToTheFirst)
{
    for (const Share& share : shares) {
        SCOPED_TRACE(share.name);
        homeOn(share);
        const QString database = home->databaseFile();
        RunningProgram first(*home, onTheShare(share));
        if (!first.waitForTheUser() || !first.hasOpen(database)) {
            ADD_FAILURE() << "the first copy never got to its window";
            continue;
        }

        EXPECT_FALSE(startApp());
        if (ui->messages.size() != 1) {
            ADD_FAILURE() << ui->messages.join('|').toStdString();
            continue;
        }
        EXPECT_TRUE(ui->messages.first().contains("déjà ouvert par un autre exemplaire"))
            << ui->messages.first().toStdString();
        EXPECT_FALSE(app->BaseAG->isOpen());

        const OtherHome other(home->path());
        ASSERT_TRUE(hardLink(database, other.database()));
        {
            RunningProgram second(other.path(), other.preferences(), onTheShare(share));
            EXPECT_TRUE(second.waitForTheUser()) << "the second copy ended without a word";
            EXPECT_FALSE(second.hasOpen(database)) << "the second copy works on the first one's database";
        }
        EXPECT_TRUE(first.running());
        EXPECT_TRUE(first.hasOpen(database));

        // Once the first ends, the database is free.
        first.kill();
        freshApp();
        ui->messages.clear();
        EXPECT_TRUE(startApp()) << ui->messages.join('|').toStdString();
        app->Event_Close();
    }
}

// SQLite's own locks keep other programs from writing under the program's feet where the share
// takes them. Where the share cannot raise a lock (SMB passing locks to its server, by whatever
// client), SQLite's locking cannot write: the program's lock alone keeps the file. A mount that
// keeps locks on the client (nobrl) raises them: SQLite's are taken there.
TEST_F(NetworkHome, SqlitesOwnLocksAreTakenWhereTheyWork)
{
    // The byte SQLite locks for the first change of a transaction.
    constexpr off_t reservedByte = 0x40000001;
    std::vector<Share> all(std::begin(shares), std::end(shares));
    all.push_back({"an SMB share through a client in user space", "smb-fuse"});
    for (const Share& share : all) {
        SCOPED_TRACE(share.name);
        homeOn(share);
        if (!startApp()) {
            ADD_FAILURE() << ui->messages.join('|').toStdString();
            continue;
        }
        ASSERT_TRUE(app->BaseAG->execute("update Patients set Nom = Nom"));
        EXPECT_EQ(lockedByAnotherProcess(home->databaseFile(), reservedByte, 1), !refusesRaisingLocks(share));
        app->BaseAG->rollback();
        app->Event_Close();
    }
}

namespace {

// The database's path while a child writes it; the child kills itself in its first write to it.
struct stat crashFile;
bool crashArmed = false;
sqlite3_syscall_ptr realWrite, realPwrite, realPwrite64;

// Half of the first write to the database lands, then the process is killed.
template <typename... Offset>
ssize_t tearThenDie(sqlite3_syscall_ptr real, int fd, const void* buffer, size_t length, Offset... offset)
{
    using Call = ssize_t (*)(int, const void*, size_t, Offset...);
    struct stat status {};
    if (crashArmed && ::fstat(fd, &status) == 0 && files::sameFile(status, crashFile)) {
        reinterpret_cast<Call>(real)(fd, buffer, length / 2, offset...);
        ::raise(SIGKILL);
    }
    return reinterpret_cast<Call>(real)(fd, buffer, length, offset...);
}
ssize_t crashingWrite(int fd, const void* b, size_t n) { return tearThenDie(realWrite, fd, b, n); }
ssize_t crashingPwrite(int fd, const void* b, size_t n, off_t at)
{
    return tearThenDie(realPwrite, fd, b, n, at);
}
ssize_t crashingPwrite64(int fd, const void* b, size_t n, off64_t at)
{
    return tearThenDie(realPwrite64, fd, b, n, at);
}

}  // namespace

// A copy killed in the middle of a save, once its journal is written and the database half changed:
// the next start finds the last confirmed save whole, with or without SQLite's locks.
TEST_F(NetworkHome, ACrashInASaveLeavesTheLastConfirmedSaveWhole)
{
    for (const Share& share : shares) {
        SCOPED_TRACE(share.name);
        homeOn(share);
        ASSERT_TRUE(startApp()) << ui->messages.join('|').toStdString();
        ASSERT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed);
        app->Event_Close();
        const QString database = home->databaseFile();
        const QByteArray before = contentOf(database);

        const pid_t child = ::fork();
        if (child == 0) {
            files::Database db;
            if (db.hold(database) != files::FileLock::Outcome::Held || !db.connect(database)) ::_exit(2);
            // More than a page of changes, written at the commit.
            if (!db.execute("insert into Patients (Nom) select 'X' || hex(randomblob(200)) from "
                            "(with recursive n(i) as (select 1 union all select i + 1 from n where i < 500) "
                            "select i from n)"))
                ::_exit(3);
            ::stat(QFile::encodeName(database).constData(), &crashFile);
            sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
            realWrite = vfs->xGetSystemCall(vfs, "write");
            realPwrite = vfs->xGetSystemCall(vfs, "pwrite");
            realPwrite64 = vfs->xGetSystemCall(vfs, "pwrite64");
            vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&crashingWrite));
            vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&crashingPwrite));
            vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&crashingPwrite64));
            crashArmed = true;
            db.commit();
            ::_exit(4);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);
        EXPECT_TRUE(QFile::exists(database + "-journal"));
        EXPECT_NE(contentOf(database), before) << "the crash changed nothing of the file";

        freshApp();
        ASSERT_TRUE(startApp()) << ui->messages.join('|').toStdString();
        EXPECT_EQ(app->BaseAG->scalar("pragma integrity_check").toString(), "ok");
        EXPECT_EQ(app->BaseAG->scalar("select count(*) from Patients").toInt(), 1);
        EXPECT_EQ(app->BaseAG->scalar("select Nom from Patients").toString(), "DUPONT");
        EXPECT_FALSE(QFile::exists(database + "-journal"));
        app->Event_Close();
    }
}

// A database another program left in a write-ahead log, copied into the home: it is put back in the
// rollback journal on every share, SMB's too, where SQLite reads such a file only in a mode of its
// own, then works as any other.
TEST_F(NetworkHome, ADatabaseInAWriteAheadLogIsPutBackInTheRollbackJournalOnEveryShare)
{
    for (const Share& share : shares) {
        SCOPED_TRACE(share.name);
        homeOn({share.name, nullptr}, true);
        const QString file = home->databaseFile();
        const QString made = home->path() + "/made.rsd";
        ASSERT_TRUE(putDatabaseLeftInLog(made, file));
        tavelor_network_rules(share.rules, QFile::encodeName(home->path()).constData());

        if (!startApp()) {
            ADD_FAILURE() << ui->messages.join('|').toStdString();
            continue;
        }
        EXPECT_EQ(app->BaseAG->scalar("PRAGMA journal_mode").toString(), "delete");
        EXPECT_EQ(app->BaseAG->scalar("select Nom from Patients").toString(), "DUPONT");
        EXPECT_FALSE(QFile::exists(file + "-wal"));
        EXPECT_EQ(savePatient(*app->BaseAG, "DURAND").end, evaluationsave::Outcome::End::Committed);
        EXPECT_FALSE(QFile::exists(file + "-journal")) << "a journal left between saves";
        EXPECT_TRUE(lockedByAnotherProcess(file, files::FileLock::offset, 1));
        app->Event_Close();
    }
}
