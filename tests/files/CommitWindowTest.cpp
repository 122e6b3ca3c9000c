#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "files/Database.h"
#include "files/FileStamp.h"
#include "support/OtherPrograms.h"
#include "support/ProcessState.h"

// The moments between two looks at the database file: inside the commit, and between SQLite's
// unlock and the look after it. Another program's write there is seen and never taken in as the
// program's own; a reader there, or a look at the file that fails once, refuses nothing for good.

namespace {

const char* const writtenDuringSave =
    "un autre programme a écrit dans le fichier de la base de données pendant un enregistrement";

// Another process, as another program is: the kernel tells its writes from the program's own.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

struct Files {
    QTemporaryDir dir;
    QString path = dir.filePath("base.rsd");
    QString backup = dir.filePath("backup.rsd");

    // A database of table T with DUPONT, and its backup of the same shape with MARTIN.
    std::unique_ptr<files::Database> open(bool held)
    {
        auto db = std::make_unique<files::Database>();
        if (held && db->hold(path) != files::FileLock::Outcome::Held) return nullptr;
        if (!db->create(path) || !db->execute("create table T (id integer primary key, name text)") ||
            !db->execute("insert into T (name) values ('dupont')") || !db->commit())
            return nullptr;
        files::Database other;
        if (!QFile::copy(path, backup) || !other.connect(backup) ||
            !other.execute("update T set name = 'martin'") || !other.commit())
            return nullptr;
        other.close();
        return db;
    }
};

// Runs `act` once, at `moment` of the next commit.
class AtCommit {
public:
    AtCommit(const char* moment, std::function<bool()> act)
    {
        files::Database::commitHook() = [this, moment = std::string(moment),
                                         act = std::move(act)](const char* now) {
            if (done_ || moment != now) return;
            done_ = true;
            acted_ = act();
        };
    }
    ~AtCommit() { files::Database::commitHook() = nullptr; }
    bool acted() const { return done_ && acted_; }

private:
    bool done_ = false;
    bool acted_ = false;
};

void expectRefusedForGood(files::Database& db)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(db.select("select name from T", {}, [](const files::Row&) {}));
        EXPECT_TRUE(db.failedOnMovedFile());
        EXPECT_FALSE(db.execute("insert into T (name) values ('leroy')"));
        EXPECT_TRUE(db.failedOnMovedFile());
        EXPECT_FALSE(db.inTransaction());
        EXPECT_FALSE(db.checkFile());
    }
}

}  // namespace

// A backup copied in place, or another SQLite program's commit, while the program commits: the save
// is not a success, the error says so, the file is refused from then on, and nothing more is written.
TEST(CommitWindow, AnotherProgramsWriteDuringTheCommitIsNoSuccess)
{
    const struct {
        const char* what;
        const char* moment;
        std::function<bool(const Files&)> write;
        // What the file holds once the other program is done: its bytes alone.
        bool itsBytes;
    } writes[] = {
        {"a backup copied in place while SQLite commits", "commit",
         [](const Files& f) {
             return run("cp", {f.backup, f.path});
         },
         false},
        {"a backup copied in place once SQLite has committed", "committed",
         [](const Files& f) {
             return run("cp", {f.backup, f.path});
         },
         true},
        {"the sqlite3 shell's write once SQLite has committed", "committed",
         [](const Files& f) {
             return run("sqlite3", {f.path, "update T set name = 'moreau'"});
         },
         false},
    };
    for (const bool held : {true, false}) {
        for (const auto& w : writes) {
            SCOPED_TRACE(std::string(w.what) + (held ? ", lock held" : ", no lock"));
            Files files;
            auto db = files.open(held);
            ASSERT_TRUE(db);
            const QByteArray backup = fileContent(files.backup);
            ASSERT_TRUE(db->execute("insert into T (name) values ('durand')"));
            bool committed = false;
            {
                AtCommit at(w.moment, [&] { return w.write(files); });
                committed = db->commit();
                ASSERT_TRUE(at.acted());
            }
            EXPECT_FALSE(committed);
            EXPECT_TRUE(db->failedOnMovedFile());
            EXPECT_TRUE(db->failedAfterCommit());
            EXPECT_EQ(db->errorMessage(), writtenDuringSave);
            EXPECT_EQ(db->fileState(), files::FileState::WrittenDuringSave);
            const QByteArray placed = fileContent(files.path);
            if (w.itsBytes) {
                EXPECT_EQ(placed, backup);
            }
            expectRefusedForGood(*db);
            EXPECT_EQ(db->errorMessage(), writtenDuringSave) << "said so at every refusal";
            db->close();
            EXPECT_EQ(fileContent(files.path), placed);
            EXPECT_FALSE(QFile::exists(files.path + "-journal"));
        }
    }
}

// The same moment after a rollback, and after the check that the file can be written (a change rolled
// back): another program's write there is seen at the next look, never taken in.
TEST(CommitWindow, AnotherProgramsWriteAfterARollbackIsSeen)
{
    const struct {
        const char* what;
        std::function<bool(files::Database&)> end;
    } ends[] = {
        {"a rollback",
         [](files::Database& db) {
             if (!db.execute("insert into T (name) values ('durand')")) return false;
             db.rollback();
             return true;
         }},
        {"the check that the file can be written", [](files::Database& db) { return db.checkWritable(); }},
    };
    for (const bool held : {true, false}) {
        for (const auto& e : ends) {
            SCOPED_TRACE(std::string(e.what) + (held ? ", lock held" : ", no lock"));
            Files files;
            auto db = files.open(held);
            ASSERT_TRUE(db);
            // SQLite then keeps its pages: the backup bears the file's own change counter.
            ASSERT_TRUE(
                otherprograms::setChangeCounter(files.backup, otherprograms::changeCounter(files.path)));
            ASSERT_TRUE(otherprograms::waitPastLastWrite(files.path));
            {
                AtCommit at("rolled back", [&] { return run("cp", {files.backup, files.path}); });
                ASSERT_TRUE(e.end(*db));
                ASSERT_TRUE(at.acted());
            }
            EXPECT_EQ(fileContent(files.path), fileContent(files.backup));
            expectRefusedForGood(*db);
            EXPECT_EQ(db->fileState(), files::FileState::Changed);
            db->close();
            EXPECT_EQ(fileContent(files.path), fileContent(files.backup));
        }
    }
}

// Another connection's commit in the same window, from this very process, as SQLite tells it.
TEST(CommitWindow, AnotherConnectionsCommitOnceSQLiteHasCommittedIsSeen)
{
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "lock held" : "no lock");
        Files files;
        auto db = files.open(held);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("insert into T (name) values ('durand')"));
        bool committed = false;
        {
            AtCommit at("committed", [&] {
                sqlite3* other = nullptr;
                const bool written = sqlite3_open_v2(files.path.toUtf8().constData(), &other,
                                                     SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                                     sqlite3_exec(other, "update T set name = 'moreau' where name = 'dupont'",
                                                  nullptr, nullptr, nullptr) == SQLITE_OK;
                sqlite3_close(other);
                return written;
            });
            committed = db->commit();
            ASSERT_TRUE(at.acted());
        }
        EXPECT_FALSE(committed);
        EXPECT_EQ(db->errorMessage(), writtenDuringSave);
        const QByteArray placed = fileContent(files.path);
        expectRefusedForGood(*db);
        db->close();
        EXPECT_EQ(fileContent(files.path), placed);
    }
}

// A transaction long enough to write its pages before its commit leaves the file's stamp telling
// nothing: another program's write during it is still seen, and nothing is committed over it.
TEST(CommitWindow, AnotherProgramsWriteDuringALongTransactionIsSeen)
{
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "lock held" : "no lock");
        Files files;
        auto db = files.open(held);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("pragma cache_size = 10"));
        for (int i = 0; i < 3000; ++i)
            ASSERT_TRUE(db->execute("insert into T (name) values (?)", {QString(400, QLatin1Char('x'))}));
        ASSERT_TRUE(run("cp", {files.backup, files.path}));
        EXPECT_FALSE(db->commit());
        EXPECT_TRUE(db->failedOnMovedFile());
        EXPECT_FALSE(db->failedAfterCommit()) << "seen before SQLite committed";
        EXPECT_EQ(db->fileState(), files::FileState::Changed);
        const QByteArray placed = fileContent(files.path);
        expectRefusedForGood(*db);
        db->close();
        EXPECT_EQ(fileContent(files.path), placed);
    }
}

// Programs that only read the file in the window (a backup taken with the sqlite3 shell, which opens
// the file for writing to read it, a plain copy from it) raise no alarm: the save is a success, and the
// program works on.
TEST(CommitWindow, AReaderInTheWindowRaisesNoAlarm)
{
    const struct {
        const char* what;
        // SQLite's own readers wait while it commits.
        const char* moment;
        std::function<bool(const Files&, const QString& copy)> read;
    } readers[] = {
        {"the sqlite3 shell's .backup", "committed",
         [](const Files& f, const QString& copy) {
             return run("sqlite3", {f.path, QStringLiteral(".backup '%1'").arg(copy)});
         }},
        {"cp from the database", "commit",
         [](const Files& f, const QString& copy) {
             return run("cp", {f.path, copy});
         }},
        {"cp from the database", "committed",
         [](const Files& f, const QString& copy) {
             return run("cp", {f.path, copy});
         }},
    };
    for (const auto& r : readers) {
        {
            const char* const moment = r.moment;
            SCOPED_TRACE(std::string(r.what) + ", at " + moment);
            Files files;
            auto db = files.open(true);
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->execute("insert into T (name) values ('durand')"));
            const QString copy = files.dir.filePath("copy.rsd");
            {
                AtCommit at(moment, [&] { return r.read(files, copy); });
                EXPECT_TRUE(db->commit()) << db->errorMessage().toStdString();
                ASSERT_TRUE(at.acted());
            }
            EXPECT_TRUE(QFile::exists(copy));
            EXPECT_EQ(db->fileState(), files::FileState::Ours);
            EXPECT_EQ(db->scalar("select count(*) from T").toInt(), 2) << db->errorMessage().toStdString();
            EXPECT_TRUE(db->execute("insert into T (name) values ('leroy')"));
            EXPECT_TRUE(db->commit()) << db->errorMessage().toStdString();
            db->close();
            files::Database look;
            ASSERT_TRUE(look.connect(files.path));
            EXPECT_EQ(look.scalar("select count(*) from T").toInt(), 3);
        }
    }
}

// A look at the file's attributes that fails (a share's hiccup): that operation fails, said as the
// system says it, and the next one looks again and works; another program's write is still seen after.
TEST(CommitWindow, AFailedLookAtTheFileFailsThatOperationOnly)
{
    const char* const unreadable =
        "les attributs du fichier de la base de données ne peuvent pas être lus : une erreur d'entrée-sortie";
    const struct {
        const char* what;
        // Which look at the file's attributes fails, counted from the operation's first.
        int failing;
        std::function<bool(files::Database&)> operation;
        // Whether the operation went through none the less: a commit SQLite made is a success.
        bool succeeds;
    } looks[] = {
        {"a statement's first look", 0,
         [](files::Database& db) { return db.execute("insert into T (name) values ('durand')"); }, false},
        {"a read's first look", 0,
         [](files::Database& db) { return db.scalar("select count(*) from T").isValid(); }, false},
        {"the look before a commit", 1,
         [](files::Database& db) {
             return db.execute("insert into T (name) values ('durand')") && db.commit();
         },
         false},
        {"the look after a commit", 2,
         [](files::Database& db) {
             return db.execute("insert into T (name) values ('durand')") && db.commit();
         },
         true},
        {"the check of the file", 0, [](files::Database& db) { return db.checkFile(); }, false},
    };
    for (const bool held : {true, false}) {
        for (const auto& l : looks) {
            SCOPED_TRACE(std::string(l.what) + (held ? ", lock held" : ", no lock"));
            Files files;
            auto db = files.open(held);
            ASSERT_TRUE(db);
            const QByteArray before = fileContent(files.path);
            int calls = 0;
            files::stampFailureHook() = [&] { return calls++ == l.failing ? EIO : 0; };
            const bool done = l.operation(*db);
            files::stampFailureHook() = nullptr;
            ASSERT_GT(calls, l.failing) << "the look was made";
            EXPECT_EQ(done, l.succeeds);
            if (!l.succeeds) {
                EXPECT_EQ(db->errorMessage(), unreadable);
                EXPECT_TRUE(db->failedOutside());
                EXPECT_FALSE(db->failedOnMovedFile());
                EXPECT_FALSE(db->inTransaction());
                EXPECT_EQ(fileContent(files.path), before) << "nothing written";
            }
            EXPECT_NE(db->fileState(), files::FileState::Changed);
            // The next operation looks again.
            EXPECT_TRUE(db->checkFile()) << db->errorMessage().toStdString();
            EXPECT_TRUE(db->execute("insert into T (name) values ('leroy')"))
                << db->errorMessage().toStdString();
            EXPECT_TRUE(db->commit()) << db->errorMessage().toStdString();
            EXPECT_EQ(db->scalar("select count(*) from T where name = 'leroy'").toInt(), 1);
            // And another program's write is seen after it.
            ASSERT_TRUE(otherprograms::waitPastLastWrite(files.path));
            ASSERT_TRUE(run("cp", {files.backup, files.path}));
            EXPECT_FALSE(db->checkFile());
            EXPECT_TRUE(db->failedOnMovedFile());
            db->close();
            EXPECT_EQ(fileContent(files.path), fileContent(files.backup));
            files::Database look;
            ASSERT_TRUE(look.connect(files.backup));
            EXPECT_EQ(look.scalar("select count(*) from T").toInt(), 1);
        }
    }
}

// The look by name that tells a file moved or replaced: a failure to look (an I/O error on a share's
// hiccup) fails that operation only, as for the attributes; no file under the name is a change.
TEST(CommitWindow, AFailedLookByNameFailsThatOperationOnly)
{
    const struct {
        int error;
        bool changed;
    } answers[] = {{EIO, false}, {ENOMEM, false}, {ENOENT, true}, {ESTALE, true}};
    for (const auto& a : answers) {
        SCOPED_TRACE(std::strerror(a.error));
        Files files;
        auto db = files.open(true);
        ASSERT_TRUE(db);
        const QByteArray before = fileContent(files.path);
        int calls = 0;
        files::FileLock::failureHook() = [&](const char* call) {
            return std::string(call) == "name" && calls++ == 0 ? a.error : 0;
        };
        const bool done = db->execute("insert into T (name) values ('durand')");
        files::FileLock::failureHook() = nullptr;
        ASSERT_EQ(calls, 1) << "the look by name was made";
        EXPECT_FALSE(done);
        EXPECT_FALSE(db->inTransaction());
        EXPECT_EQ(fileContent(files.path), before) << "nothing written";
        EXPECT_EQ(db->failedOnMovedFile(), a.changed) << db->errorMessage().toStdString();
        EXPECT_EQ(db->fileState(), a.changed ? files::FileState::Changed : files::FileState::Unreadable);
        if (a.changed) continue;
        EXPECT_TRUE(db->errorMessage().startsWith(
            "les attributs du fichier de la base de données ne peuvent pas être lus : "))
            << db->errorMessage().toStdString();
        // The next operation looks again, and works.
        EXPECT_TRUE(db->execute("insert into T (name) values ('leroy')")) << db->errorMessage().toStdString();
        EXPECT_TRUE(db->commit()) << db->errorMessage().toStdString();
        EXPECT_EQ(db->scalar("select count(*) from T where name = 'leroy'").toInt(), 1);
    }
}
