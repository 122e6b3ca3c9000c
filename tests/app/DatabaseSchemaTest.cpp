#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>
#include <QVariant>

#include "app/DatabaseSchema.h"
#include "files/Database.h"

namespace {

// A column of the program's tables, its type as the program declares it, and two values as the
// program writes them there (bound with their type): the digits a user may type, an empty date,
// a whole number, a letter of the GIR, the boxes of a grid.
struct Column {
    QString table;
    QString name;
    QString declared;
    QVariantList values;
};

const QString boxes = QStringLiteral("0;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1");

const QList<Column> columns = {
    {"Patients", "Nom", "text", {"00789", "DUPONT"}},
    {"Patients", "Prenom", "text", {"1e3", "Jean"}},
    {"Patients", "Adresse", "text", {"12", ""}},
    {"Patients", "Dossier", "text", {"00042", "1.50"}},
    {"Patients", "DateNaissance", "date", {"1930-05-01 00:00:00", ""}},
    {"Patients", "Age", "integer", {85, 0}},
    {"Grilles", "IDPatient", "integer", {qint64(4294967301), qint64(1)}},
    {"Grilles", "Evaluateur", "text", {"0123", "Martin"}},
    {"Grilles", "DateEvaluation", "date", {"2015-03-07 00:00:00", ""}},
    {"Grilles", "GIR", "integer", {4, 0}},
    {"Grilles", "GIRLettre", "text", {"A", ""}},
    {"Grilles", "nefaitpas", "text", {boxes, boxes}},
    {"Grilles", "spontanement", "text", {boxes, boxes}},
    {"Grilles", "totalement", "text", {boxes, boxes}},
    {"Grilles", "correctement", "text", {boxes, boxes}},
    {"Grilles", "habituellement", "text", {boxes, boxes}},
    {"Grilles", "aucunpb", "text", {boxes, boxes}},
};

// The program's two tables, with one column's declared type changed.
bool makeTables(files::Database& db, const QString& changed, const QString& type)
{
    for (const QString table : {"Patients", "Grilles"}) {
        QStringList definitions{(table == "Patients" ? "IDPat" : "IDGrille") +
                                QString(" integer NOT NULL PRIMARY KEY")};
        for (const Column& c : columns) {
            if (c.table == table) definitions << c.name + " " + (c.name == changed ? type : c.declared);
        }
        if (!db.execute("create table " + table + " (" + definitions.join(", ") + ")")) return false;
    }
    return db.commit();
}

// Whether SQLite gives back, value and type, what the program wrote in the column.
bool keepsWhatIsWritten(files::Database& db, const Column& column)
{
    for (const QVariant& value : column.values) {
        QStringList names;
        QVariantList row;
        for (const Column& c : columns) {
            if (c.table != column.table) continue;
            names << c.name;
            row << (c.name == column.name ? value : c.values.first());
        }
        const QString marks = QStringList(QList<QString>(names.size(), "?")).join(", ");
        if (!db.execute("insert into " + column.table + " (" + names.join(", ") + ") values (" + marks + ")",
                        row))
            return false;
        bool same = false;
        db.select("select typeof(" + column.name + "), " + column.name + " from " + column.table +
                      " where rowid = last_insert_rowid()",
                  {}, [&](const files::Row& r) {
                      const bool number = value.typeId() != QMetaType::QString;
                      same = number ? r.text(0) == "integer" && r.integer(1) == value.toLongLong()
                                    : r.text(0) == "text" && r.text(1) == value.toString();
                  });
        if (!same) return false;
    }
    return db.commit();
}

// Whether SQLite gives a new row of the table, inserted without its key, the row id as key: what
// the program needs of a key, asked of SQLite rather than read from the declaration.
bool keyIsTheRowId(files::Database& db, const QString& table, const QString& key)
{
    const QString other = table == "Patients" ? "Nom" : "Evaluateur";
    if (!db.execute("insert into " + table + " (" + other + ") values ('NOUVEAU')")) return false;
    bool numbered = false;
    db.select("select typeof(" + key + ") from " + table + " where " + key + " = last_insert_rowid()", {},
              [&](const files::Row& r) { numbered = r.text(0) == "integer"; });
    db.rollback();
    return numbered;
}

}  // namespace

// The rule is checked against SQLite itself: a file is refused for a column's type exactly when
// SQLite would change, in that column, a value the program writes there.
TEST(DatabaseSchema, AColumnTypeIsRefusedExactlyWhenSQLiteWouldChangeWhatTheProgramWrites)
{
    const QString types[] = {
        "text",   "varchar(40)",      "nchar(10)", "clob",          "",        "blob", "integer",  "int",
        "bigint", "tinyint",          "numeric",   "decimal(5,2)",  "boolean", "date", "datetime", "real",
        "float",  "double precision", "string",    "floating point"};
    for (const Column& column : columns) {
        for (const QString& type : types) {
            SCOPED_TRACE((column.name + " " + type).toStdString());
            files::Database db;
            ASSERT_TRUE(db.create(":memory:"));
            ASSERT_TRUE(makeTables(db, column.name, type));
            const std::optional<QString> problem = databaseschema::tableProblem(db);
            const bool kept = keepsWhatIsWritten(db, column);
            EXPECT_EQ(!problem.has_value(), kept) << (problem ? problem->toStdString() : "accepted");
            if (problem) {
                EXPECT_TRUE(problem->contains("« " + type + " »", Qt::CaseInsensitive))
                    << problem->toStdString();
            }
        }
    }

    // The tables as the program makes them, whose columns keep all it writes.
    files::Database made;
    ASSERT_TRUE(made.create(":memory:"));
    ASSERT_TRUE(made.execute(databaseschema::createPatients));
    ASSERT_TRUE(made.execute(databaseschema::createGrilles));
    ASSERT_TRUE(made.commit());
    EXPECT_EQ(databaseschema::tableProblem(made), std::nullopt);
    for (const Column& column : columns)
        EXPECT_TRUE(keepsWhatIsWritten(made, column)) << column.name.toStdString();
}

// The rule is checked against SQLite itself: a key is refused exactly when SQLite does not make it
// the row id of a new row, however it is declared.
TEST(DatabaseSchema, AKeyIsRefusedExactlyWhenSQLiteDoesNotMakeItTheRowId)
{
    // The key's column, then what ends the table's definition; %1 is the key's name.
    const struct {
        const char* key;
        const char* end;
    } declarations[] = {
        {"%1 integer NOT NULL PRIMARY KEY", ")"},
        {"%1 INTEGER PRIMARY KEY", ")"},
        {"%1 integer primary key asc", ")"},
        {"%1 Integer Primary Key Autoincrement", ")"},
        {"\"%1\" \"INTEGER\" primary key", ")"},
        {"%1 integer", ", primary key (%1))"},
        {"%1 integer", ", primary key (%1 desc))"},
        {"%1 integer primary key", ", rowid text)"},
        {"%1 integer PRIMARY KEY DESC", ")"},
        {"%1 int primary key", ")"},
        {"%1 bigint primary key", ")"},
        {"%1 integer(10) primary key", ")"},
        {"%1 integer primary key", ") without rowid"},
        {"%1 integer", ", primary key (%1, Nom)) without rowid"},
        {"%1 integer", ", primary key (%1, Nom))"},
        {"%1 integer unique", ")"},
        {"%1 integer", ")"},
    };
    const QString columns[] = {
        "Nom text, Prenom text, Adresse text, Dossier text, DateNaissance date, Age integer",
        "IDPatient integer, Evaluateur text, DateEvaluation date, GIR integer, GIRLettre text, nefaitpas "
        "text, spontanement text, totalement text, correctement text, habituellement text, aucunpb text"};
    for (const auto& d : declarations) {
        for (const QString table : {"Patients", "Grilles"}) {
            const QString key = table == "Patients" ? "IDPat" : "IDGrille";
            const QString rest = table == "Patients" ? columns[0] : columns[1];
            const QString end =
                QString(d.end).arg(key).replace("Nom", table == "Patients" ? "Nom" : "Evaluateur");
            const QString create =
                "create table " + table + " (" + QString(d.key).arg(key) + ", " + rest + end;
            SCOPED_TRACE(create.toStdString());
            files::Database db;
            ASSERT_TRUE(db.create(":memory:"));
            ASSERT_TRUE(db.execute(create));
            ASSERT_TRUE(db.execute(table == "Patients" ? databaseschema::createGrilles
                                                       : databaseschema::createPatients));
            ASSERT_TRUE(db.commit());
            const std::optional<QString> problem = databaseschema::tableProblem(db);
            const bool rowId = keyIsTheRowId(db, table, key);
            EXPECT_EQ(!problem.has_value(), rowId) << (problem ? problem->toStdString() : "accepted");
            if (problem) {
                EXPECT_EQ(*problem, "La colonne " + key + " de la table " + table +
                                        " n'est pas déclarée « integer primary key » : une nouvelle ligne "
                                        "n'y recevrait pas de numéro.");
            }
        }
    }
}

// SQLite that cannot tell which column is the row id (a file busy, no memory) is not taken for a
// key refused: the table is refused for what SQLite met.
TEST(DatabaseSchema, AKeyThatCannotBeLookedAtRefusesTheTableForTheRealCause)
{
    const struct {
        int code;
        QString cause;
    } failures[] = {
        {SQLITE_BUSY,
         "un autre programme tient le fichier de la base de données, et ne l'a pas libéré pendant l'attente"},
        {SQLITE_NOMEM, "mémoire insuffisante"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.code);
        files::Database db;
        ASSERT_TRUE(db.create(":memory:"));
        ASSERT_TRUE(db.execute(databaseschema::createPatients) && db.execute(databaseschema::createGrilles) &&
                    db.commit());
        db.failureHook = [&](const QString& sql) { return sql.startsWith("select rowid") ? f.code : 0; };
        EXPECT_EQ(databaseschema::tableProblem(db), "La table Patients ne peut pas être lue : " + f.cause);
    }
}
