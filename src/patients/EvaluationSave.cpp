/*
 * Writes one evaluation, together with the patient it belongs to, along one of three paths chosen
 * from the two ids: a new patient with its first evaluation, a new evaluation of a stored patient,
 * or the rewrite of a stored evaluation. Each path writes the patient row, then calls
 * prepSixChaines for the box texts, then reads the evaluation date, writes the grille row and ends
 * with committed(). A failure along the way builds a Stopped Outcome through stop, failed or
 * rollBack. That Outcome carries a message, an AfficheErr place and text, or the date field to
 * return to.
 */
#include "patients/EvaluationSave.h"

#include <optional>

#include "app/DatabaseFailure.h"
#include "app/MovedDatabase.h"
#include "files/Database.h"
#include "patients/PatientSearch.h"
#include "platform/TextUtil.h"

namespace evaluationsave {

namespace {

// Texts for the message box when a save stops; the two date texts are always paired with
// Outcome::badDate.
const QString patientInconnu = QStringLiteral("Une erreur est survenue, la fiche patient est inconnue");
const QString grilleInconnue = QStringLiteral("Une erreur est survenue, la grille est inconnue");
const QString dateNaissanceIncorrecte = QStringLiteral("La date de naissance est incorrecte");
const QString dateEvaluationIncorrecte = QStringLiteral("La date d'évaluation est incorrecte");

// A date as stored: the empty text (never a null) for an empty field, the day otherwise;
// none when the text does not name a day.
std::optional<QString> storedDate(const QString& typed)
{
    // An empty field is never refused as a bad date.
    if (typed.isEmpty()) return QStringLiteral("");
    const std::optional<QDate> date = platform::readTypedDate(typed);
    if (!date) return std::nullopt;
    return patientsearch::storedDate(*date);
}

// Stored texts are trimmed, and empty rather than null.
QString stored(const QString& text)
{
    const QString t = platform::trim(text);
    return t.isNull() ? QStringLiteral("") : t;
}

// Every Stopped outcome is built here, so newPatientId and newGrilleId stay 0 unless the save
// commits.
Outcome stop(QString message = QString())
{
    Outcome o;
    o.end = Outcome::End::Stopped;
    o.message = std::move(message);
    return o;
}

// A file no longer the one opened is no fault of the database's: what to do is said instead. A
// statement that failed says, without `message`, that nothing was saved and why.
Outcome failed(const files::Database& db, const QString& message = QString())
{
    // failedAfterCommit decides which of the two texts lostDatabaseMessage may return; a non-empty
    // result takes precedence over the caller's message.
    const QString lost = lostDatabaseMessage(
        db, db.failedAfterCommit() ? moveddatabase::evaluationNotTaken : moveddatabase::evaluationKept);
    if (!lost.isEmpty()) return stop(lost);
    if (!message.isEmpty()) return stop(message);
    return stop(databaseFailureMessage(db, QStringLiteral("L'évaluation n'a pas été enregistrée"), QString(),
                                       QStringLiteral("Elle reste ouverte avec son codage, et peut encore "
                                                      "être imprimée.")));
}

// A failure after the first write: the message is taken before the rollback clears it.
Outcome rollBack(files::Database& db, const QString& message = QString())
{
    Outcome o = failed(db, message);
    db.rollback();
    return o;
}

// A date that does not read stops the save; the message names its field.
Outcome badDate(Outcome o, Outcome::Date date)
{
    o.badDate = date;
    return o;
}

Outcome committed(files::Database& db, Outcome o)
{
    // A failed commit rolls back and reports the generic failure, which drops any ids gathered in
    // o.
    if (!db.commit()) return rollBack(db);
    o.end = Outcome::End::Committed;
    return o;
}

QVariantList patientValues(const Fields& f, const QString& dateNaissance)
{
    // The order matches the column lists of both the insert and the update of Patients;
    // updatePatient appends IDPat for its where clause.
    return {stored(f.nom),     stored(f.prenom), stored(f.adresse),
            stored(f.dossier), dateNaissance,    ageValue(f.age)};
}

QVariantList grilleValues(const Fields& f, const QString& dateEvaluation,
                          const storedcolumns::SixChaines& boxes)
{
    // These values follow IDPatient in insertGrille and come before the two ids in the update; the
    // six box texts follow in SixChaines order, which must match nefaitpas..aucunpb. Example: gir
    // "5B" stores GIR 5 and GIRLettre "B".
    QVariantList values{stored(f.evaluateur), dateEvaluation, girValue(f.gir), girLettre(f.gir)};
    for (const QString& chaine : boxes) values << chaine;
    return values;
}

const QString insertGrille = QStringLiteral(
    "insert into Grilles (IDPatient, Evaluateur, DateEvaluation, GIR, GIRLettre, nefaitpas, spontanement, "
    "totalement, correctement, habituellement, aucunpb) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

enum class Found { Yes, No, Failed };

// A failed select is kept apart from a missing row, so a database fault is not reported as an
// unknown patient.
Found patientExists(files::Database& db, qint64 idPatient)
{
    bool any = false;
    if (!db.select(QStringLiteral("select IDPat from Patients where IDPat=?"), {idPatient},
                   [&](const files::Row&) { any = true; }))
        return Found::Failed;
    return any ? Found::Yes : Found::No;
}

// The write-back of a known patient's row, shared by both cases that update it; none
// when it went through.
std::optional<Outcome> updatePatient(files::Database& db, qint64 idPatient, const Fields& f,
                                     bool afficheErrOnDate)
{
    // Checked before the update, so a bad date stops the save before this row is written.
    // afficheErrOnDate chooses the AfficheErr route instead of the message box.
    const std::optional<QString> dateNaissance = storedDate(f.dateNaissance);
    if (!dateNaissance) {
        if (!afficheErrOnDate) return badDate(stop(dateNaissanceIncorrecte), Outcome::Date::Naissance);
        Outcome o = stop();
        o.afficheErr = true;
        o.errPlace = dateNaissanceIncorrecte;
        return badDate(o, Outcome::Date::Naissance);
    }
    QVariantList values = patientValues(f, *dateNaissance);
    values << idPatient;
    if (!db.execute(
            QStringLiteral("update Patients set Nom=?, Prenom=?, Adresse=?, Dossier=?, DateNaissance=?, "
                           "Age=? where IDPat=?"),
            values))
        return rollBack(db);
    // None means go on: the caller continues with the box texts and the grille row.
    return std::nullopt;
}

Outcome newPatient(files::Database& db, const Fields& f,
                   const std::function<storedcolumns::SixChaines()>& prepSixChaines)
{
    // Checked before the insert, so a bad birth date stops the save before any write.
    const std::optional<QString> dateNaissance = storedDate(f.dateNaissance);
    if (!dateNaissance) return badDate(stop(dateNaissanceIncorrecte), Outcome::Date::Naissance);
    if (!db.execute(QStringLiteral("insert into Patients (Nom, Prenom, Adresse, Dossier, DateNaissance, Age) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    patientValues(f, *dateNaissance))) {
        // A moved file gets only what failed() builds: the lost-database text or the generic
        // failure.
        if (db.failedOnMovedFile()) return rollBack(db, QString());
        // A cause the user can act on needs no word to support.
        if (databaseFailedOutside(db))
            return rollBack(db, QStringLiteral("Insert patients : ") + db.errorMessage());
        // Like every other failed write: the window stays open with its coding for a retry.
        Outcome o = stop();
        o.afficheErr = true;
        o.errPlace = QStringLiteral("Insert patients");
        o.errText = db.errorMessage();
        db.rollback();
        return o;
    }
    Outcome o;
    // Held in o only until the commit; any later failure returns a fresh Outcome, so the id
    // reaches the caller only once committed.
    o.newPatientId = db.lastInsertId();
    // Called only once the patient row exists; a bad evaluation date after this point also undoes
    // the patient insert.
    const storedcolumns::SixChaines boxes = prepSixChaines();

    const std::optional<QString> dateEvaluation = storedDate(f.dateEvaluation);
    if (!dateEvaluation) return badDate(rollBack(db, dateEvaluationIncorrecte), Outcome::Date::Evaluation);
    // IDPatient comes first, matching the first placeholder of insertGrille.
    QVariantList values{o.newPatientId};
    values << grilleValues(f, *dateEvaluation, boxes);
    if (!db.execute(insertGrille, values))
        return rollBack(db, QStringLiteral("Insert grilles : ") + db.errorMessage());
    o.newGrilleId = db.lastInsertId();
    return committed(db, o);
}

Outcome newEvaluation(files::Database& db, qint64 idPatient, const Fields& f,
                      const std::function<storedcolumns::SixChaines()>& prepSixChaines)
{
    switch (patientExists(db, idPatient)) {
        case Found::Failed:
            return failed(db, QStringLiteral("Select from patients : ") + db.errorMessage());
        case Found::No:
            // Deleted while the window was open: nothing to attach the evaluation to.
            return stop(patientInconnu);
        case Found::Yes:
            break;
    }
    // On this path a bad birth date goes through AfficheErr (afficheErrOnDate is true); a failed
    // update has already been rolled back.
    if (std::optional<Outcome> failed = updatePatient(db, idPatient, f, true)) return *failed;
    const storedcolumns::SixChaines boxes = prepSixChaines();

    const std::optional<QString> dateEvaluation = storedDate(f.dateEvaluation);
    // The " 2" suffix, like "Insert grilles 2", sets this path's texts apart from newPatient's.
    if (!dateEvaluation)
        return badDate(rollBack(db, dateEvaluationIncorrecte + QStringLiteral(" 2")),
                       Outcome::Date::Evaluation);
    QVariantList values{idPatient};
    values << grilleValues(f, *dateEvaluation, boxes);
    if (!db.execute(insertGrille, values))
        return rollBack(db, QStringLiteral("Insert grilles 2 : ") + db.errorMessage());
    Outcome o;
    o.newGrilleId = db.lastInsertId();
    return committed(db, o);
}

// Unlike newEvaluation, a failed patient select here gets the generic failure text, and a bad
// birth date goes to the message box.
Outcome storedEvaluation(files::Database& db, qint64 idPatient, qint64 idGrille, const Fields& f,
                         const std::function<storedcolumns::SixChaines()>& prepSixChaines)
{
    switch (patientExists(db, idPatient)) {
        case Found::Failed:
            return failed(db);
        case Found::No:
            return stop(patientInconnu);
        case Found::Yes:
            break;
    }
    if (std::optional<Outcome> failed = updatePatient(db, idPatient, f, false)) return *failed;
    const storedcolumns::SixChaines boxes = prepSixChaines();

    // The evaluation must still be this patient's; otherwise nothing of the save is kept
    // and the window stays open with the user's coding.
    bool found = false;
    // Runs after the patient update, so a grille that is missing or belongs to another patient
    // also undoes that update.
    if (!db.select(QStringLiteral("select IDGrille from Grilles where IDGrille=? and IDPatient=?"),
                   {idGrille, idPatient}, [&](const files::Row&) { found = true; }))
        return rollBack(db);
    if (!found) return rollBack(db, grilleInconnue);

    const std::optional<QString> dateEvaluation = storedDate(f.dateEvaluation);
    if (!dateEvaluation) return badDate(rollBack(db, dateEvaluationIncorrecte), Outcome::Date::Evaluation);
    QVariantList values = grilleValues(f, *dateEvaluation, boxes);
    // The row is matched on both ids, as the select above checked.
    values << idGrille << idPatient;
    if (!db.execute(QStringLiteral("update Grilles set Evaluateur=?, DateEvaluation=?, GIR=?, GIRLettre=?, "
                                   "nefaitpas=?, spontanement=?, totalement=?, correctement=?, "
                                   "habituellement=?, aucunpb=? where IDGrille=? and IDPatient=?"),
                    values))
        return rollBack(db);
    // A rewrite creates no rows, so both ids stay 0.
    return committed(db, Outcome());
}

}  // namespace

// Nom is tested first, so an empty nom hides an age fault. An age is refused when its value falls
// outside 1..160, and text that is not a number, or only spaces, reads as 0 and is refused too.
// Example: " 42 " passes and "abc" gives Age; an empty age passes and is stored as 0.
IdentityFault checkIdentity(const QString& nom, const QString& age)
{
    if (platform::trim(nom).isEmpty()) return IdentityFault::NomVide;
    if (!age.isEmpty()) {
        const int32_t value = ageValue(age);
        if (value > 160 || value < 1) return IdentityFault::Age;
    }
    return IdentityFault::None;
}

int32_t ageValue(const QString& age) { return platform::trim(age).toInt(); }

// Only the first character is read, so "" or a leading letter gives 0.
int32_t girValue(const QString& gir) { return gir.left(1).toInt(); }

// Only a two-character text has a letter; "5" and "" both give "".
QString girLettre(const QString& gir) { return gir.size() == 2 ? gir.right(1) : QStringLiteral(""); }

Case caseOf(qint64 idPatient, qint64 idGrille)
{
    // A grille id without a patient id matches no case, so save writes nothing.
    if (idPatient == 0) return idGrille == 0 ? Case::NewPatient : Case::None;
    return idGrille == 0 ? Case::NewEvaluation : Case::StoredEvaluation;
}

Outcome save(files::Database& db, qint64 idPatient, qint64 idGrille, const Fields& fields,
             const std::function<storedcolumns::SixChaines()>& prepSixChaines)
{
    switch (caseOf(idPatient, idGrille)) {
        case Case::NewPatient:
            return newPatient(db, fields, prepSixChaines);
        case Case::NewEvaluation:
            return newEvaluation(db, idPatient, fields, prepSixChaines);
        case Case::StoredEvaluation:
            return storedEvaluation(db, idPatient, idGrille, fields, prepSixChaines);
        case Case::None:
            break;
    }
    // Nothing is written on this path.
    Outcome o;
    o.end = Outcome::End::Nothing;
    return o;
}

}  // namespace evaluationsave
