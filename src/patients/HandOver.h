#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "patients/StoredColumns.h"

class App;

namespace files {
class Database;
}  // namespace files

// What the patient-file window stages on App before it opens the evaluation window:
// read from the database, then written into App's hand-over fields. No window here.
namespace handover {

// A patient's row as stored (the date as stored, the age as its digits or empty).
struct PatientRow {
    QString nom;
    QString prenom;
    QString adresse;
    QString dossier;
    QString dateNaissance;
    QString age;
};

// An evaluation's row as stored.
struct GrilleRow {
    QString evaluateur;
    QString dateEvaluation;
    storedcolumns::SixChaines chaines;
};

// None when the query fails or finds no row; the database's error tells which.
std::optional<PatientRow> readPatient(files::Database& db, qint64 idPatient);
// The evaluation only when it is that patient's; the database's error tells a failure likewise.
std::optional<GrilleRow> readGrille(files::Database& db, qint64 idPatient, qint64 idGrille);

// The patient's identity, with an empty evaluator and evaluation date.
void stagePatient(App& app, const PatientRow& patient);
// The evaluator, the evaluation date and the six box texts.
void stageGrille(App& app, const GrilleRow& grille);
// Every identity text empty.
void stageNoIdentity(App& app);
void stageBlankGrid(App& app);

// App's six box texts, in column order.
storedcolumns::SixChaines chainesOf(const App& app);
void setChaines(App& app, const storedcolumns::SixChaines& chaines);

}  // namespace handover
