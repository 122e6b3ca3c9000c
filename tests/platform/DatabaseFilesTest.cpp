/*
 * Tests isDatabaseFile(path, database) on a temporary folder that holds the database, a same-named
 * copy in a subfolder, symbolic links, a hard link and a dangling link. A path counts as the
 * database when it leads to the database's own file, or when it names the file's "-journal" or
 * "-shm" companion or leads to its "-wal" one. The same name in another folder does not count, nor
 * does another case, an added suffix, a missing folder or a folder. An empty path, or an empty
 * database, always gives false.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/DatabaseFiles.h"
#include "support/HardLink.h"

TEST(DatabaseFiles, AFileIsTheDatabaseByWhatItIsNotByItsName)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    ASSERT_TRUE(folder.mkpath("Documents/copies"));
    const QString database = folder.filePath("Documents/TavelorProDB.rsd");
    for (const QString& path : {database, folder.filePath("Documents/copies/TavelorProDB.rsd")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Both files get the same bytes, so rejecting the copy shows that content alone does not
        // decide.
        file.write("SQLite format 3");
    }
    ASSERT_TRUE(QFile::link(database, folder.filePath("link")));
    ASSERT_TRUE(QFile::link(folder.filePath("link"), folder.filePath("link-to-link")));
    // No "-wal" file exists, so this link dangles.
    ASSERT_TRUE(QFile::link(database + "-wal", folder.filePath("link-to-log")));
    ASSERT_TRUE(hardLink(database, folder.filePath("hard")));
    const struct {
        const char* path;
        bool database;
    } cases[] = {
        {"Documents/TavelorProDB.rsd", true},
        {"Documents/copies/../TavelorProDB.rsd", true},
        {"link", true},
        {"link-to-link", true},
        {"hard", true},
        {"Documents/TavelorProDB.rsd-journal", true},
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
        // Each relative path is joined to the temporary folder. The "../" case only resolves to
        // the database after normalizing.
        EXPECT_EQ(platform::isDatabaseFile(folder.filePath(c.path), database), c.database);
    }
    EXPECT_FALSE(platform::isDatabaseFile(QString(), database));
    EXPECT_FALSE(platform::isDatabaseFile(database, QString())) << "no database open";
}
