#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "files/Database.h"
#include "files/FileReplacement.h"
#include "support/HardLink.h"

namespace {

// Whether a write to `target` is refused as landing on the database or a file SQLite keeps beside it.
bool landsOnDatabase(const QString& target, const QString& database)
{
    const files::WriteOutcome outcome = files::FileReplacement(target, {{database, true}}).check();
    return outcome.isRefused() && outcome.refusal == files::WriteOutcome::Refusal::KeptFile;
}

}  // namespace

TEST(KeptFile, AFileIsTheDatabaseByWhatItIsNotByItsName)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    ASSERT_TRUE(folder.mkpath("Documents/copies"));
    const QString database = folder.filePath("Documents/TavelorProDB.rsd");
    for (const QString& path : {database, folder.filePath("Documents/copies/TavelorProDB.rsd")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SQLite format 3");
    }
    ASSERT_TRUE(QFile::link(database, folder.filePath("link")));
    ASSERT_TRUE(QFile::link(folder.filePath("link"), folder.filePath("link-to-link")));
    ASSERT_TRUE(QFile::link(database + "-wal", folder.filePath("link-to-log")));
    ASSERT_TRUE(hardLink(database, folder.filePath("hard")));
    ASSERT_TRUE(QFile::link(folder.filePath("Documents"), folder.filePath("folder-link")));
    {
        QFile journal(database + "-journal");
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* path;
        bool database;
    } cases[] = {
        {"Documents/TavelorProDB.rsd", true},
        {"Documents/copies/../TavelorProDB.rsd", true},
        {"link", true},
        {"link-to-link", true},
        {"hard", true},
        {"folder-link/TavelorProDB.rsd", true},
        {"Documents/TavelorProDB.rsd-journal", true},  // while it exists
        {"folder-link/TavelorProDB.rsd-journal", true},
        {"Documents/TavelorProDB.rsd-shm", true},
        {"link-to-log", true},  // leads where the log would be made
        {"Documents/copies/TavelorProDB.rsd", false},
        {"Documents/tavelorprodb.rsd", false},
        {"Documents/TavelorProDB.rsd.pdf", false},
        {"Documents/TavelorProDB.rsd-journal.txt", false},
        {"missing-folder/TavelorProDB.rsd", false},
        {"Documents", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(landsOnDatabase(folder.filePath(c.path), database), c.database);
    }
    EXPECT_FALSE(landsOnDatabase(QString(), database));
    EXPECT_FALSE(landsOnDatabase(database, QString())) << "no database open";
}

// SQLite names its journal and its log after the file the database's path leads to: when that path
// is a link, they are made beside the file, never beside the link.
TEST(KeptFile, TheSideFilesAreThoseBesideTheFileTheDatabaseLinkLeadsTo)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    ASSERT_TRUE(folder.mkpath("real"));
    ASSERT_TRUE(folder.mkpath("Documents"));
    const QString file = folder.filePath("real/base.db");
    const QString database = folder.filePath("Documents/TavelorProDB.rsd");
    {
        files::Database made;
        ASSERT_TRUE(made.create(file));
        ASSERT_TRUE(made.execute("create table t (x)"));
        ASSERT_TRUE(made.commit());
    }
    ASSERT_TRUE(QFile::link(file, database));
    {
        files::Database open;
        ASSERT_TRUE(open.connect(database));
        ASSERT_TRUE(open.execute("insert into t values (1)"));
        EXPECT_TRUE(QFile::exists(file + "-journal")) << "where SQLite keeps its journal";
        EXPECT_FALSE(QFile::exists(database + "-journal"));
        open.rollback();
    }
    const struct {
        const char* path;
        bool database;
    } cases[] = {
        {"Documents/TavelorProDB.rsd", true},
        {"real/base.db", true},
        {"real/base.db-journal", true},
        {"real/base.db-wal", true},
        {"real/base.db-shm", true},
        {"Documents/TavelorProDB.rsd-journal", false},
        {"Documents/TavelorProDB.rsd-wal", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(landsOnDatabase(folder.filePath(c.path), database), c.database);
    }
}
