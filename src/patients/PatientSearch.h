#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <vector>

// The queries of the patient-file window, built from the texts of its criteria fields.
// Every typed text reaches SQLite as a bound parameter: the text criteria are prefix
// matches (the text followed by "%", so "%" and "_" typed stay wildcards), the age and
// the dates exact matches.
namespace patientsearch {

// The eight criteria exactly as typed (not trimmed; an empty masked field is "").
struct Criteria {
    QString evaluateur;
    QString dateEvaluation;  // DD/MM/YYYY
    QString nom;
    QString prenom;
    QString adresse;
    QString dossier;
    QString age;
    QString dateNaissance;  // DD/MM/YYYY
};

enum class Fault { None, DateEvaluation, DateNaissance };

struct Query {
    QString sql;
    QVariantList params;
    // A filled date criterion that names no day: no query to run.
    Fault fault = Fault::None;
};

// The patients matching the criteria, once each, ordered by surname. Fields: IDPat, Nom,
// Prenom, DateNaissance, Adresse, Dossier, Age. An evaluation criterion joins Grilles, so
// a patient without evaluations is then never found.
Query patients(const Criteria& criteria);

// Whether a criterion is filled, so that the list may hold only some of the patients.
bool narrows(const Criteria& criteria);

// The number of evaluations of every patient that has any: IDPatient, count. One pass
// over the whole table, for a list of every patient.
QString evaluationCounts();

// The number of evaluations of each of the listed patients, each found through the
// index: position in ids, count (0 for a patient without evaluations).
Query evaluationCountsOf(const std::vector<qint64>& ids);

// The patient's own row. Fields: Nom, Prenom, Adresse, Dossier, DateNaissance, Age.
Query patient(qint64 idPat);

// The evaluations of one patient that match the two evaluation criteria, ordered by
// their stored date. Fields: IDGrille, Evaluateur, DateEvaluation, GIR, GIRLettre.
Query evaluations(qint64 idPat, const QString& evaluateur, const QString& dateEvaluation);

// A date as the save stores it: YYYY-MM-DD 00:00:00.
QString storedDate(const QDate& date);

}  // namespace patientsearch
