#include <gtest/gtest.h>
#include <sqlite3.h>

#include "files/Database.h"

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
