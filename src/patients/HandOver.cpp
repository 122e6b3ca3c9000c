/*
 * Reads one patient row or one evaluation row through the database's select callback, then copies
 * it into App's hand-over fields for the evaluation window to read. readPatient and readGrille
 * keep only the first row that arrives and return none when the query fails. The stage functions
 * overwrite App's texts. stagePatient clears the evaluator and the evaluation date, so stageGrille
 * must run after it for those two to survive.
 */
#include "patients/HandOver.h"

#include "app/App.h"
#include "files/Database.h"
#include "patients/PatientSearch.h"

namespace handover {

std::optional<PatientRow> readPatient(files::Database& db, qint64 idPatient)
{
    std::optional<PatientRow> found;
    const patientsearch::Query query = patientsearch::patient(idPatient);
    const bool ran = db.select(query.sql, query.params, [&](const files::Row& r) {
        // Only the first row is kept; any later row the query returns is ignored.
        if (found) return;
        found = PatientRow{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5)};
    });
    // A failed query gives none even if a row had already arrived, so the caller tells a failure
    // from a missing row only through the database's error.
    if (!ran) return std::nullopt;
    return found;
}

std::optional<GrilleRow> readGrille(files::Database& db, qint64 idPatient, qint64 idGrille)
{
    std::optional<GrilleRow> found;
    const bool ran =
        db.select(QStringLiteral(
                      "select Evaluateur, DateEvaluation, nefaitpas, spontanement, totalement, correctement, "
                      "habituellement, aucunpb from Grilles where IDPatient=? and IDGrille=?"),
                  {idPatient, idGrille}, [&](const files::Row& r) {
                      if (found) return;
                      GrilleRow g{r.text(0), r.text(1), {}};
                      // The six box texts follow the evaluator and the date in the selected
                      // fields, in the array's order: column c is field 2 + c, so c = 0 reads
                      // nefaitpas and c = 5 reads aucunpb.
                      for (int c = 0; c < grid::kColumnCount; ++c) g.chaines[c] = r.text(2 + c);
                      found = std::move(g);
                  });
    if (!ran) return std::nullopt;
    return found;
}

void stagePatient(App& app, const PatientRow& p)
{
    app.NomDB = p.nom;
    app.PrenomDB = p.prenom;
    app.EvaluateurDB.clear();
    app.AdresseDB = p.adresse;
    app.DossierDB = p.dossier;
    // The date is staged in the form App's FrenchDate gives it, not as stored.
    app.DateNaissanceDB = app.FrenchDate(p.dateNaissance);
    // An age left empty at the save is stored as 0.
    app.AgeDB = p.age == QLatin1String("0") ? QString() : p.age;
    app.DateEvaluationDB.clear();
}

void stageGrille(App& app, const GrilleRow& g)
{
    app.EvaluateurDB = g.evaluateur;
    app.DateEvaluationDB = app.FrenchDate(g.dateEvaluation);
    setChaines(app, g.chaines);
}

void stageNoIdentity(App& app)
{
    for (QString* text : {&app.NomDB, &app.PrenomDB, &app.EvaluateurDB, &app.AdresseDB, &app.DossierDB,
                          &app.DateNaissanceDB, &app.AgeDB, &app.DateEvaluationDB})
        text->clear();
}

void stageBlankGrid(App& app)
{
    storedcolumns::SixChaines blank;
    blank.fill(storedcolumns::blank());
    setChaines(app, blank);
}

storedcolumns::SixChaines chainesOf(const App& app)
{
    return {app.nefaitpasDB,    app.spontanementDB,   app.totalementDB,
            app.correctementDB, app.habituellementDB, app.aucunpbDB};
}

// Same index order as chainesOf, so setChaines(app, chainesOf(app)) leaves the six texts
// unchanged.
void setChaines(App& app, const storedcolumns::SixChaines& c)
{
    app.nefaitpasDB = c[0];
    app.spontanementDB = c[1];
    app.totalementDB = c[2];
    app.correctementDB = c[3];
    app.habituellementDB = c[4];
    app.aucunpbDB = c[5];
}

}  // namespace handover
