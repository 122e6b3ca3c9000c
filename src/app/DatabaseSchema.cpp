#include "app/DatabaseSchema.h"

#include <QStringList>

#include "files/Database.h"

namespace databaseschema {

const QString createPatients = QStringLiteral(
    "create table if not exists Patients (IDPat integer NOT NULL PRIMARY KEY, Nom text, Prenom text, "
    "Adresse text, Dossier text, DateNaissance date, Age integer)");
const QString createGrilles = QStringLiteral(
    "create table if not exists Grilles (IDGrille integer NOT NULL PRIMARY KEY, IDPatient integer, "
    "Evaluateur text, DateEvaluation date, GIR integer, GIRLettre text, nefaitpas text, spontanement text, "
    "totalement text, correctement text, habituellement text, aucunpb text)");

const QString patientIndexName = QStringLiteral("GrillesParPatient");
const QString createPatientIndex =
    QStringLiteral("create index if not exists GrillesParPatient on Grilles (IDPatient)");

namespace {

// What the program writes in a column, which decides the declared types that keep it as written.
enum class Stored {
    Key,      // the row id, checked on its own
    Text,     // what the user types, digits alone included ("00789")
    Integer,  // whole numbers, compared and summed as numbers
    Coded,    // texts of the program's making that never read as a number, whatever the type:
              // a date ("2015-03-07 00:00:00" or ""), a GIR's letter, a grid's boxes ("0;1;...")
};

struct Column {
    QString name;
    Stored stored;
};

struct Table {
    QString name;
    QList<Column> columns;  // the key first
};

// Every column some part of the program reads or writes.
const Table tables[] = {
    {QStringLiteral("Patients"),
     {{"IDPat", Stored::Key},
      {"Nom", Stored::Text},
      {"Prenom", Stored::Text},
      {"Adresse", Stored::Text},
      {"Dossier", Stored::Text},
      {"DateNaissance", Stored::Coded},
      {"Age", Stored::Integer}}},
    {QStringLiteral("Grilles"),
     {{"IDGrille", Stored::Key},
      {"IDPatient", Stored::Integer},
      {"Evaluateur", Stored::Text},
      {"DateEvaluation", Stored::Coded},
      {"GIR", Stored::Integer},
      {"GIRLettre", Stored::Coded},
      {"nefaitpas", Stored::Coded},
      {"spontanement", Stored::Coded},
      {"totalement", Stored::Coded},
      {"correctement", Stored::Coded},
      {"habituellement", Stored::Coded},
      {"aucunpb", Stored::Coded}}},
};

// SQLite's column affinity, from the declared type by its rules, in their order.
enum class Affinity { Integer, Text, None, Real, Numeric };

Affinity affinityOf(const QString& declared)
{
    // SQLite compares ASCII letters only, without case.
    const QByteArray type = declared.toUtf8().toUpper();
    if (type.contains("INT")) return Affinity::Integer;
    if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT")) return Affinity::Text;
    if (type.contains("BLOB") || type.isEmpty()) return Affinity::None;
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB")) return Affinity::Real;
    return Affinity::Numeric;
}

// A column whose declared type would make SQLite change what the program writes: a text of
// digits turned into a number, a whole number turned into text or into a real.
std::optional<QString> typeProblem(files::Database& db, const Table& table)
{
    std::optional<QString> problem;
    db.select(
        QStringLiteral("select name, type from pragma_table_info(?)"), {table.name},
        [&](const files::Row& r) {
            if (problem) return;
            const QString name = r.text(0);
            const QString type = r.text(1);
            const Affinity affinity = affinityOf(type);
            for (const Column& column : table.columns) {
                if (column.name.compare(name, Qt::CaseInsensitive) != 0) continue;
                if (column.stored == Stored::Text && affinity != Affinity::Text && affinity != Affinity::None)
                    problem = QStringLiteral(
                                  "La colonne %1 de la table %2 est déclarée « %3 » : un texte fait de "
                                  "chiffres y serait changé en nombre (« 00789 » deviendrait 789).")
                                  .arg(column.name, table.name, type);
                if (column.stored == Stored::Integer &&
                    (affinity == Affinity::Text || affinity == Affinity::Real))
                    problem = QStringLiteral(
                                  "La colonne %1 de la table %2 est déclarée « %3 » : ses nombres n'y "
                                  "seraient pas gardés comme des nombres entiers.")
                                  .arg(column.name, table.name, type);
            }
        });
    return problem;
}

// The database's error met while reading a table.
QString unreadable(const files::Database& db, const Table& table)
{
    return QStringLiteral("La table %1 ne peut pas être lue : %2").arg(table.name, db.errorMessage());
}

std::optional<QString> keyProblem(files::Database& db, const Table& table)
{
    // A new row gets its number only when the key stands for SQLite's row id; any other key
    // would leave it empty, and an evaluation would be filed under another patient's number.
    // SQLite says which column that is: a declaration may look like it and not be it.
    const QString key = table.columns.first().name;
    const QString rowId = db.rowIdColumn(table.name);
    if (db.error()) return unreadable(db, table);
    if (rowId.compare(key, Qt::CaseInsensitive) == 0) return std::nullopt;
    return QStringLiteral(
               "La colonne %1 de la table %2 n'est pas déclarée « integer primary key » : "
               "une nouvelle ligne n'y recevrait pas de numéro.")
        .arg(key, table.name);
}

}  // namespace

std::optional<QString> tableProblem(files::Database& db)
{
    for (const Table& table : tables) {
        const QStringList found = db.columns(table.name);
        if (db.error()) return unreadable(db, table);
        if (found.isEmpty()) return QStringLiteral("La table %1 est absente.").arg(table.name);
        QStringList missing;
        for (const Column& column : table.columns) {
            // SQLite names ignore letter case.
            if (!found.contains(column.name, Qt::CaseInsensitive)) missing << column.name;
        }
        if (missing.size() == 1)
            return QStringLiteral("Il manque la colonne %1 à la table %2.").arg(missing.first(), table.name);
        if (!missing.isEmpty())
            return QStringLiteral("Il manque les colonnes %1 à la table %2.")
                .arg(missing.join(QStringLiteral(", ")), table.name);
        if (auto problem = keyProblem(db, table)) return problem;
        if (auto problem = typeProblem(db, table)) return problem;
    }
    return std::nullopt;
}

std::optional<QString> writeProblem(files::Database& db)
{
    if (db.isReadOnly())
        return QStringLiteral(
            "Le fichier est en lecture seule : aucune grille ne pourrait y être enregistrée.");
    if (!db.checkWritable()) return db.errorAbout(QStringLiteral("Le fichier ne peut pas être modifié : "));
    return std::nullopt;
}

bool ensurePatientIndex(files::Database& db)
{
    // Looked up first: a file that already has it is left as it is, not even committed to.
    const QVariant found = db.scalar(
        QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ? collate nocase"),
        {patientIndexName});
    if (!found.isValid()) return false;
    if (found.toLongLong() > 0) return true;
    if (!db.execute(createPatientIndex) || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

}  // namespace databaseschema
