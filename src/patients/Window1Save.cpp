/*
 * Saves the evaluation window's patient and evaluation, then mirrors the result in an open
 * patient-file window. shownContent snapshots the eight identity fields and the six box texts;
 * noteFilled keeps that snapshot, and hasUnsavedChanges compares against it, so noteFilled must
 * run once the window is filled. EnregistrerPB_Action checks the name and age, normalises case,
 * gathers the fields and calls evaluationsave::save. That call gets a callback that encodes the
 * boxes through App's handover only when save asks for them. The outcome decides the message, the
 * field to focus and whether the window closes or stays open.
 */
#include "app/App.h"
#include "files/Database.h"
#include "form/Window1.h"
#include "patients/EvaluationSave.h"
#include "patients/HandOver.h"
#include "patients/ListColumns.h"
#include "patients/RechercheW.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"

// Saving the patient and the evaluation of the evaluation window. The save acts on the
// ids the window was created with, and finds the lists' rows by their hidden ids, so a
// selection made in the patient-file window meanwhile never redirects it.

void Window1::PrepSixChaines()
{
    // The texts are left in App's handover; the save callback reads them back with
    // handover::chainesOf right after this call.
    handover::setChaines(*App::Instance(), storedcolumns::encode([this](ColonneCase c, int row) {
        return box(c, row)->value();
    }));
}

QStringList Window1::shownContent() const
{
    // The order of the items only has to be the same in each call, since the whole list is
    // compared at once.
    QStringList shown;
    for (const platform::TextField* field : {NomEF(), PrenomEF(), EvaluateurEF(), AdresseEF(), DossierEF(),
                                             DateNaissanceEF(), AgeEF(), DateEvalEF()})
        shown << field->text();
    for (const QString& column :
         storedcolumns::encode([this](ColonneCase c, int row) { return box(c, row)->value(); }))
        shown << column;
    return shown;
}

void Window1::noteFilled() { filled_ = shownContent(); }

bool Window1::hasUnsavedChanges() const { return shownContent() != filled_; }

void Window1::EnregistrerPB_Action(platform::PushButton*)
{
    using evaluationsave::IdentityFault;
    using End = evaluationsave::Outcome::End;
    platform::Ui& ui = platform::Ui::current();
    App& app = *App::Instance();

    // The age is passed empty so that only the name is checked before case is normalised; the age
    // gets its own check afterwards.
    if (evaluationsave::checkIdentity(NomEF()->text(), QString()) == IdentityFault::NomVide) {
        ui.message(QStringLiteral("Le champ 'Nom' est vide, l'enregistrement ne peut avoir lieu."));
        NomEF()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Case is rewritten in the fields themselves, so it stays on screen even when the age check
    // then stops the save.
    NomEF()->setText(platform::upperCase(NomEF()->text()));
    PrenomEF()->setText(platform::titleCase(PrenomEF()->text()));
    EvaluateurEF()->setText(platform::titleCase(EvaluateurEF()->text()));
    if (evaluationsave::checkIdentity(NomEF()->text(), AgeEF()->text()) == IdentityFault::Age) {
        ui.message(QStringLiteral("Excusez-moi mais êtes-vous certain de l'âge de votre patient !"));
        AgeEF()->setFocus(Qt::OtherFocusReason);
        return;
    }

    evaluationsave::Fields fields;
    fields.nom = NomEF()->text();
    fields.prenom = PrenomEF()->text();
    fields.evaluateur = EvaluateurEF()->text();
    fields.adresse = AdresseEF()->text();
    fields.dossier = DossierEF()->text();
    fields.dateNaissance = DateNaissanceEF()->text();
    fields.age = AgeEF()->text();
    fields.dateEvaluation = DateEvalEF()->text();
    fields.gir = GIRST()->text();

    // Taken from the ids the window was created with, never from the patient-file window's
    // selection.
    const qint64 idPatient = ownPatientId;
    const qint64 idGrille = ownGrilleId;
    const evaluationsave::Outcome outcome =
        evaluationsave::save(*app.BaseAG, idPatient, idGrille, fields, [this, &app] {
            PrepSixChaines();
            return handover::chainesOf(app);
        });

    if (outcome.afficheErr)
        app.AfficheErr(outcome.errPlace, outcome.errText);
    else if (!outcome.message.isEmpty())
        ui.message(outcome.message);
    // As after the name and age messages, the keyboard is back in the field to correct.
    switch (outcome.badDate) {
        case evaluationsave::Outcome::Date::Naissance:
            DateNaissanceEF()->setFocus(Qt::OtherFocusReason);
            break;
        case evaluationsave::Outcome::Date::Evaluation:
            DateEvalEF()->setFocus(Qt::OtherFocusReason);
            break;
        case evaluationsave::Outcome::Date::None:
            break;
    }

    // Stopped keeps the window open for a correction, Nothing closes it without touching the
    // lists, and only Committed goes on.
    switch (outcome.end) {
        case End::Stopped:
            return;
        case End::Nothing:
            close();
            return;
        case End::Committed:
            break;
    }

    // The lists follow only what the commit kept, and only in an open patient-file window.
    RechercheW* file = platform::Window::findOpen<RechercheW>();
    // With idPatient 0, no list row is looked up or changed.
    if (file && idPatient != 0) {
        platform::ListBox* patients = file->Listbox1();
        // Found by hidden id; -1 when the patient has no row, and then only the evaluation list
        // can still change.
        const int patientRow = patients->rowWithKey(idPatient);
        if (patientRow >= 0) {
            // The patient list gets trimmed values, while the evaluation date and GIR go to the
            // evaluation list as typed.
            patients->setCell(patientRow, patientlist::Nom, platform::trim(fields.nom));
            patients->setCell(patientRow, patientlist::Prenom, platform::trim(fields.prenom));
            patients->setCell(patientRow, patientlist::DateNaissance, platform::trim(fields.dateNaissance));
            patients->setCell(patientRow, patientlist::Adresse, platform::trim(fields.adresse));
            patients->setCell(patientRow, patientlist::Dossier, platform::trim(fields.dossier));
        }
        platform::ListBox* evaluations = file->Listbox2();
        const QString evaluateur = platform::trim(fields.evaluateur);
        // An idGrille of 0 means the save created the evaluation; its id comes back in
        // outcome.newGrilleId. The count grows by one: "3" becomes "4", and a cell that does not
        // read as a number counts as 0 and becomes "1".
        if (idGrille == 0) {
            if (patientRow >= 0)
                patients->setCell(
                    patientRow, patientlist::NbGrilles,
                    QString::number(patients->cell(patientRow, patientlist::NbGrilles).toLongLong() + 1));
            // Only while the evaluation list shows this patient's evaluations.
            const int selected = patients->listIndex();
            // Because selected must also be at least 0, a patient without a row never adds an
            // evaluation row.
            if (selected >= 0 && selected == patientRow)
                evaluations->addRow(
                    {fields.dateEvaluation, evaluateur, fields.gir, QString::number(outcome.newGrilleId)});
        } else {
            // Found by the IDGrille cell's text; when the evaluation is not listed, nothing
            // changes.
            const int grilleRow =
                evaluations->rowWithCell(evaluationlist::IDGrille, QString::number(idGrille));
            if (grilleRow >= 0) {
                evaluations->setCell(grilleRow, evaluationlist::DateEvaluation, fields.dateEvaluation);
                evaluations->setCell(grilleRow, evaluationlist::Evaluateur, evaluateur);
                evaluations->setCell(grilleRow, evaluationlist::GIR, fields.gir);
            }
        }
    }
    close();
}
