#include "app/App.h"
#include "app/DatabaseFailure.h"
#include "app/Help_W.h"
#include "app/Links.h"
#include "app/MovedDatabase.h"
#include "files/Database.h"
#include "form/Window1.h"
#include "patients/ListColumns.h"
#include "patients/RechercheW.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"
#include "stats/Stat_W.h"

// Deletions, side buttons, footer links and logo of the patient-file window.

namespace {

// Both deletions ask the same way: caution icon, no title, "Non" pressed by Return.
bool confirmed(const QString& message, const QString& explanation)
{
    platform::Question q;
    q.icon = platform::Icon::Caution;
    q.message = message;
    q.explanation = explanation;
    q.actionCaption = QStringLiteral("Non");
    q.alternateCaption = QStringLiteral("Oui");
    q.defaultCaption = QStringLiteral("Non");
    return platform::Ui::current().ask(q) == QLatin1String("Oui");
}

// Why the deletion failed, then the rollback: nothing of the deletion stays.
void reportAndRollBack(files::Database& db)
{
    reportDatabaseFailure(
        db, QStringLiteral("La suppression n'a pas pu être faite"),
        db.failedAfterCommit() ? moveddatabase::deletionNotTaken : moveddatabase::nothingDeleted,
        moveddatabase::nothingDeleted);
    db.rollback();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Footer links and logo

bool RechercheW::StaticText50_MouseDown(platform::Label*, int32_t, int32_t)
{
    openSupportMail(QStringLiteral("TavelorPro v"));
    return false;
}

bool RechercheW::StaticText49_MouseDown(platform::Label*, int32_t, int32_t)
{
    openSupportMail(QStringLiteral("Tavelor v "));
    return false;
}

bool RechercheW::StaticText48_MouseDown(platform::Label*, int32_t, int32_t)
{
    openWebPage();
    return false;
}

bool RechercheW::Canvas1_MouseDown(platform::Canvas*, int32_t, int32_t)
{
    openWebPage();
    return false;
}

// ---------------------------------------------------------------------------------------
// Side buttons

// Nothing is asked and nothing is saved; the application's Close event closes the database.
void RechercheW::PushButton4_Action(platform::PushButton*) { platform::Ui::current().quit(); }

// Both windows stay beside this one; an open one comes to the front unchanged.
void RechercheW::PushButton1_Action(platform::PushButton*) { Help_W::Instance()->showWindow(); }

void RechercheW::PushButton5_Action(platform::PushButton*) { Stat_W::Instance()->showWindow(); }

// ---------------------------------------------------------------------------------------
// Deletions

bool RechercheW::DelPatientPB_MouseDown(platform::Canvas*, int32_t, int32_t)
{
    const int selected = Listbox1()->listIndex();
    if (selected < 0) return false;
    if (!confirmed(QStringLiteral("Voulez-vous vraiment supprimer le patient ") +
                       Listbox1()->cell(selected, patientlist::Nom) + QLatin1Char(' ') +
                       Listbox1()->cell(selected, patientlist::Prenom) + QStringLiteral(" ?"),
                   QStringLiteral("Cette suppression entrainera la suppression de l'ensemble des grilles "
                                  "AGGIR de ce patient.")))
        return false;

    App* app = App::Instance();
    const qint64 patientId = Listbox1()->cell(selected, patientlist::IDPat).toLongLong();
    app->IDPatientEnCours = patientId;

    // The evaluations first, then the patient, in one transaction: a failure anywhere,
    // the commit included, leaves both in place.
    files::Database& db = *app->BaseAG;
    if (!db.execute(QStringLiteral("delete from Grilles where IDPatient=?"), {patientId}) ||
        !db.execute(QStringLiteral("delete from Patients where IDPat=?"), {patientId}) || !db.commit()) {
        reportAndRollBack(db);
        return false;
    }

    app->IDPatientEnCours = 0;
    app->IDGrilleEnCours = 0;
    // An evaluation window left open on this patient saves afterwards as a new patient,
    // never into rows that may be given to someone else.
    if (Window1* evaluation = platform::Window::findOpen<Window1>();
        evaluation && evaluation->ownPatientId == patientId) {
        evaluation->ownPatientId = 0;
        evaluation->ownGrilleId = 0;
    }

    // Removing the selected row raises the list's Change: the window falls into its
    // no-selection state.
    const int row = Listbox1()->rowWithKey(patientId);
    if (row >= 0) Listbox1()->removeRow(row);
    Listbox2()->deleteAllRows();
    DelPatientPB()->setEnabled(false);
    DelGrillePB()->setEnabled(false);
    return false;
}

bool RechercheW::DelGrillePB_MouseDown(platform::Canvas*, int32_t, int32_t)
{
    const int patient = Listbox1()->listIndex();
    if (patient < 0) return false;
    // The dialog names the patient, not the evaluation.
    if (!confirmed(QStringLiteral("Voulez-vous vraiment supprimer la grille du patient ") +
                       Listbox1()->cell(patient, patientlist::Nom) + QLatin1Char(' ') +
                       Listbox1()->cell(patient, patientlist::Prenom) + QStringLiteral(" ?"),
                   QStringLiteral("Cette suppression est définitive.")))
        return false;

    App* app = App::Instance();
    const qint64 grilleId = app->IDGrilleEnCours;
    files::Database& db = *app->BaseAG;
    if (!db.execute(QStringLiteral("delete from Grilles where IDGrille =?"), {grilleId}) || !db.commit()) {
        reportAndRollBack(db);
        return false;
    }

    app->IDGrilleEnCours = 0;
    // An evaluation window left open on it saves afterwards as a new evaluation.
    if (Window1* evaluation = platform::Window::findOpen<Window1>();
        evaluation && evaluation->ownGrilleId == grilleId)
        evaluation->ownGrilleId = 0;

    // The row that holds this id, wherever the list's selection stands; no other row.
    const int row = Listbox2()->rowWithCell(evaluationlist::IDGrille, QString::number(grilleId));
    if (row >= 0) Listbox2()->removeRow(row);
    DelGrillePB()->setEnabled(false);
    VisugrillePatientPB()->setEnabled(false);
    Listbox1()->setCell(patient, patientlist::NbGrilles,
                        QString::number(Listbox1()->cell(patient, patientlist::NbGrilles).toLongLong() - 1));
    return false;
}
