#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "files/Database.h"
#include "files/SqliteLocks.h"
#include "support/FullDisk.h"
#include "support/HardLink.h"
#include "support/LockProbe.h"
#include "support/OtherProgramLock.h"
#include "support/OtherPrograms.h"
#include "support/ProcessState.h"
#include "support/RefusedExclusiveLock.h"
#include "support/SmallDisk.h"
#include "support/SqliteCloses.h"

// A database that holds its file's lock as well as its connection.
namespace {

std::unique_ptr<files::Database> heldDatabase(const QString& path)
{
    auto db = std::make_unique<files::Database>();
    if (db->hold(path) != files::FileLock::Outcome::Held || !db->create(path) ||
        !db->execute("create table if not exists T (id integer primary key, name text)") || !db->commit())
        return nullptr;
    return db;
}

bool rename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

// Closing the lock's descriptor would drop the locks SQLite holds on the file: whichever way the
// database ends, SQLite has closed the file while the lock is still held, and the lock goes after.
TEST(HeldDatabase, TheConnectionClosesWhileTheLockIsStillHeldAndTheLockGoesAfter)
{
    const struct {
        const char* way;
        std::function<void(std::unique_ptr<files::Database>&)> end;
    } ways[] = {
        {"closed", [](std::unique_ptr<files::Database>& db) { db->close(); }},
        {"destroyed", [](std::unique_ptr<files::Database>& db) { db.reset(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        // A transaction under way: SQLite holds its own locks too.
        ASSERT_TRUE(db->execute("insert into T (name) values ('a')"));
        int closes = 0;
        bool heldAtEachClose = true;
        {
            const SqliteCloses watch(path, [&] {
                ++closes;
                heldAtEachClose = heldAtEachClose && lockedByAnotherProcess(path);
            });
            ASSERT_TRUE(watch.watching());
            w.end(db);
        }
        EXPECT_GE(closes, 1);
        EXPECT_TRUE(heldAtEachClose) << "the lock went before SQLite closed the file";
        EXPECT_FALSE(lockedByAnotherProcess(path)) << "the lock outlives the database";
    }
}

// A synchronisation or a backup may put another file under the database's name, or take the file
// away: nothing is written then, neither into the file opened, which is no longer in place, nor
// into the one under the name, and the error says why.
TEST(HeldDatabase, NothingIsWrittenIntoAFileNoLongerUnderItsName)
{
    const struct {
        const char* what;
        std::function<bool(const QString& path, const QString& copy)> change;
    } changes[] = {
        {"replaced", [](const QString& path, const QString& copy) { return rename(copy, path); }},
        {"moved", [](const QString& path, const QString&) { return rename(path, path + ".moved"); }},
        {"removed", [](const QString& path, const QString&) { return QFile::remove(path); }},
    };
    for (const bool held : {true, false}) {
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(c.what) + (held ? ", lock held" : ", no lock"));
            QTemporaryDir dir;
            const QString path = dir.filePath("base.rsd");
            const QString opened = dir.filePath("opened.rsd");
            const QString copy = dir.filePath("copy.rsd");
            std::unique_ptr<files::Database> db;
            if (held) {
                db = heldDatabase(path);
            } else {
                db = std::make_unique<files::Database>();
                ASSERT_TRUE(db->create(path) &&
                            db->execute("create table T (id integer primary key, name text)") &&
                            db->commit());
            }
            ASSERT_TRUE(db);
            ASSERT_TRUE(QFile::copy(path, copy));
            // The file opened stays reachable by a name of its own, whatever the change.
            ASSERT_TRUE(hardLink(path, opened));
            const QByteArray openedBefore = fileContent(opened);
            const QByteArray copyBefore = fileContent(copy);
            ASSERT_FALSE(db->fileMoved());

            ASSERT_TRUE(c.change(path, copy));
            EXPECT_TRUE(db->fileMoved());
            EXPECT_FALSE(db->execute("insert into T (name) values ('a')"));
            EXPECT_TRUE(db->failedOnMovedFile());
            EXPECT_EQ(db->errorMessage(),
                      "le fichier de la base de données a été remplacé, déplacé ou modifié par un "
                      "autre programme depuis son ouverture");
            EXPECT_FALSE(db->inTransaction());
            db->close();
            EXPECT_EQ(fileContent(opened), openedBefore);
            if (QFile::exists(path)) {
                EXPECT_EQ(fileContent(path), copyBefore);
            }
            EXPECT_FALSE(QFile::exists(path + "-journal"));
        }
    }
}

// Replaced while a save is under way: what was written stays out of a file no longer in place.
TEST(HeldDatabase, AChangeUnderWayIsNotCommittedIntoAFileNoLongerUnderItsName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    const QString opened = dir.filePath("opened.rsd");
    auto db = heldDatabase(path);
    ASSERT_TRUE(db);
    ASSERT_TRUE(hardLink(path, opened));
    ASSERT_TRUE(QFile::copy(path, dir.filePath("other.rsd")));
    ASSERT_TRUE(db->execute("insert into T (name) values ('a')"));
    ASSERT_TRUE(rename(dir.filePath("other.rsd"), path));
    EXPECT_FALSE(db->commit());
    EXPECT_TRUE(db->failedOnMovedFile());
    EXPECT_FALSE(db->inTransaction());
    db->close();
    for (const QString& file : {opened, path}) {
        files::Database look;
        ASSERT_TRUE(look.connect(file));
        EXPECT_EQ(look.scalar("select count(*) from T").toInt(), 0) << file.toStdString();
    }
}

namespace {

// A database of table T with one row, and its backup of the same shape with another row.
struct Files {
    QTemporaryDir dir;
    QString path = dir.filePath("base.rsd");
    QString backup = dir.filePath("backup.rsd");
    QString opened = dir.filePath("opened.rsd");

    std::unique_ptr<files::Database> open(bool held)
    {
        std::unique_ptr<files::Database> db;
        if (held) {
            db = heldDatabase(path);
        } else {
            db = std::make_unique<files::Database>();
            if (!db->create(path) || !db->execute("create table T (id integer primary key, name text)"))
                return nullptr;
        }
        if (!db || !db->execute("insert into T (name) values ('dupont')") || !db->commit()) return nullptr;
        files::Database other;
        if (!QFile::copy(path, backup) || !other.connect(backup) ||
            !other.execute("update T set name = 'martin'") || !other.commit())
            return nullptr;
        other.close();
        // The file opened stays reachable by a name of its own, whatever the change.
        if (!hardLink(path, opened)) return nullptr;
        return db;
    }
};

}  // namespace

// Another program writes the file, puts a backup in its place or moves it, between two transactions
// or during one: nothing is read from it or written into it after that, ever, and every file stays as
// the other program left it.
TEST(HeldDatabase, NothingIsReadOrWrittenOnceAnotherProgramChangedTheFile)
{
    enum When { Between, During };
    for (const bool held : {true, false}) {
        for (const When when : {Between, During}) {
            for (const otherprograms::Way& way : otherprograms::ways()) {
                if (when == During && way.throughSqlite) continue;
                SCOPED_TRACE(std::string(way.what) + (held ? ", lock held" : ", no lock") +
                             (when == Between ? ", between transactions" : ", during a transaction"));
                Files files;
                auto db = files.open(held);
                ASSERT_TRUE(db);
                if (when == During) {
                    ASSERT_TRUE(db->execute("insert into T (name) values ('durand')"));
                }
                ASSERT_TRUE(otherprograms::waitPastLastWrite(files.path));
                ASSERT_TRUE(way.change(files.path, files.backup));
                const QByteArray placed = fileContent(files.path);
                const QByteArray opened = fileContent(files.opened);
                const QByteArray backup = fileContent(files.backup);

                if (when == During) {
                    EXPECT_FALSE(db->commit());
                    EXPECT_TRUE(db->failedOnMovedFile());
                }
                for (int attempt = 0; attempt < 2; ++attempt) {
                    EXPECT_FALSE(db->select("select name from T", {}, [](const files::Row&) {}));
                    EXPECT_TRUE(db->failedOnMovedFile());
                    EXPECT_FALSE(db->execute("insert into T (name) values ('leroy')"));
                    EXPECT_TRUE(db->failedOnMovedFile());
                    EXPECT_FALSE(db->inTransaction());
                    EXPECT_FALSE(db->checkFile());
                }
                db->close();
                EXPECT_EQ(fileContent(files.path), placed);
                EXPECT_EQ(fileContent(files.opened), opened);
                EXPECT_EQ(fileContent(files.backup), backup);
                EXPECT_FALSE(QFile::exists(files.path + "-journal"));
            }
        }
    }
}

// A link to the database pointed at another copy: SQLite follows the link when it opens the file and
// goes on looking at the file it led to; only the lock, taken by the name, sees the move.
TEST(HeldDatabase, ALinkPointedAtAnotherCopyIsAMoveTheLockSees)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.rsd");
    const QString second = dir.filePath("second.rsd");
    const QString link = dir.filePath("link.rsd");
    ASSERT_TRUE(QFile::link(first, link));
    auto db = heldDatabase(link);
    ASSERT_TRUE(db);
    ASSERT_TRUE(QFile::copy(first, second));
    ASSERT_FALSE(db->fileMoved());
    // Pointed elsewhere at once, as a synchronisation tool replaces a link.
    ASSERT_TRUE(QFile::link(second, link + ".new"));
    ASSERT_TRUE(rename(link + ".new", link));
    const QByteArray firstBefore = fileContent(first);
    const QByteArray secondBefore = fileContent(second);

    EXPECT_TRUE(db->fileMoved());
    EXPECT_FALSE(db->execute("insert into T (name) values ('a')"));
    EXPECT_TRUE(db->failedOnMovedFile());
    EXPECT_FALSE(db->select("select * from T", {}, [](const files::Row&) {}));
    EXPECT_TRUE(db->failedOnMovedFile());
    db->close();
    EXPECT_EQ(fileContent(first), firstBefore);
    EXPECT_EQ(fileContent(second), secondBefore);
}

// Seen moved once, the file is refused for good: put back under its name, it is still refused.
TEST(HeldDatabase, AFileSeenMovedStaysRefusedWhenItIsMovedBack)
{
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "lock held" : "no lock");
        Files files;
        auto db = files.open(held);
        ASSERT_TRUE(db);
        ASSERT_TRUE(rename(files.path, files.path + ".moved"));
        EXPECT_FALSE(db->select("select * from T", {}, [](const files::Row&) {}));
        ASSERT_TRUE(rename(files.path + ".moved", files.path));
        const QByteArray before = fileContent(files.path);
        EXPECT_FALSE(db->fileMoved()) << "back under its name";
        EXPECT_FALSE(db->checkFile());
        EXPECT_FALSE(db->execute("insert into T (name) values ('a')"));
        EXPECT_TRUE(db->failedOnMovedFile());
        EXPECT_FALSE(db->select("select * from T", {}, [](const files::Row&) {}));
        db->close();
        EXPECT_EQ(fileContent(files.path), before);
    }
}

// What the program does itself never counts as another program's change: quick transactions one
// after the other, one long enough to write pages before its commit, a rollback, the checks and
// switches of the start, or an extended attribute set by a synchronisation tool, which changes no
// content. Nor does any of them keep another program's write from being seen after it.
TEST(HeldDatabase, ItsOwnWritesAndAnExtendedAttributeAreNoChangeByAnotherProgram)
{
    const struct {
        const char* what;
        std::function<bool(files::Database&, const QString& path)> act;
    } acts[] = {
        {"quick transactions",
         [](files::Database& db, const QString&) {
             for (int i = 0; i < 50; ++i) {
                 if (!db.execute("insert into T (name) values ('a')") || !db.commit() ||
                     !db.scalar("select count(*) from T").isValid())
                     return false;
             }
             return true;
         }},
        {"a long transaction",
         [](files::Database& db, const QString&) {
             // A small cache: the pages go to the file before the commit.
             if (!db.execute("pragma cache_size = 10")) return false;
             for (int i = 0; i < 3000; ++i)
                 if (!db.execute("insert into T (name) values (?)", {QString(400, QLatin1Char('x'))}))
                     return false;
             return db.commit();
         }},
        {"a long transaction rolled back",
         [](files::Database& db, const QString&) {
             if (!db.execute("pragma cache_size = 10")) return false;
             for (int i = 0; i < 3000; ++i)
                 if (!db.execute("insert into T (name) values (?)", {QString(400, QLatin1Char('x'))}))
                     return false;
             db.rollback();
             return true;
         }},
        {"the checks of the start",
         [](files::Database& db, const QString&) { return db.checkWritable() && db.useRollbackJournal(); }},
        {"an extended attribute",
         [](files::Database&, const QString& path) {
             return ::setxattr(QFile::encodeName(path).constData(), "user.sync", "1", 1, 0) == 0;
         }},
    };
    for (const bool held : {true, false}) {
        for (const auto& a : acts) {
            SCOPED_TRACE(std::string(a.what) + (held ? ", lock held" : ", no lock"));
            Files files;
            auto db = files.open(held);
            ASSERT_TRUE(db);
            ASSERT_TRUE(otherprograms::waitPastLastWrite(files.path));
            ASSERT_TRUE(a.act(*db, files.path));
            EXPECT_TRUE(db->checkFile()) << db->errorMessage().toStdString();
            EXPECT_TRUE(db->scalar("select count(*) from T").isValid()) << db->errorMessage().toStdString();
            // And another program's write is still seen after it.
            ASSERT_TRUE(otherprograms::waitPastLastWrite(files.path));
            ASSERT_TRUE(otherprograms::copyInPlace(files.backup, files.path));
            EXPECT_FALSE(db->checkFile());
        }
    }
}

// A file kept in a write-ahead log is switched at the start; what the switch writes is its own.
TEST(HeldDatabase, TheSwitchOutOfTheLogIsNoChangeByAnotherProgram)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    ASSERT_TRUE(otherprograms::sqliteShell(
        path,
        "pragma journal_mode = wal; create table T (id integer primary key, name text); "
        "insert into T (name) values ('a');"));
    auto db = std::make_unique<files::Database>();
    ASSERT_EQ(db->hold(path), files::FileLock::Outcome::Held);
    ASSERT_TRUE(db->connect(path));
    ASSERT_TRUE(db->checkWritable());
    ASSERT_TRUE(otherprograms::waitPastLastWrite(path));
    ASSERT_TRUE(db->useRollbackJournal());
    EXPECT_EQ(db->scalar("select count(*) from T").toInt(), 1) << db->errorMessage().toStdString();
    EXPECT_TRUE(db->execute("insert into T (name) values ('b')"));
    EXPECT_TRUE(db->commit());
}

// A lock the share has lost (a network cut longer than its lease) may let another machine's copy
// in: seen before the next write, which is then refused and rolled back, and said as lost.
TEST(HeldDatabase, NothingIsWrittenOnceTheShareHasLostTheLock)
{
    for (const bool underWay : {false, true}) {
        SCOPED_TRACE(underWay ? "a change under way" : "before the next change");
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        if (underWay) {
            ASSERT_TRUE(db->execute("insert into T (name) values ('a')"));
        }
        const QByteArray before = fileContent(path);
        files::FileLock::failureHook() = [](const char* call) {
            return std::string(call) == "probe" ? EIO : 0;
        };
        const bool written = underWay ? db->commit() : db->execute("insert into T (name) values ('b')");
        files::FileLock::failureHook() = nullptr;
        EXPECT_FALSE(written);
        EXPECT_TRUE(db->failedOnMovedFile());
        EXPECT_EQ(db->errorMessage(),
                  "le verrou du fichier de la base de données a été perdu depuis son ouverture");
        EXPECT_FALSE(db->inTransaction());
        EXPECT_TRUE(db->fileMoved()) << "a lost lock is taken back without a word";
        EXPECT_FALSE(db->execute("insert into T (name) values ('c')"));
        EXPECT_EQ(fileContent(path), before);
        EXPECT_FALSE(QFile::exists(path + "-journal"));
        db->close();
        files::Database look;
        ASSERT_TRUE(look.connect(path));
        EXPECT_EQ(look.scalar("select count(*) from T").toInt(), 0);
    }
}

// SQLite's lock refused: another program holding SQLite's locks is said as a locked database; a
// refusal with nobody holding any (a share that cannot turn a shared lock into an exclusive one) is
// the file system's, said as such.
TEST(HeldDatabase, ALockRefusedWithNobodyHoldingOneIsToldFromAnotherProgramsLock)
{
    for (const bool otherProgram : {true, false}) {
        SCOPED_TRACE(otherProgram ? "another program reads the file" : "the share refuses");
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        db->setBusyTimeout(100);
        // A reader holds SQLite's shared range, as SQLite itself does in another program.
        std::optional<OtherProgramLock> reader;
        std::optional<RefusedExclusiveLock> share;
        if (otherProgram) {
            reader.emplace(path, F_RDLCK, 0x40000002, 510);
            ASSERT_TRUE(reader->held());
        } else {
            share.emplace();
            ASSERT_TRUE(share->ok());
            db->close();
            ASSERT_EQ(db->hold(path), files::FileLock::Outcome::Held);
            ASSERT_TRUE(db->connect(path));
            db->setBusyTimeout(100);
        }
        const QByteArray before = fileContent(path);
        ASSERT_TRUE(db->execute("insert into T (name) values ('a')"));
        EXPECT_FALSE(db->commit());
        EXPECT_EQ(db->errorCode(), SQLITE_BUSY);
        EXPECT_EQ(db->errorMessage(),
                  otherProgram
                      ? "un autre programme tient le fichier de la base de données, et ne l'a pas libéré "
                        "pendant l'attente"
                      : "le disque ou le partage réseau qui tient le fichier refuse de le verrouiller "
                        "pour y écrire, alors qu'aucun autre programme ne le tient");
        EXPECT_EQ(db->failedOutside(), !otherProgram);
        db->rollback();
        db->close();
        EXPECT_EQ(fileContent(path), before);
    }
}

// What the system answered SQLite is said as file writes say it, not as an input-output error.
TEST(HeldDatabase, AWriteTheSystemRefusesIsSaidWithItsCause)
{
    // A size limit, met by the journal or by the file itself.
    for (const rlim_t limit : {rlim_t(600), rlim_t(9000)}) {
        SCOPED_TRACE(limit);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.rsd");
        auto db = heldDatabase(path);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("insert into T (name) values (?)", {QString(3000, 'a')}) && db->commit());
        const QByteArray before = fileContent(path);
        bool written = false;
        {
            FullDisk full(limit);
            ASSERT_TRUE(full.ok());
            written = db->execute("insert into T (name) values (?)", {QString(20000, 'b')}) && db->commit();
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(db->errorMessage(), "la taille des fichiers est limitée");
        EXPECT_TRUE(db->failedOutside());
        db->rollback();
        db->close();
        EXPECT_EQ(fileContent(path), before);
    }
    // A disk with no room left.
    SmallDisk disk;
    if (!disk.ok()) GTEST_SKIP() << "no disk can be mounted here";
    const QString path = disk.path() + "/base.rsd";
    auto db = heldDatabase(path);
    ASSERT_TRUE(db);
    ASSERT_TRUE(disk.fill());
    const bool written =
        db->execute("insert into T (name) values (?)", {QString(200000, 'c')}) && db->commit();
    EXPECT_FALSE(written);
    EXPECT_EQ(db->errorMessage(), "le disque est plein");
    EXPECT_TRUE(db->failedOutside());
    db->rollback();
    db->close();
}

// Another program holding the file past SQLite's wait (a database tool, a restore): an operation waits
// for it once, not once for its look at the file and once more for its statement, and fails busy.
TEST(HeldDatabase, AFileAnotherProgramHoldsIsWaitedForOncePerOperation)
{
    struct BusyHookReset {
        ~BusyHookReset() { files::Database::busyHook() = nullptr; }
    } reset;
    int waits = 0;
    files::Database::busyHook() = [&waits] { ++waits; };
    QTemporaryDir dir;
    const QString path = dir.filePath("base.rsd");
    auto db = heldDatabase(path);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute("insert into T (name) values ('dupont')") && db->commit());
    ASSERT_EQ(waits, 0);
    {
        // SQLite's own exclusive lock, as a program writing the file holds it.
        OtherProgramLock other(path, F_WRLCK, files::sqlitelocks::pendingByte, files::sqlitelocks::length);
        ASSERT_TRUE(other.held());
        for (const char* operation : {"a read", "a write"}) {
            SCOPED_TRACE(operation);
            waits = 0;
            const bool done = std::string(operation) == "a read"
                                  ? db->scalar("select count(*) from T").isValid()
                                  : db->execute("insert into T (name) values ('martin')");
            EXPECT_FALSE(done);
            EXPECT_EQ(db->errorCode(), SQLITE_BUSY) << db->errorMessage().toStdString();
            EXPECT_FALSE(db->failedOnMovedFile());
            EXPECT_EQ(waits, 1) << "waited once for the look and once more for the statement";
        }
    }
    // Let go, the file is the program's as it left it.
    EXPECT_EQ(db->scalar("select count(*) from T").toInt(), 1) << db->errorMessage().toStdString();
}
