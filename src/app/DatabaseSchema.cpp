#include "app/DatabaseSchema.h"

#include <QStringList>

#include "platform/Database.h"

namespace databaseschema {

const QString createPatients = QStringLiteral(
    "create table Patients (IDPat integer NOT NULL PRIMARY KEY, Nom text, Prenom text, Adresse text, "
    "Dossier text, DateNaissance date, Age integer)");
const QString createGrilles = QStringLiteral(
    "create table Grilles (IDGrille integer NOT NULL PRIMARY KEY, IDPatient integer, Evaluateur text, "
    "DateEvaluation date, GIR integer, GIRLettre text, nefaitpas text, spontanement text, totalement text, "
    "correctement text, habituellement text, aucunpb text)");

const QString patientIndexName = QStringLiteral("GrillesParPatient");
const QString createPatientIndex =
    QStringLiteral("create index if not exists GrillesParPatient on Grilles (IDPatient)");

namespace {

struct Table {
    QString name;
    QStringList columns;  // the key first
};

// Every column some part of the program reads or writes.
const Table tables[] = {
    {QStringLiteral("Patients"), {"IDPat", "Nom", "Prenom", "Adresse", "Dossier", "DateNaissance", "Age"}},
    {QStringLiteral("Grilles"),
     {"IDGrille", "IDPatient", "Evaluateur", "DateEvaluation", "GIR", "GIRLettre", "nefaitpas",
      "spontanement", "totalement", "correctement", "habituellement", "aucunpb"}},
};

std::optional<QString> keyProblem(platform::Database& db, const Table& table)
{
    // A new row gets its number only when the key stands for SQLite's row id; any other key
    // would leave it empty, and an evaluation would be filed under another patient's number.
    const QString key = table.columns.first();
    int keys = 0;
    bool rowId = false;
    db.select(QStringLiteral("select name, type, pk from pragma_table_info(?)"), {table.name},
              [&](const platform::Row& r) {
                  if (r.integer(2) == 0) return;
                  ++keys;
                  rowId = r.text(0).compare(key, Qt::CaseInsensitive) == 0 &&
                          r.text(1).compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0;
              });
    if (keys == 1 && rowId) return std::nullopt;
    return QStringLiteral(
               "La colonne %1 de la table %2 n'est pas déclarée « integer primary key » : "
               "une nouvelle ligne n'y recevrait pas de numéro.")
        .arg(key, table.name);
}

}  // namespace

bool hasPatientTables(platform::Database& db)
{
    for (const Table& table : tables) {
        if (db.columns(table.name).isEmpty()) return false;
    }
    return true;
}

std::optional<QString> tableProblem(platform::Database& db)
{
    for (const Table& table : tables) {
        const QStringList found = db.columns(table.name);
        if (db.error())
            return QStringLiteral("La table %1 ne peut pas être lue : %2").arg(table.name, db.errorMessage());
        if (found.isEmpty()) return QStringLiteral("La table %1 est absente.").arg(table.name);
        QStringList missing;
        for (const QString& column : table.columns) {
            // SQLite names ignore letter case.
            if (!found.contains(column, Qt::CaseInsensitive)) missing << column;
        }
        if (missing.size() == 1)
            return QStringLiteral("Il manque la colonne %1 à la table %2.").arg(missing.first(), table.name);
        if (!missing.isEmpty())
            return QStringLiteral("Il manque les colonnes %1 à la table %2.")
                .arg(missing.join(QStringLiteral(", ")), table.name);
        if (auto problem = keyProblem(db, table)) return problem;
    }
    return std::nullopt;
}

std::optional<QString> writeProblem(platform::Database& db)
{
    if (db.isReadOnly())
        return QStringLiteral(
            "Le fichier est en lecture seule : aucune grille ne pourrait y être enregistrée.");
    if (!db.checkWritable())
        return QStringLiteral("Le fichier ne peut pas être modifié : ") + db.errorMessage();
    return std::nullopt;
}

bool ensurePatientIndex(platform::Database& db)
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
