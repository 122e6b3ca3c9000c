/*
 * Tests the patient file window's side: deleting a patient or an evaluation, the footer links and
 * logo, and the Aide, Statistiques and Quitter buttons. The fixture seeds three patients and four
 * evaluations, commits them, and pushes Rechercher so Listbox1 lists all three. Each test picks
 * rows through selectPatient and clickEvaluation, scripts the Ui's answer before the click that
 * asks the question, and compares State snapshots taken before and after. Failures are forced
 * through the database's failureHook, a second connection holding a lock, or a file renamed over
 * the open database; each path expects a message, no open transaction and an unchanged State.
 */
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/App.h"
#include "app/Constants.h"
#include "app/Help_W.h"
#include "files/Database.h"
#include "form/Window1.h"
#include "patients/ListColumns.h"
#include "patients/RechercheW.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextUtil.h"
#include "stats/Stat_W.h"
#include "support/AppFixture.h"
#include "support/ListColumn.h"
#include "support/Mouse.h"
#include "support/ProcessState.h"

namespace {

// DUPONT has three evaluations, LEDUC one, MARTIN none.
const struct {
    int id;
    const char* nom;
    const char* prenom;
} patients[] = {{1, "DUPONT", "Jean"}, {2, "LEDUC", "Paul"}, {3, "MARTIN", "Zoé"}};

// Dates are text, and the evaluation list shows the newest first: DUPONT's rows list as 13
// (2015-12-01), 12, then 11.
const struct {
    int id;
    int patient;
    const char* evaluateur;
    const char* date;
} grilles[] = {
    {11, 1, "Martin", "2014-01-02 00:00:00"},
    {12, 1, "Martine", "2014-06-15 00:00:00"},
    {13, 1, "Dupont", "2015-12-01 00:00:00"},
    {21, 2, "Leroy", "2019-03-12 00:00:00"},
};

// What a deletion may change: the file, both lists, the ids in hand and the five controls.
struct State {
    QStringList patientRows;  // IDPat in the file
    QStringList grilleRows;   // IDGrille in the file
    QStringList listedPatients;
    QStringList listedGrilles;
    // Column 5 of Listbox1, the patient's evaluation count, read in list order: after DUPONT goes
    // it is {"1","0"} for LEDUC and MARTIN.
    QStringList counts;
    // Listbox1's listIndex, -1 when no row is selected.
    int selectedPatient;
    qint64 idPatient;
    qint64 idGrille;
    QList<bool> controls;  // new grille, courbe, del patient, visu, del grille
    // The defaulted comparison checks every field, so one changed cell, id or control fails the
    // test.
    bool operator==(const State&) const = default;
};

// GoogleTest finds this printer by argument-dependent lookup in State's namespace and uses it to
// show both States when an EXPECT_EQ on them fails.
void PrintTo(const State& s, std::ostream* os)
{
    *os << "{file " << s.patientRows.join(',').toStdString() << " / " << s.grilleRows.join(',').toStdString()
        << ", lists " << s.listedPatients.join(',').toStdString() << " / "
        << s.listedGrilles.join(',').toStdString() << ", counts " << s.counts.join(',').toStdString()
        << ", selected " << s.selectedPatient << ", ids " << s.idPatient << "/" << s.idGrille << ", controls";
    for (bool c : s.controls) *os << ' ' << c;
    *os << "}";
}

class PatientFileSide : public AppFixture {
protected:
    // Builds the same file for each test, so every test starts with DUPONT, LEDUC and MARTIN
    // listed and nothing selected.
    void SetUp() override
    {
        ASSERT_TRUE(startApp());
        files::Database& db = *app->BaseAG;
        for (const auto& p : patients)
            ASSERT_TRUE(db.execute("insert into Patients (IDPat, Nom, Prenom, Age) values (?, ?, ?, 0)",
                                   {p.id, p.nom, p.prenom}));
        for (const auto& g : grilles)
            ASSERT_TRUE(
                db.execute("insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, "
                           "GIRLettre) values (?, ?, ?, ?, 4, '')",
                           {g.id, g.patient, g.evaluateur, g.date}));
        // The window and the inTransaction checks in the tests read a file whose seed rows are
        // already committed.
        ASSERT_TRUE(db.commit());
        w = RechercheW::Instance();
        ASSERT_NE(w, nullptr);
        w->RecherchePB()->push();
        // Rechercher fills Listbox1, and only a search that matches every seeded patient gives
        // three rows here.
        ASSERT_EQ(w->Listbox1()->rowCount(), 3);
    }

    void selectPatient(const QString& nom)
    {
        // The row is found by the Nom cell, not by position, so the list's sort order does not
        // matter to the callers.
        const int row = w->Listbox1()->rowWithCell(patientlist::Nom, nom);
        ASSERT_GE(row, 0);
        clickRow(w->Listbox1(), row);
        ASSERT_EQ(w->Listbox1()->listIndex(), row);
    }
    void clickEvaluation(int idGrille)
    {
        // Evaluations are found by their hidden IDGrille column; the check after the click proves
        // that the click made this one the evaluation in hand.
        const int row = w->Listbox2()->rowWithCell(evaluationlist::IDGrille, QString::number(idGrille));
        ASSERT_GE(row, 0);
        clickRow(w->Listbox2(), row);
        ASSERT_EQ(app->IDGrilleEnCours, idGrille);
    }

    QStringList ids(const QString& sql) const
    {
        QStringList result;
        // Collects the first column of each row as text, in the query's order.
        app->BaseAG->select(sql, {}, [&](const files::Row& r) { result << r.text(0); });
        return result;
    }
    State state() const
    {
        // The order of the values follows State's fields: file ids, listed ids (Listbox1 column 6,
        // Listbox2 column 3), counts, selection, ids in hand, then the five controls.
        return {ids("select IDPat from Patients order by IDPat"),
                ids("select IDGrille from Grilles order by IDGrille"),
                column(w->Listbox1(), 6),
                column(w->Listbox2(), 3),
                column(w->Listbox1(), 5),
                w->Listbox1()->listIndex(),
                app->IDPatientEnCours,
                app->IDGrilleEnCours,
                {w->NewgrillePatientPB()->isEnabled(), w->VoirCourbePB()->isEnabled(),
                 w->DelPatientPB()->isEnabled(), w->VisugrillePatientPB()->isEnabled(),
                 w->DelGrillePB()->isEnabled()}};
    }

    // Set by SetUp; the test on open evaluation windows sets it again after closing every window.
    RechercheW* w = nullptr;
};

// The question shown is this prefix followed by the patient's "Nom Prenom ?", as in "DUPONT Jean
// ?".
const QString patientQuestion = "Voulez-vous vraiment supprimer le patient ";
const QString patientExplanation =
    "Cette suppression entrainera la suppression de l'ensemble des grilles AGGIR de ce patient.";
const QString grilleQuestion = "Voulez-vous vraiment supprimer la grille du patient ";
const QString grilleExplanation = "Cette suppression est définitive.";

// "Non" is both the action and the default button, so Return refuses, and only the alternate
// button "Oui" deletes.
void expectQuestion(const platform::Question& q, const QString& message, const QString& explanation)
{
    EXPECT_EQ(q.icon, platform::Icon::Caution);
    EXPECT_EQ(q.message, message);
    EXPECT_EQ(q.explanation, explanation);
    EXPECT_EQ(q.actionCaption, "Non");
    EXPECT_EQ(q.alternateCaption, "Oui");
    EXPECT_EQ(q.cancelCaption, "") << "no cancel button";
    EXPECT_EQ(q.defaultCaption, "Non") << "Return answers Non";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Deleting a patient

TEST_F(PatientFileSide, DeletingAPatientRemovesItAndAllItsEvaluationsInOneCommit)
{
    selectPatient("DUPONT");
    clickEvaluation(12);
    // The answer is scripted before the click because the question is asked while the click is
    // handled.
    ui->answer("Oui");
    click(w->DelPatientPB());

    ASSERT_EQ(ui->questions.size(), 1);
    expectQuestion(ui->questions[0], patientQuestion + "DUPONT Jean ?", patientExplanation);
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_FALSE(app->BaseAG->inTransaction()) << "committed";
    // Only LEDUC and MARTIN and the evaluation 21 stay; no row is selected, both ids in hand are 0
    // and all five controls are off until another patient is picked.
    const State expected{
        {"2", "3"}, {"21"}, {"2", "3"}, {}, {"1", "0"}, -1, 0, 0, {false, false, false, false, false}};
    EXPECT_EQ(state(), expected);

    // The next patient can be selected and deleted in turn.
    selectPatient("LEDUC");
    ui->answer("Oui");
    click(w->DelPatientPB());
    // LEDUC's only evaluation, 21, goes with LEDUC, leaving no evaluations at all.
    EXPECT_EQ(ids("select IDGrille from Grilles"), QStringList());
    EXPECT_EQ(column(w->Listbox1(), 0), QStringList{"MARTIN"});
}

TEST_F(PatientFileSide, APatientDeletionThatFailsLeavesEverythingAsItWas)
{
    struct Case {
        const char* what;
        std::function<int(const QString&)> hook;
        const char* message;
    };
    // Each hook returns a nonzero code for the statements it matches and 0 for the rest, so only
    // one step of the deletion fails; the expected message names the cause that goes with each
    // code.
    const Case cases[] = {
        {"the evaluations' statement",
         [](const QString& sql) { return sql.contains("from Grilles") ? 5 : 0; },
         "La suppression n'a pas pu être faite\rCause : un autre programme tient le fichier de la base de "
         "données, et ne l'a pas libéré pendant l'attente. Rien n'a été supprimé."},
        {"the patient's statement", [](const QString& sql) { return sql.contains("from Patients") ? 13 : 0; },
         "La suppression n'a pas pu être faite\rCause : la base de données ou le disque est plein. Rien n'a "
         "été supprimé."},
    };
    selectPatient("DUPONT");
    const State before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui->messages.clear();
        // The hook is set just around the click and cleared before state(), whose own selects on
        // Patients and Grilles would otherwise fail too.
        app->BaseAG->failureHook = c.hook;
        ui->answer("Oui");
        click(w->DelPatientPB());
        app->BaseAG->failureHook = nullptr;
        EXPECT_EQ(ui->messages, QStringList{c.message}) << "what failed and why";
        EXPECT_FALSE(app->BaseAG->inTransaction()) << "rolled back";
        EXPECT_EQ(state(), before) << "the evaluations deleted first are back too";
    }
    // The user can try again.
    ui->answer("Oui");
    click(w->DelPatientPB());
    EXPECT_EQ(ids("select IDPat from Patients"), (QStringList{"2", "3"}));
}

// A commit that fails (another program reading the file) is no success: nothing leaves the lists.
TEST_F(PatientFileSide, ADeletionWhoseCommitFailsIsRolledBackAndReported)
{
    // A second connection that begins a transaction and reads keeps a read lock on the file, so
    // the app's writes cannot commit.
    files::Database reader;
    ASSERT_TRUE(reader.connect(app->BaseAG->path()));
    ASSERT_TRUE(reader.execute("begin"));
    ASSERT_TRUE(reader.select("select count(*) from Patients", {}, [](const files::Row&) {}));
    // The lock is held for the whole test: no need to wait the usual seconds for it.
    app->BaseAG->setBusyTimeout(50);

    selectPatient("DUPONT");
    clickEvaluation(11);
    const State before = state();
    ui->answer("Oui");
    // Both deletions fail at the commit, which gives two messages, one per click.
    click(w->DelGrillePB());
    ui->answer("Oui");
    click(w->DelPatientPB());
    EXPECT_EQ(ui->messages.size(), 2);
    EXPECT_FALSE(app->BaseAG->inTransaction());
    // The other connection gives up its lock before the final state is read.
    reader.rollback();
    EXPECT_EQ(state(), before);
}

// The database replaced under the program (a synchronisation brought another copy in its place): a
// deletion says so and what to do, and deletes nothing in either file.
TEST_F(PatientFileSide, ADeletionAfterTheDatabaseWasReplacedSaysSoAndDeletesNothing)
{
    // What the windows show: the file replaced is read no more.
    auto shown = [&] {
        State s = state();
        s.patientRows.clear();
        s.grilleRows.clear();
        return s;
    };
    selectPatient("DUPONT");
    clickEvaluation(11);
    const State before = shown();
    const QString database = home->databaseFile();
    const QString copy = home->path() + "/copy.rsd";
    // Copying and then renaming the copy over the database puts a different file at the same path
    // while the app keeps the old one open.
    ASSERT_TRUE(QFile::copy(database, copy));
    ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(database).constData()), 0);
    // The file now in place must stay byte for byte as it is.
    const QByteArray placedBefore = fileContent(database);
    // Both icons are tried in turn on the same selection; the messages are cleared before each so
    // exactly one belongs to each click.
    for (platform::Canvas* icon : {w->DelGrillePB(), w->DelPatientPB()}) {
        SCOPED_TRACE(icon->objectName().toStdString());
        ui->messages.clear();
        ui->answer("Oui");
        click(icon);
        // The file held has no name left: its content is kept beside the one now in place.
        ASSERT_EQ(ui->messages.size(), 1);
        const QString& said = ui->messages.first();
        EXPECT_TRUE(said.startsWith("Le fichier de la base de données " + database +
                                    " a été supprimé ou remplacé par un autre fichier depuis que Tavelor Pro "
                                    "l'a ouvert."))
            << said.toStdString();
        EXPECT_TRUE(said.contains("\n\nRien n'a été supprimé.\n\n")) << said.toStdString();
        EXPECT_TRUE(said.contains("enregistré à côté")) << said.toStdString();
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(fileContent(database), placedBefore);
    }
}

// ---------------------------------------------------------------------------------------
// Deleting an evaluation

TEST_F(PatientFileSide, DeletingAnEvaluationRemovesItsRowAndLowersThePatientsCount)
{
    selectPatient("DUPONT");
    clickEvaluation(12);
    ui->answer("Oui");
    click(w->DelGrillePB());

    ASSERT_EQ(ui->questions.size(), 1);
    expectQuestion(ui->questions[0], grilleQuestion + "DUPONT Jean ?", grilleExplanation);
    EXPECT_FALSE(app->BaseAG->inTransaction());
    // Evaluation 12 is gone from the file and the list, and DUPONT's count drops from 3 to 2;
    // DUPONT stays selected and in hand, but no evaluation is, so only the patient controls are
    // on.
    const State afterFirst{{"1", "2", "3"},
                           {"11", "13", "21"},
                           {"1", "2", "3"},
                           {"13", "11"},
                           {"2", "1", "0"},
                           0,
                           1,
                           0,
                           {true, true, true, false, false}};
    EXPECT_EQ(state(), afterFirst);
    EXPECT_EQ(app->NomDB, "DUPONT") << "the patient stays in hand";

    // Another click brings the evaluation controls back.
    clickEvaluation(13);
    EXPECT_TRUE(w->VisugrillePatientPB()->isEnabled());
    EXPECT_TRUE(w->DelGrillePB()->isEnabled());

    // The only evaluation of a patient: its count reaches 0 and it can be deleted itself.
    selectPatient("LEDUC");
    clickEvaluation(21);
    ui->answer("Oui");
    click(w->DelGrillePB());
    // LEDUC's count cell in the list now reads 0, its evaluation list is empty and the patient
    // controls stay on.
    EXPECT_EQ(w->Listbox1()->cell(w->Listbox1()->listIndex(), patientlist::NbGrilles), "0");
    EXPECT_EQ(w->Listbox2()->rowCount(), 0);
    EXPECT_TRUE(w->DelPatientPB()->isEnabled());
    EXPECT_TRUE(w->NewgrillePatientPB()->isEnabled());
}

// The keyboard moves the selection without making another evaluation the one in hand: the
// row that leaves the list is the deleted one, found by its hidden id.
TEST_F(PatientFileSide, TheRowRemovedIsTheDeletedEvaluationsWhereverTheSelectionStands)
{
    selectPatient("DUPONT");
    clickEvaluation(11);
    const int clicked = w->Listbox2()->listIndex();
    // Key_Down moves Listbox2's selection, and the asserts check that it does not change
    // IDGrilleEnCours.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(w->Listbox2(), &down);
    ASSERT_NE(w->Listbox2()->listIndex(), clicked);
    ASSERT_EQ(app->IDGrilleEnCours, 11);

    ui->answer("Oui");
    click(w->DelGrillePB());
    // Evaluation 11, the one in hand, is the row removed, not the row the keyboard selected.
    EXPECT_EQ(column(w->Listbox2(), 3), (QStringList{"13", "12"})) << "listed by date text";
    EXPECT_EQ(ids("select IDGrille from Grilles where IDPatient = 1"), (QStringList{"12", "13"}));
}

TEST_F(PatientFileSide, AnEvaluationDeletionThatFailsLeavesEverythingAsItWas)
{
    selectPatient("DUPONT");
    clickEvaluation(13);
    const State before = state();
    // Every statement starting with "delete" fails, so no step of the evaluation's deletion can
    // run.
    app->BaseAG->failureHook = [](const QString& sql) { return sql.startsWith("delete") ? 5 : 0; };
    ui->answer("Oui");
    click(w->DelGrillePB());
    app->BaseAG->failureHook = nullptr;
    EXPECT_EQ(ui->messages,
              QStringList{"La suppression n'a pas pu être faite\rCause : un autre programme tient "
                          "le fichier de la base de données, et ne l'a pas libéré pendant "
                          "l'attente. Rien n'a été supprimé."});
    EXPECT_FALSE(app->BaseAG->inTransaction());
    EXPECT_EQ(state(), before);
    EXPECT_EQ(app->IDGrilleEnCours, 13);
}

// ---------------------------------------------------------------------------------------
// What deletes nothing

TEST_F(PatientFileSide, AnythingButOuiDeletesNothing)
{
    selectPatient("DUPONT");
    clickEvaluation(12);
    const State before = state();
    // "Non" is also what Return presses; the empty answer is a dialog left another way.
    for (const QString& answer : {QString("Non"), QString()}) {
        for (platform::Canvas* icon : {w->DelPatientPB(), w->DelGrillePB()}) {
            SCOPED_TRACE(answer.toStdString() + " on " + icon->objectName().toStdString());
            ui->answer(answer);
            click(icon);
            EXPECT_EQ(state(), before);
        }
    }
    EXPECT_EQ(ui->questions.size(), 4);
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_FALSE(app->BaseAG->inTransaction());
}

// The scripted Ui fails the test on any question: with nothing to act on, nothing is asked.
TEST_F(PatientFileSide, WithNoPatientSelectedTheIconsDoNothing)
{
    const State before = state();
    click(w->DelPatientPB());
    click(w->DelGrillePB());
    // Even called straight, not through a click on the disabled icon.
    EXPECT_FALSE(w->DelPatientPB_MouseDown(w->DelPatientPB(), 0, 0));
    EXPECT_FALSE(w->DelGrillePB_MouseDown(w->DelGrillePB(), 0, 0));
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(ui->questions.isEmpty());
}

// An evaluation window left open on what was deleted forgets the ids it was made for, so that
// a later save makes new rows instead of writing into rows that are gone.
TEST_F(PatientFileSide, AnOpenEvaluationWindowForgetsDeletedIds)
{
    struct Case {
        const char* what;
        int windowPatient, windowGrille;  // what the window was opened on
        bool deletePatient;
        int expectedPatient, expectedGrille;
    };
    // The window's own ids change only when what it was opened on is deleted: its evaluation (1/12
    // becomes 1/0) or its patient (1/11 becomes 0/0); deleting anything else leaves them as they
    // were.
    const Case cases[] = {
        {"its evaluation deleted", 1, 12, false, 1, 0},
        {"another evaluation of its patient deleted", 1, 11, false, 1, 11},
        {"its patient deleted", 1, 11, true, 0, 0},
        {"another patient deleted", 2, 21, true, 2, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing every window lets Window1::Instance make a new evaluation window that takes the
        // ids set just before it.
        closeAllWindows();
        w = RechercheW::Instance();
        w->RecherchePB()->push();
        app->IDPatientEnCours = c.windowPatient;
        app->IDGrilleEnCours = c.windowGrille;
        Window1* evaluation = Window1::Instance();
        ASSERT_EQ(evaluation->ownGrilleId, c.windowGrille);

        selectPatient("DUPONT");
        // The click changes the app's ids in hand, but not the ids the evaluation window owns.
        clickEvaluation(12);
        ui->answer("Oui");
        click(c.deletePatient ? w->DelPatientPB() : w->DelGrillePB());
        ASSERT_EQ(platform::Window::findOpen<Window1>(), evaluation) << "the window stays open";
        EXPECT_EQ(evaluation->ownPatientId, c.expectedPatient);
        EXPECT_EQ(evaluation->ownGrilleId, c.expectedGrille);

        // Put the file back for the next case.
        files::Database& db = *app->BaseAG;
        // The file is emptied and seeded again because the deletion in this case removed rows the
        // next case needs; only the commit is checked.
        db.execute("delete from Grilles");
        db.execute("delete from Patients");
        for (const auto& p : patients)
            db.execute("insert into Patients (IDPat, Nom, Prenom, Age) values (?, ?, ?, 0)",
                       {p.id, p.nom, p.prenom});
        for (const auto& g : grilles)
            db.execute(
                "insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, GIRLettre) "
                "values (?, ?, ?, ?, 4, '')",
                {g.id, g.patient, g.evaluateur, g.date});
        ASSERT_TRUE(db.commit());
    }
}

// ---------------------------------------------------------------------------------------
// Footer links and logo

TEST_F(PatientFileSide, TheFooterLinksOpenTheirAddressesOnThePress)
{
    const QString version = platform::shortVersion();
    const QString page = "https://" + constants::webHost + "/sorpalo/tavelorpro_from.html";
    const struct {
        QWidget* control;
        QString url;
    } cases[] = {
        {w->StaticText50(), "mailto:" + constants::supportMail + "?subject=TavelorPro v" + version},
        {w->StaticText49(), "mailto:" + constants::supportMail + "?subject=Tavelor v " + version},
        {w->StaticText48(), page},
        {w->Canvas1(), page},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        ui->openedUrls.clear();
        // Only a press is sent, so each address must open without a release.
        mouse(c.control, QEvent::MouseButtonPress, QPoint(2, 2));
        EXPECT_EQ(ui->openedUrls, QStringList{c.url}) << "opened on the press, not the release";
    }
    EXPECT_EQ(w->StaticText50()->text(), "Tavelor Pro v " + version + " - email : ");
    EXPECT_EQ(w->StaticText49()->text(), constants::supportMail);
    EXPECT_EQ(w->StaticText48()->text(), "En savoir plus sur " + constants::webHost);
    EXPECT_TRUE(ui->messages.isEmpty());
}

// Our addresses are longer than the ones the footer was first drawn for: each text fits its label,
// the labels do not overlap, and the logo keeps its corner.
TEST_F(PatientFileSide, TheFooterTextsFitSideBySide)
{
    std::vector<QWidget*> row;
    for (platform::Label* label : {w->StaticText50(), w->StaticText49(), w->StaticText48()}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QFontMetrics metrics(label->font());
        // The QLabel text is measured with the label's own font and must fit within the label's
        // width.
        EXPECT_LE(metrics.horizontalAdvance(label->QLabel::text()), label->width())
            << label->QLabel::text().toStdString();
        row.push_back(label);
    }
    row.push_back(w->Canvas1());
    // Each control's right edge must not pass the left edge of the next one; QRect::right() is
    // left + width - 1, so labels that touch still pass.
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_LE(row[i - 1]->geometry().right(), row[i]->geometry().left())
            << row[i - 1]->objectName().toStdString() << " runs into " << row[i]->objectName().toStdString();
    // The logo keeps a 26 by 32 size, and its right edge is at most 672.
    EXPECT_EQ(w->Canvas1()->geometry().size(), QSize(26, 32));
    EXPECT_LE(w->Canvas1()->geometry().right(), 672);
}

// ---------------------------------------------------------------------------------------
// Side buttons

TEST_F(PatientFileSide, AideAndStatistiquesShowOneWindowEachBesideThePatientFile)
{
    struct Case {
        platform::PushButton* button;
        std::function<platform::Window*()> open;
    };
    const Case cases[] = {
        {w->PushButton1(), [] { return platform::Window::findOpen<Help_W>(); }},
        {w->PushButton5(), [] { return platform::Window::findOpen<Stat_W>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        // No window of the type is open before the press, so the window found afterwards is one
        // the press opened.
        ASSERT_EQ(c.open(), nullptr);
        c.button->push();
        platform::Window* shown = c.open();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->isHidden());
        EXPECT_EQ(shown->windowModality(), Qt::NonModal);
        // A second press must return the same open window.
        c.button->push();
        EXPECT_EQ(c.open(), shown) << "a second press makes no second window";
    }
    // Neither press opened a modal window, and the patient file window stays open next to them.
    EXPECT_TRUE(ui->modalWindows.isEmpty());
    EXPECT_EQ(platform::Window::findOpen<RechercheW>(), w);
}

TEST_F(PatientFileSide, QuitterQuitsWithoutAskingOrSaving)
{
    selectPatient("DUPONT");
    const State before = state();
    // Quitter asks for one quit, asks no question and leaves State as it was.
    w->PushButton4()->push();
    EXPECT_EQ(ui->quitRequests, 1);
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_EQ(state(), before);
}

TEST_F(PatientFileSide, MettreLeBonDefaut2GivesTheDefaultRoleToOneOfTheThreeButtons)
{
    struct Case {
        int argument;
        QList<bool> expected;  // Rechercher, Créer une nouvelle grille, Visualiser
    };
    // 1 gives the default to Rechercher, 0 and 2 to "Créer une nouvelle grille", and 3, 4 and -1
    // to Visualiser; in every case only one of the three buttons is the default.
    const Case cases[] = {
        {2, {false, true, false}}, {0, {false, true, false}},  {3, {false, false, true}},
        {4, {false, false, true}}, {-1, {false, false, true}}, {1, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        w->MettreLeBonDefaut2(c.argument);
        EXPECT_EQ((QList<bool>{w->RecherchePB()->defaultRole(), w->NewgrillePatientPB()->defaultRole(),
                               w->VisugrillePatientPB()->defaultRole()}),
                  c.expected);
    }
}
