#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include "files/Database.h"
#include "files/HeldFile.h"

// What SQLite answers is told in French: its words for a code alone are English, and so are said in
// the program's own; a text of its own that names what it met (a table, a column, a trigger's words)
// or the program's own words for a failure stay as they are.
TEST(DatabaseMessage, SqlitesWordsForACodeAreSaidInFrench)
{
    for (int code = 1; code <= SQLITE_DONE; ++code) {
        const QString english = QString::fromUtf8(sqlite3_errstr(code));
        const QString said = files::databaseMessage(code, english);
        EXPECT_FALSE(said.isEmpty()) << code;
        EXPECT_NE(said, english) << code;
        // Without a text of SQLite's, the same.
        EXPECT_EQ(files::databaseMessage(code, QString()), said) << code;
    }
    EXPECT_EQ(files::databaseMessage(SQLITE_ERROR, "no such table: Nope"), "no such table: Nope");
    EXPECT_EQ(files::databaseMessage(SQLITE_CONSTRAINT, "refus"), "refus");
    EXPECT_EQ(files::databaseMessage(SQLITE_MISUSE, "La base de données n'est pas ouverte"),
              "La base de données n'est pas ouverte");
}

// What SQLite's check finds wrong in a database's content, said in French too: its own report of it is
// English.
TEST(DatabaseMessage, ADamagedContentIsSaidInFrench)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("damaged.rsd"));
    {
        files::Database db;
        ASSERT_TRUE(db.create(path));
        ASSERT_TRUE(db.execute(QStringLiteral("create table T (x text)")));
        ASSERT_TRUE(db.execute(QStringLiteral("create index I on T (x)")));
        ASSERT_TRUE(db.execute(QStringLiteral("insert into T values ('AAAAAAAAAAAA')")));
        ASSERT_TRUE(db.commit());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The row's value in the table, not in the index that follows it: the two disagree.
    const qsizetype at = bytes.indexOf("AAAAAAAAAAAA");
    ASSERT_GE(at, 0);
    bytes.replace(at, 12, "BBBBBBBBBBBB");
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString problem;
    EXPECT_FALSE(files::heldDatabaseContent(int(file.handle()), problem));
    EXPECT_EQ(problem.toStdString(), "la vérification de SQLite y a trouvé des données endommagées");
}
