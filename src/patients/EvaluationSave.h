#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "patients/StoredColumns.h"

namespace files {
class Database;
}  // namespace files

// Writing a patient and an evaluation to the database, apart from any window: the
// evaluation window hands in its field texts and ids, shows what comes back and brings
// the lists up to date.
namespace evaluationsave {

// The evaluation window's texts as they stand once the names have been normalised.
struct Fields {
    QString nom;
    QString prenom;
    QString evaluateur;
    QString adresse;
    QString dossier;
    QString dateNaissance;   // DD/MM/YYYY or empty
    QString age;             // digits or empty
    QString dateEvaluation;  // DD/MM/YYYY or empty
    QString gir;             // "1" to "4", or "5"/"6" and a letter
};

// The checks made before anything is normalised or written.
enum class IdentityFault { None, NomVide, Age };
IdentityFault checkIdentity(const QString& nom, const QString& age);

// An empty age is stored as 0.
int32_t ageValue(const QString& age);
// "5B" -> 5 and "B"; "3" -> 3 and "".
int32_t girValue(const QString& gir);
QString girLettre(const QString& gir);

enum class Case { NewPatient, NewEvaluation, StoredEvaluation, None };
Case caseOf(qint64 idPatient, qint64 idGrille);

struct Outcome {
    enum class End {
        Committed,  // written; the window closes
        Nothing,    // no case applies; the window closes
        Stopped,    // nothing kept; the window stays open
    };
    End end = End::Stopped;
    // Shown in a message box when not empty...
    QString message;
    // ...or through App.AfficheErr with this place and error text.
    bool afficheErr = false;
    QString errPlace;
    QString errText;
    // The date field that the message names, where the keyboard goes back for a correction.
    enum class Date { None, Naissance, Evaluation };
    Date badDate = Date::None;
    // Row ids written by an insert (0 when none).
    qint64 newPatientId = 0;
    qint64 newGrilleId = 0;
};

// Runs the inserts and updates of one save in one transaction, ended by a commit or a
// rollback. The rows are those of idPatient and idGrille only; a stored evaluation is
// updated on both ids. prepSixChaines rebuilds the box texts from the window, once the
// patient row is written.
Outcome save(files::Database& db, qint64 idPatient, qint64 idGrille, const Fields& fields,
             const std::function<storedcolumns::SixChaines()>& prepSixChaines);

}  // namespace evaluationsave
