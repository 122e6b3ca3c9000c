/*
 * Seeds a database whose patient and evaluation ids lie above 2^31, next to patients 0 and 1 that
 * a narrowed id would land on. It then drives the patient-file window through search, selection,
 * the curve, opening, saving and deleting. SetUp inserts four patients and five evaluations,
 * commits, runs the search and snapshots every row of both tables into before. Each test compares
 * the tables with that snapshot through changes(), so a write that strays into another row shows
 * up as an extra + or - line. Helpers read list columns and rows as text and pick rows by a cell's
 * displayed value.
 */
#include "app/App.h"
#include "files/Database.h"
#include "form/Window1.h"
#include "patients/ListColumns.h"
#include "patients/RechercheW.h"
#include "patients/StoredColumns.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "stats/Courbe.h"
#include "support/AppFixture.h"
#include "support/Mouse.h"

// SQLite hands out 64-bit row ids, and once one lies above 2^31 every later one does too.
// Each id below narrows to a real row of another patient or evaluation (to 0 or to 1), so
// any narrowing on the way lands on the wrong row.

namespace {

constexpr qint64 GRAND = 3000000000LL;   // 32 bits: 0 once read with toInt()
constexpr qint64 ENORME = 4294967296LL;  // 2^32: 0 in 32 bits; the next patient 2^32 + 1 is 1
// Evaluation ids: G_ROUX equals ENORME, so one evaluation id equals a patient id. G_BLANC is 2^32
// + 1 and G_NOIR is 2^33 + 1, so both keep only 1 in their low 32 bits, like evaluation 1.
constexpr qint64 G_ROUX = 4294967296LL;
constexpr qint64 G_BLANC = 4294967297LL;
constexpr qint64 G_NOIR = 8589934593LL;

// Stored text of a box column coded in all 24 rows: 24 copies of "1" joined by ';'. It is written
// to aucunpb so each seeded evaluation is fully coded and its row can be matched as text in
// changes().
const QString allA = QStringList(24, "1").join(';');

// Reads column c of every list row as displayed text, top to bottom, so a check covers the order
// of the rows as well as their values.
QStringList column(platform::ListBox* list, int c)
{
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r) texts << list->cell(r, c);
    return texts;
}

// Every cell of one row, left to right. Used to compare a row's full display before and after an
// action.
QStringList rowCells(platform::ListBox* list, int row)
{
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c) cells << list->cell(row, c);
    return cells;
}

// A press and a release at the same point, a whole mouse click. The delete buttons are driven this
// way rather than through push().
void pressOn(QWidget* control)
{
    mouse(control, QEvent::MouseButtonPress, control->rect().center());
    mouse(control, QEvent::MouseButtonRelease, control->rect().center());
}

// Every row coded "Aucun adverbe ne pose pb", as a user ticks it.
void codeAllA(Window1* e)
{
    // Sets the aucunpb box of each of the 24 rows through the window's own boxes. The grid is then
    // fully coded before the save, and the stored aucunpb column ends up equal to allA.
    for (int row = 0; row < 24; ++row) e->box(ColonneCase::aucunpb, row)->setValue(true);
}

// before is taken once at the end of SetUp and never changed afterwards, so changes() reports only
// what the test itself did.
class LargeIds : public AppFixture {
protected:
    void SetUp() override
    {
        // Today is fixed so a new evaluation carries 2024-06-15, the date spelled out in the
        // expected rows.
        platform::overrideToday(QDate(2024, 6, 15));
        ASSERT_TRUE(startApp());
        files::Database& db = *app->BaseAG;
        const struct {
            qint64 id;
            const char* nom;
        } patients[] = {{0, "ZERO"}, {1, "DUPONT"}, {GRAND, "GRAND"}, {ENORME, "ENORME"}};
        for (const auto& p : patients)
            ASSERT_TRUE(
                db.execute("insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, "
                           "Age) values (?, ?, 'X', '', '', '', 0)",
                           {p.id, p.nom}));
        // GRAND holds two evaluations and each other patient holds one, so a list or a count built
        // from a narrowed id picks up the wrong rows.
        const struct {
            qint64 id, patient;
            const char* evaluateur;
            const char* date;
        } grilles[] = {
            {0, 0, "Zero", "2010-01-01 00:00:00"},           {1, 1, "Martin", "2014-01-02 00:00:00"},
            {G_ROUX, GRAND, "Roux", "2019-03-12 00:00:00"},  {G_BLANC, GRAND, "Blanc", "2020-05-06 00:00:00"},
            {G_NOIR, ENORME, "Noir", "2021-01-01 00:00:00"},
        };
        // The five other box columns are stored blank; only aucunpb is coded.
        const QString blank = storedcolumns::blank();
        for (const auto& g : grilles)
            ASSERT_TRUE(
                db.execute("insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, "
                           "GIRLettre, nefaitpas, spontanement, totalement, correctement, "
                           "habituellement, aucunpb) values (?, ?, ?, ?, 6, 'A', ?, ?, ?, ?, ?, ?)",
                           {g.id, g.patient, g.evaluateur, g.date, blank, blank, blank, blank, blank, allA}));
        // Committed before the window runs its search, so the search sees every seeded row.
        ASSERT_TRUE(db.commit());
        w = RechercheW::Instance();
        w->RecherchePB()->push();
        // All four seeded patients are listed.
        ASSERT_EQ(w->Listbox1()->rowCount(), 4);
        // Snapshot taken after seeding and searching, so changes() starts out empty.
        before = rows();
    }

    // Clicks the Listbox1 row whose Nom cell equals nom; each seeded name is unique.
    void selectPatient(const QString& nom) { clickRowWith(w->Listbox1(), patientlist::Nom, nom); }
    void clickEvaluation(qint64 id)
    {
        // The row is matched by its full decimal id, so the list has to display the id unnarrowed.
        clickRowWith(w->Listbox2(), evaluationlist::IDGrille, QString::number(id));
    }

    // Every row of both tables as text, ids first.
    QStringList rows() const
    {
        // Each row becomes its cells joined by '|': patients first, then evaluations, each ordered
        // by id. For example, the Roux row reads 4294967296|3000000000|Roux|2019-03-12 00:00:00
        // followed by allA.
        QStringList all;
        for (const char* sql :
             {"select IDPat, Nom, Prenom from Patients order by IDPat",
              "select IDGrille, IDPatient, Evaluateur, DateEvaluation, aucunpb from Grilles "
              "order by IDGrille"}) {
            app->BaseAG->select(sql, {}, [&](const files::Row& r) {
                QStringList cells;
                for (int c = 0; c < r.columnCount(); ++c) cells << r.text(c);
                all << cells.join('|');
            });
        }
        return all;
    }
    // The rows added and removed since the fixture was made.
    QStringList changes() const
    {
        // A set difference on whole row texts. A row found now but not before gets '+', and one
        // found before but not now gets '-'. An edited row therefore shows as its + line followed
        // by its - line.
        QStringList now = rows(), changed;
        for (const QString& r : now)
            if (!before.contains(r)) changed << "+" + r;
        for (const QString& r : before)
            if (!now.contains(r)) changed << "-" + r;
        return changed;
    }

    RechercheW* w = nullptr;
    QStringList before;
};

}  // namespace

TEST_F(LargeIds, SearchAndSelectionCarryTheWholeIds)
{
    // Column 6 holds the patient id and keeps the full digits; the rows follow the names in
    // alphabetical order: DUPONT, ENORME, GRAND, ZERO.
    EXPECT_EQ(column(w->Listbox1(), 6), (QStringList{"1", "4294967296", "3000000000", "0"}));
    // Column 5 is the evaluation count. GRAND counts both Roux and Blanc; ZERO counts only its own
    // evaluation 0, not the evaluations whose ids narrow to 0.
    EXPECT_EQ(column(w->Listbox1(), 5), (QStringList{"1", "1", "2", "1"}));

    selectPatient("GRAND");
    EXPECT_EQ(app->IDPatientEnCours, GRAND);
    // Column 3 is the evaluation id. GRAND's two evaluations are listed Blanc (2020) before Roux
    // (2019), the later date first.
    EXPECT_EQ(column(w->Listbox2(), 3), (QStringList{"4294967297", "4294967296"}));
    clickEvaluation(G_BLANC);
    EXPECT_EQ(app->IDGrilleEnCours, G_BLANC);

    selectPatient("ENORME");
    EXPECT_EQ(app->IDPatientEnCours, ENORME);
    // ENORME narrows to 0, so a narrowed lookup would list ZERO's evaluator "Zero" here instead of
    // Noir.
    EXPECT_EQ(column(w->Listbox2(), 1), QStringList{"Noir"});
}

TEST_F(LargeIds, TheCurveNamesThePatientOfTheWholeId)
{
    // Read as 32 bits, 3000000000 would name the patient whose id is 0.
    selectPatient("GRAND");
    // The curve opens for the patient in hand; both its name field and the app's NomDB must name
    // GRAND, not patient 0.
    w->VoirCourbePB()->push();
    Courbe* c = platform::Window::findOpen<Courbe>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->NomEF()->text(), "GRAND");
    EXPECT_EQ(app->NomDB, "GRAND");
}

TEST_F(LargeIds, AStoredEvaluationOpensAndSavesIntoItsOwnRows)
{
    selectPatient("GRAND");
    clickEvaluation(G_ROUX);
    // Opens the selected stored evaluation; the window records the patient and evaluation ids it
    // belongs to.
    w->VisugrillePatientPB()->push();
    Window1* e = platform::Window::findOpen<Window1>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ownPatientId, GRAND);
    EXPECT_EQ(e->ownGrilleId, G_ROUX);
    EXPECT_EQ(e->NomEF()->text(), "GRAND");
    EXPECT_EQ(e->DateEvalEF()->text(), "12/03/2019") << "a stored evaluation shows its own date";
    EXPECT_EQ(e->EvaluateurEF()->text(), "Roux");
    EXPECT_FALSE(e->GIRST()->text().isEmpty());

    // Only the evaluator changes, so the save rewrites the Roux row in place. The expected result
    // is one + and one - line for the same id, with patient 0, evaluation 0 and Blanc untouched.
    e->EvaluateurEF()->setText("Autre");
    e->EnregistrerPB()->push();
    EXPECT_TRUE(e->isHidden());
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('\n').toStdString();
    EXPECT_EQ(changes(), (QStringList{"+4294967296|3000000000|Autre|2019-03-12 00:00:00|" + allA,
                                      "-4294967296|3000000000|Roux|2019-03-12 00:00:00|" + allA}));
    // The evaluation list shows the new name in the row the evaluation already had.
    EXPECT_EQ(column(w->Listbox2(), 1), (QStringList{"Blanc", "Autre"}));
}

TEST_F(LargeIds, ANewEvaluationIsSavedUnderItsPatient)
{
    selectPatient("GRAND");
    // The handler is set up before the push that opens the modal window, and it runs while that
    // window is up.
    ui->onModal([&](QWidget* window) {
        auto* e = qobject_cast<Window1*>(window);
        EXPECT_EQ(e->ownPatientId, GRAND);
        e->EvaluateurEF()->setText("Neuf");
        codeAllA(e);
        e->EnregistrerPB()->push();
        EXPECT_TRUE(e->isHidden());
    });
    w->NewgrillePatientPB()->push();
    // The new evaluation is the largest id and must lie beyond G_NOIR, so the id handed out comes
    // after every stored 64-bit id.
    const qint64 id = app->BaseAG->scalar("select max(IDGrille) from Grilles").toLongLong();
    EXPECT_GT(id, G_NOIR);
    EXPECT_EQ(changes(),
              QStringList{QString("+%1|3000000000|Neuf|2024-06-15 00:00:00|%2").arg(id).arg(allA)});
    EXPECT_EQ(column(w->Listbox2(), 3).last(), QString::number(id));
    // GRAND's count in the patient list goes from 2 to 3 once the save returns.
    EXPECT_EQ(w->Listbox1()->cell(w->Listbox1()->rowWithCell(patientlist::IDPat, "3000000000"),
                                  patientlist::NbGrilles),
              "3");
}

TEST_F(LargeIds, ANewPatientGetsTheNextIdAndItsEvaluationFollowsIt)
{
    ui->onModal([&](QWidget* window) {
        auto* e = qobject_cast<Window1*>(window);
        e->NomEF()->setText("NOUVEAU");
        e->PrenomEF()->setText("x");
        e->EvaluateurEF()->setText("Neuf");
        codeAllA(e);
        e->EnregistrerPB()->push();
        EXPECT_TRUE(e->isHidden());
    });
    w->PushButton2()->push();
    const qint64 grille = app->BaseAG->scalar("select max(IDGrille) from Grilles").toLongLong();
    // The new patient gets 4294967297, one past ENORME, the largest IDPat. Its evaluation stores
    // that full id as IDPatient, and the first name typed as x is stored as X.
    EXPECT_EQ(changes(), (QStringList{"+4294967297|NOUVEAU|X", QString("+%1|4294967297|Neuf|2024-06-15 "
                                                                       "00:00:00|%2")
                                                                   .arg(grille)
                                                                   .arg(allA)}));
}

TEST_F(LargeIds, DeletionsRemoveOnlyTheChosenRows)
{
    selectPatient("GRAND");
    clickEvaluation(G_BLANC);
    // The confirmation is answered Oui in advance, so the press that follows deletes.
    ui->answer("Oui");
    pressOn(w->DelGrillePB());
    // Only Blanc goes; Roux, whose id equals ENORME's patient id, stays.
    EXPECT_EQ(changes(), QStringList{"-4294967297|3000000000|Blanc|2020-05-06 00:00:00|" + allA});
    EXPECT_EQ(column(w->Listbox2(), 3), QStringList{"4294967296"});

    ui->answer("Oui");
    pressOn(w->DelPatientPB());
    // Removing GRAND takes its row and Roux. Blanc's - line appears again because changes() still
    // compares with the first snapshot. Patients 0, 1 and ENORME stay.
    EXPECT_EQ(changes(),
              (QStringList{"-3000000000|GRAND|X", "-4294967296|3000000000|Roux|2019-03-12 00:00:00|" + allA,
                           "-4294967297|3000000000|Blanc|2020-05-06 00:00:00|" + allA}));
    EXPECT_EQ(column(w->Listbox1(), 6), (QStringList{"1", "4294967296", "0"}));
    // Neither deletion shows a message.
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(LargeIds, ANarrowedSearchCountsEachListedPatientsEvaluationsByTheWholeId)
{
    // One more patient, without evaluations, whose id narrows to GRAND's evaluation count.
    ASSERT_TRUE(app->BaseAG->execute(
        "insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, Age) "
        "values (?, 'VIDE', 'X', '', '', '', 0)",
        {ENORME + 3000000000LL}));
    ASSERT_TRUE(app->BaseAG->commit());
    struct Case {
        const char* what;
        QString nom, prenom, evaluateur;
        QStringList ids, counts;
    };
    // Each case sets the three search fields and gives the ids and counts expected. A patient's
    // count stays the number of all its evaluations even when the evaluator filter matches only
    // one of them, as Roux yields GRAND with 2.
    const Case cases[] = {
        {"every patient",
         "",
         "",
         "",
         {"1", "4294967296", "3000000000", "7294967296", "0"},
         {"1", "1", "2", "0", "1"}},
        {"a first name all share",
         "",
         "X",
         "",
         {"1", "4294967296", "3000000000", "7294967296", "0"},
         {"1", "1", "2", "0", "1"}},
        {"names from E", "E", "", "", {"4294967296"}, {"1"}},
        {"one of two evaluations matches", "", "", "Roux", {"3000000000"}, {"2"}},
        {"a patient without evaluations", "VI", "", "", {"7294967296"}, {"0"}},
        {"the id that is 0", "Z", "", "", {"0"}, {"1"}},
    };
    // All three fields are set on every pass, so an empty field in one case clears whatever the
    // case before had typed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->NomEF()->setText(c.nom);
        w->PrenomEF()->setText(c.prenom);
        w->EvaluateurEF()->setText(c.evaluateur);
        w->RecherchePB()->push();
        EXPECT_EQ(column(w->Listbox1(), 6), c.ids);
        EXPECT_EQ(column(w->Listbox1(), 5), c.counts);
    }
}

TEST_F(LargeIds, ASaveRewritesItsOwnRowOfALongListInAnyOrder)
{
    // Three thousand patients of ids above 2^32, listed by first name the other way round,
    // so that no row stands where the order of the ids would put it.
    files::Database& db = *app->BaseAG;
    // Ids ENORME+10 to ENORME+3009 stay clear of the seeded ones. i % 97 makes many rows share a
    // Nom, and P0 to P2999 keeps each first name distinct.
    for (qint64 i = 0; i < 3000; ++i)
        ASSERT_TRUE(
            db.execute("insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, "
                       "Age) values (?, ?, ?, 'rue', 'D', '', 0)",
                       {ENORME + 10 + i, QString("LONG%1").arg(i % 97), QString("P%1").arg(i)}));
    ASSERT_TRUE(db.commit());
    w->RecherchePB()->push();
    platform::ListBox* list = w->Listbox1();
    ASSERT_EQ(list->rowCount(), 3004);
    // Column 1 sorted in descending order puts the rows in an order unrelated to their ids.
    list->setColumnSortDirection(1, Qt::DescendingOrder);
    list->pressHeading(1);
    QList<QStringList> listed;
    // Every displayed row after the sort, kept to compare against once the save is done.
    for (int r = 0; r < list->rowCount(); ++r) listed << rowCells(list, r);

    // ENORME's evaluation, saved under a new name: its row and no other takes it.
    selectPatient("ENORME");
    clickEvaluation(G_NOIR);
    w->VisugrillePatientPB()->push();
    Window1* e = platform::Window::findOpen<Window1>();
    ASSERT_NE(e, nullptr);
    // The evaluation window's name field is changed; the save carries it to the patient row and to
    // its line in the list.
    e->NomEF()->setText("ENORMEMENT");
    e->EnregistrerPB()->push();
    ASSERT_TRUE(e->isHidden());

    // The row showing ENORME's id after the save. It must be the only row that differs from the
    // snapshot, and only in column 0, which now reads ENORMEMENT.
    const int row = list->rowWithCell(6, QString::number(ENORME));
    ASSERT_GE(row, 0);
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList expected = listed[r];
        if (r == row) expected[0] = "ENORMEMENT";
        ASSERT_EQ(rowCells(list, r), expected) << r;
    }
}
