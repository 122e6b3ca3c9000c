/*
 * Tests files::Database against a fresh SQLite file for each test. The fixture creates table T in
 * a temporary folder and commits it, so every test starts outside any transaction. The tests check
 * that bound values are stored as data and not as SQL, that writes open a transaction that
 * rollback undoes while reads open none, and that an error lasts until the next statement. They
 * also check that failureHook can force a chosen result code on a statement, and that connect
 * refuses a file that is not a database or does not exist.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include "files/Database.h"

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.create(dir.filePath("t.db")));
        ASSERT_TRUE(db.execute("create table T (id integer primary key, name text, n integer)"));
        // Committing here leaves nothing open, which the transaction test relies on when it first
        // expects no transaction.
        ASSERT_TRUE(db.commit());
    }
    // count goes through the same connection, so after a rollback it shows what was undone.
    qint64 count() { return db.scalar("select count(*) from T").toLongLong(); }
    QTemporaryDir dir;
    files::Database db;
};

}  // namespace

TEST_F(DatabaseTest, ValuesTravelAsParametersNotAsSql)
{
    // The value holds a quote and a second statement. Reading it back unchanged, with T still
    // present, shows it was bound and not spliced into the SQL.
    const QString hostile = "x'); drop table T; --";
    ASSERT_TRUE(db.execute("insert into T (name, n) values (?, ?)", {hostile, 7}));
    QString read;
    ASSERT_TRUE(db.select("select name, n from T where name = ?", {hostile},
                          [&](const files::Row& r) { read = r.text(0); }));
    EXPECT_EQ(read, hostile);
    // T started empty and id is an integer primary key, so the first row gets id 1.
    EXPECT_EQ(db.lastInsertId(), 1);
}

TEST_F(DatabaseTest, ChangesOpenATransactionThatRollbackUndoes)
{
    EXPECT_FALSE(db.inTransaction());
    ASSERT_TRUE(db.select("select * from T", {}, [](const files::Row&) {}));
    EXPECT_FALSE(db.inTransaction()) << "a read opens no transaction";
    ASSERT_TRUE(db.execute("insert into T (name) values ('a')"));
    EXPECT_TRUE(db.inTransaction());
    db.rollback();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(), 0);
    // With nothing open, rollback has no effect, and after the commit it cannot remove the
    // committed row, so count stays 1.
    db.rollback();  // nothing open: nothing happens
    ASSERT_TRUE(db.execute("insert into T (name) values ('b')"));
    ASSERT_TRUE(db.commit());
    db.rollback();
    EXPECT_EQ(count(), 1);
}

TEST_F(DatabaseTest, ErrorsAreKeptUntilTheNextStatement)
{
    // Table Nope does not exist, so the statement fails and its error stays readable until the
    // next successful statement clears it.
    EXPECT_FALSE(db.execute("insert into Nope values (1)"));
    EXPECT_TRUE(db.error());
    EXPECT_EQ(db.errorCode(), 1);
    EXPECT_TRUE(db.errorMessage().contains("Nope"));
    EXPECT_TRUE(db.execute("insert into T (name) values ('a')"));
    EXPECT_FALSE(db.error());
}

TEST_F(DatabaseTest, FailureHookFailsTheChosenStatement)
{
    // The hook returns a code to force on a statement, or 0 to let it run; here only the delete
    // fails.
    db.failureHook = [](const QString& sql) { return sql.contains("delete") ? 19 : 0; };
    ASSERT_TRUE(db.execute("insert into T (name) values ('a')"));
    EXPECT_FALSE(db.execute("delete from T"));
    EXPECT_EQ(db.errorCode(), 19);
    // The insert before the failed delete was still in the open transaction, so rollback leaves T
    // empty.
    db.rollback();
    EXPECT_EQ(count(), 0);
}

TEST(Database, ConnectingReadsTheSchemaSoOtherFilesFail)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("not-a-db.rsd");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' carry no SQLite header, so connect fails when it reads the schema.
    f.write(QByteArray(4096, 'x'));
    f.close();
    files::Database db;
    EXPECT_FALSE(db.connect(path));
    EXPECT_EQ(db.errorCode(), SQLITE_NOTADB);
    EXPECT_EQ(db.errorMessage(), "le fichier n'est pas une base de données");
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.connect(dir.filePath("missing.rsd"))) << "connect never creates";
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.rsd")));
}

// The common result codes are told in French, chosen by their code; what SQLite says of anything
// else (a table, a column, a constraint) is kept in its words.
TEST_F(DatabaseTest, SQLitesCommonMessagesAreInFrenchAndTheOthersInItsOwnWords)
{
    const struct {
        int code;
        const char* message;
    } forced[] = {
        {SQLITE_BUSY,
         "un autre programme tient le fichier de la base de données, et ne l'a pas libéré pendant l'attente"},
        {SQLITE_READONLY, "tentative d'écriture dans une base de données en lecture seule"},
        {SQLITE_IOERR, "erreur d'entrée-sortie sur le disque"},
        {SQLITE_FULL, "la base de données ou le disque est plein"},
        {SQLITE_CANTOPEN, "impossible d'ouvrir le fichier de la base de données"},
        {SQLITE_NOTADB, "le fichier n'est pas une base de données"},
        {SQLITE_CORRUPT, "le fichier de la base de données est endommagé"},
        {SQLITE_IOERR_WRITE, "erreur d'entrée-sortie sur le disque"},
    };
    for (const auto& f : forced) {
        SCOPED_TRACE(f.code);
        // The hook captures f by reference, so each pass forces the current row's code.
        db.failureHook = [&](const QString&) { return f.code; };
        EXPECT_FALSE(db.execute("insert into T (name) values ('a')"));
        EXPECT_EQ(db.errorMessage(), QString::fromUtf8(f.message));
    }
    // With the hook cleared, real SQLite failures follow, and their messages keep SQLite's own
    // words.
    db.failureHook = nullptr;
    ASSERT_TRUE(db.execute("create table U (x not null)"));
    EXPECT_FALSE(db.execute("insert into U values (null)"));
    EXPECT_EQ(db.errorMessage(), "NOT NULL constraint failed: U.x");
    EXPECT_FALSE(db.execute("select nope from T"));
    EXPECT_EQ(db.errorMessage(), "no such column: nope");
}
