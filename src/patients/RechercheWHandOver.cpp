#include "app/App.h"
#include "app/DatabaseFailure.h"
#include "app/MovedDatabase.h"
#include "files/Database.h"
#include "form/Window1.h"
#include "patients/HandOver.h"
#include "patients/RechercheW.h"
#include "platform/CheckBox.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"

// The three ways the patient-file window hands a patient or an evaluation over to the
// evaluation window. The evaluation already open, asked for again, comes to the front as it
// stands. Another one replaces the open window once the hand-over's queries have succeeded, so
// the one shown is always new: its identity, boxes and own ids are those just staged on App;
// changes not saved in the open window are dropped only when the user agrees.

namespace {

// Whether the open evaluation window, if any, may give way: true when it has nothing unsaved
// or the user agrees to drop it. Kept, it comes to the front with what it holds. The question leaves
// the file time to be removed, replaced or written by another program: once answered, what the road
// read before it is handed over only if the file is still the program's, and a file refused meanwhile
// opens nothing, which is said.
bool openEvaluationMayClose()
{
    Window1* open = platform::Window::findOpen<Window1>();
    if (!open || !open->hasUnsavedChanges()) return true;
    const QString who = platform::trim(open->NomEF()->text() + QLatin1Char(' ') + open->PrenomEF()->text());
    platform::Question q;
    q.icon = platform::Icon::Caution;
    q.message = (who.isEmpty() ? QStringLiteral("L'évaluation ouverte")
                               : QStringLiteral("L'évaluation ouverte de ") + who) +
                QStringLiteral(
                    " a des modifications qui n'ont pas été enregistrées. Voulez-vous la fermer "
                    "sans les enregistrer ?");
    q.explanation = QStringLiteral(
        "Si vous répondez « Oui », ces modifications seront perdues. Pour les garder, répondez « Non » puis "
        "cliquez sur « Enregistrer et fermer » dans sa fenêtre.");
    q.actionCaption = QStringLiteral("Non");
    q.alternateCaption = QStringLiteral("Oui");
    q.defaultCaption = QStringLiteral("Non");
    q.front = open;
    q.frontCaption = QStringLiteral("Non");
    if (platform::Ui::current().ask(q) != QLatin1String("Oui")) return false;
    files::Database& db = *App::Instance()->BaseAG;
    return db.checkFile() || !reportLostDatabase(db, moveddatabase::nothingShown);
}

void closeOpenEvaluation()
{
    if (Window1* open = platform::Window::findOpen<Window1>()) open->close();
}

// A new evaluation or a new patient: modal over the patient-file window only, so the
// floating guide and the help windows stay usable.
void showModalOver(RechercheW* owner)
{
    closeOpenEvaluation();
    platform::Ui::current().showModal(Window1::Instance(), platform::Modality::Window, owner);
}

// Ticks the boxes as the stored texts say, with the three-adverb question silenced.
void loadBoxes(Window1& window, App& app)
{
    struct Raised {
        App& app;
        explicit Raised(App& a) : app(a) { app.stopcontrol = true; }
        ~Raised() { app.stopcontrol = false; }
    } raised(app);
    storedcolumns::decode(handover::chainesOf(app), [&](ColonneCase colonne, int row, bool ticked) {
        window.box(colonne, row)->setValue(ticked);
    });
}

}  // namespace

void RechercheW::Listbox1_DoubleClick(platform::ListBox*) { NewgrillePatientPB_Action(NewgrillePatientPB()); }

void RechercheW::NewgrillePatientPB_Action(platform::PushButton*)
{
    App& app = *App::Instance();
    const std::optional<handover::PatientRow> patient =
        handover::readPatient(*app.BaseAG, app.IDPatientEnCours);
    if (!patient) {
        // A patient no longer there opens nothing, and says nothing; a failed read says why.
        if (app.BaseAG->error())
            reportDatabaseFailure(*app.BaseAG,
                                  QStringLiteral("La nouvelle évaluation n'a pas pu être ouverte"),
                                  moveddatabase::nothingShown);
        return;
    }
    if (!openEvaluationMayClose()) return;
    app.IDGrilleEnCours = 0;
    handover::stagePatient(app, *patient);
    handover::stageBlankGrid(app);
    showModalOver(this);
}

void RechercheW::PushButton2_Action(platform::PushButton*)
{
    App& app = *App::Instance();
    // Nothing to read here, but an evaluation open with its coding is not closed for a window that
    // could not be saved.
    if (!app.BaseAG->checkFile() && reportLostDatabase(*app.BaseAG, moveddatabase::nothingShown)) return;
    if (!openEvaluationMayClose()) return;
    app.IDPatientEnCours = 0;
    app.IDGrilleEnCours = 0;
    handover::stageNoIdentity(app);
    handover::stageBlankGrid(app);
    showModalOver(this);
}

void RechercheW::Listbox2_DoubleClick(platform::ListBox*) { ChargeGrille(); }

void RechercheW::VisugrillePatientPB_Action(platform::PushButton*) { ChargeGrille(); }

void RechercheW::ChargeGrille()
{
    App& app = *App::Instance();
    Window1* open = platform::Window::findOpen<Window1>();
    if (open && open->ownGrilleId != 0 && open->ownGrilleId == app.IDGrilleEnCours &&
        open->ownPatientId == app.IDPatientEnCours) {
        open->showWindow();
        return;
    }
    files::Database& db = *app.BaseAG;
    // A row no longer there opens nothing, and says nothing; a failed read says why, and asks the file
    // nothing more.
    const auto failed = [&] {
        if (db.error())
            reportDatabaseFailure(db, QStringLiteral("L'évaluation n'a pas pu être ouverte"),
                                  moveddatabase::nothingShown);
    };
    const std::optional<handover::PatientRow> patient = handover::readPatient(db, app.IDPatientEnCours);
    if (!patient) {
        failed();
        return;
    }
    const std::optional<handover::GrilleRow> grille =
        handover::readGrille(db, app.IDPatientEnCours, app.IDGrilleEnCours);
    if (!grille) {
        failed();
        return;
    }
    if (!openEvaluationMayClose()) return;
    handover::stagePatient(app, *patient);
    handover::stageGrille(app, *grille);

    closeOpenEvaluation();
    Window1* evaluation = Window1::Instance();
    loadBoxes(*evaluation, app);
    evaluation->noteFilled();
    evaluation->showWindow();
}
