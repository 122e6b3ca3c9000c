/*
 * Tests the patient search window by driving it much as a user would: each test starts the app,
 * inserts six patients and five evaluations, commits them, and opens the window through
 * RechercheW::Instance. Helpers fill the eight criteria fields, push the search button, click rows
 * found by their first cell and read the enabled state of five controls. The tests then check list
 * cells, the ids the app holds, the messages collected in ui->messages and where the keyboard
 * focus lies. Selecting a row in the patient list (Listbox1) fills the evaluation list (Listbox2),
 * and clicking an evaluation sets the current evaluation id. Database failures are injected
 * through failureHook, which picks the statement to fail by its SQL text.
 */
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/TestWait.h"
#include "files/Database.h"
#include "patients/ListColumns.h"
#include "patients/RechercheW.h"
#include "platform/Canvas.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "support/AppFixture.h"
#include "support/Mouse.h"

namespace {

// One row for the Patients table, with fields in the same order as the insert in SetUp. Birth date
// and age are QVariant so that a row can store SQL null; LEDUC's age 0 is a stored number, unlike
// D'ALMEIDA's null age.
struct Patient {
    int id;
    const char* nom;
    const char* prenom;
    const char* adresse;
    const char* dossier;
    QVariant dateNaissance;  // stored text, or null
    QVariant age;            // integer, or null
};

// One row for the Grilles table. patient is the IDPat of the owning patient, and date is stored
// text with the year first. The tests expect lettre to follow gir in the evaluation list, so 5
// with "B" shows as "5B".
struct Grille {
    int id;
    int patient;
    const char* evaluateur;
    const char* date;
    int gir;
    const char* lettre;
};

// A small file where each criterion has a patient that it finds and one that it does not.
const Patient patients[] = {
    {1, "DUPONT", "Jean", "12 rue des Lilas", "A100", "1935-02-03 00:00:00", 85},
    {2, "DURAND", "Marie", " 3 place du Marché", "B200", QVariant(), 88},
    {3, "LEDUC", "Paul", "5 avenue Foch", "A101", "1931-03-12 00:00:00", 0},
    {4, "D'ALMEIDA", "Ana", "8 rue Haute", "C300", QVariant(), QVariant()},
    {5, "MARTIN", "Zoé", "1 rue Basse", "C301", "1940-01-01 00:00:00", 80},
    {6, "DUPONT MOREAU", "Luc", "2 rue Neuve", "D400", "1938-05-06 00:00:00", 83},
};

// Patient 1 has three evaluations, patients 2 and 3 have one each, and patients 4 to 6 have none,
// so the expected counts are 3, 1, 1, 0, 0, 0. The evaluators "Martin" and "Martine" both match
// the prefix "Martin", and two evaluations share 2019-03-12, so that date finds two patients.
const Grille grilles[] = {
    {11, 1, "Martin", "2014-01-02 00:00:00", 5, "B"}, {12, 1, "Martine", "2014-06-15 00:00:00", 3, ""},
    {13, 1, "Dupont", "2015-12-01 00:00:00", 2, ""},  {21, 2, "O'Neil", "2019-03-12 00:00:00", 4, ""},
    {31, 3, "Martin", "2019-03-12 00:00:00", 6, "A"},
};

// Text for each of the eight criteria fields, all empty by default, so designated initialisers set
// only what a case uses. The member order is the order of fill and of the positional initialiser
// in the Vider test.
struct Criteria {
    QString nom{}, prenom{}, evaluateur{}, adresse{}, dossier{}, dateNaissance{}, age{}, dateEval{};
};

// Collects the texts of column c from top to bottom in displayed order, so a comparison checks the
// sorting as well as the content; an empty list gives an empty QStringList.
QStringList column(platform::ListBox* list, int c)
{
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r) texts << list->cell(r, c);
    return texts;
}

// Returns the first row whose column 0 equals first, or -1 when there is none; with duplicate
// surnames only the topmost row is ever found.
int rowOf(platform::ListBox* list, const QString& first)
{
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->cell(r, 0) == first) return r;
    return -1;
}

// Sends a press and then a release straight to target through sendEvent, which bypasses the event
// queue. text is what a typed character inserts; it is left empty for keys such as Return or
// Escape.
void key(QWidget* target, int k, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// The state of the five controls that act on a patient or an evaluation.
struct Controls {
    // The member order matches controls() and the brace initialisers in the tests: new evaluation,
    // curve, delete patient, view evaluation, delete evaluation.
    bool newGrille, courbe, delPatient, visu, delGrille;
    // The defaulted comparison lets a single EXPECT_EQ check all five flags at once.
    bool operator==(const Controls&) const = default;
};

// googletest finds this through argument-dependent lookup, so a failing comparison of Controls
// prints named flags, each as 1 or 0, instead of raw bytes.
void PrintTo(const Controls& c, std::ostream* os)
{
    *os << "{new " << c.newGrille << ", courbe " << c.courbe << ", delPatient " << c.delPatient << ", visu "
        << c.visu << ", delGrille " << c.delGrille << "}";
}

// Fixture for every test in this file; it adds the window pointer w and helpers that act on that
// window.
class PatientFile : public AppFixture {
protected:
    // A fatal failure here returns from SetUp, and googletest then skips the test body, so no test
    // runs on a partly filled file. The rows are committed before the window opens, so its queries
    // see them.
    void SetUp() override
    {
        ASSERT_TRUE(startApp());
        files::Database& db = *app->BaseAG;
        // The ids are given explicitly so that evaluations can refer to them and tests can expect
        // values such as IDPat 4 for D'ALMEIDA.
        for (const Patient& p : patients)
            ASSERT_TRUE(
                db.execute("insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, Age) "
                           "values (?, ?, ?, ?, ?, ?, ?)",
                           {p.id, p.nom, p.prenom, p.adresse, p.dossier, p.dateNaissance, p.age}));
        for (const Grille& g : grilles)
            ASSERT_TRUE(
                db.execute("insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, "
                           "GIRLettre) values (?, ?, ?, ?, ?, ?)",
                           {g.id, g.patient, g.evaluateur, g.date, g.gir, g.lettre}));
        ASSERT_TRUE(db.commit());
        // Opens the window, or returns the window already open, as
        // OpeningPutsBothIdsInHandBackToZero checks.
        w = RechercheW::Instance();
        ASSERT_NE(w, nullptr);
    }

    // Sets all eight fields on every call, so any criterion left out of c is cleared and no value
    // carries over from an earlier case.
    void fill(const Criteria& c)
    {
        w->NomEF()->setText(c.nom);
        w->PrenomEF()->setText(c.prenom);
        w->EvaluateurEF()->setText(c.evaluateur);
        w->AdresseEF()->setText(c.adresse);
        w->DossierEF()->setText(c.dossier);
        w->DateNaissanceEF()->setText(c.dateNaissance);
        w->AgeEF()->setText(c.age);
        w->DateEvalEF()->setText(c.dateEval);
    }
    // With the default argument every field is emptied, and the search lists all patients.
    void search(const Criteria& c = {})
    {
        fill(c);
        w->RecherchePB()->push();
    }
    // Clicks the patient's row as a user would and asserts that the list selected it. An ASSERT
    // inside a helper returns only from the helper, not from the calling test.
    void selectPatient(const QString& nom)
    {
        const int row = rowOf(w->Listbox1(), nom);
        ASSERT_GE(row, 0) << nom.toStdString();
        clickRow(w->Listbox1(), row);
        ASSERT_EQ(w->Listbox1()->listIndex(), row);
    }
    // Reads the five enabled states in Controls member order.
    Controls controls() const
    {
        return {w->NewgrillePatientPB()->isEnabled(), w->VoirCourbePB()->isEnabled(),
                w->DelPatientPB()->isEnabled(), w->VisugrillePatientPB()->isEnabled(),
                w->DelGrillePB()->isEnabled()};
    }
    // Makes the window active and runs pending events, so focus changes and typed keys reach
    // fields as they would with the window in front; tests about focus and typing call this first.
    void activate()
    {
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }

    // Set in SetUp, and set again by tests that reopen the window.
    RechercheW* w = nullptr;
};

// The exact texts the tests expect in ui->messages, which is compared as a whole.
const QString noPatient = "Aucun patient ne correspond à votre demande.";
const QString badDateEval = "La date d'évaluation est incorrecte";
const QString badDateNaissance = "La date de naissance est incorrecte";

}  // namespace

// ---------------------------------------------------------------------------------------
// The window

TEST_F(PatientFile, OpensLaidOutWithEmptyListsAndThePatientControlsOff)
{
    EXPECT_EQ(w->windowTitle(), "Recherche et création de grilles AGGIR");
    // The sizes are those of the content area, under the shared menu bar.
    ASSERT_NE(w->menuBar(), nullptr);
    // The window size includes the menu bar; with a 24-pixel bar the expected size is 672 by 672.
    const int bar = w->menuBar()->height();
    EXPECT_EQ(w->size(), QSize(672, 648 + bar));
    EXPECT_EQ(w->minimumSize(), QSize(672, 648 + bar));
    // Only the height may grow, up to 32000 plus the bar; the minimum and maximum widths are both
    // 672.
    EXPECT_EQ(w->maximumSize(), QSize(672, 32000 + bar));
    EXPECT_NE(w->FileQuit(), nullptr);
    EXPECT_EQ(w->EditionPreferences(), MenuBar1::Instance()->item("EditionPréférences"));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->isHidden()) << "the window shows itself when it is made";
    // The window's own list of 40 controls; the caption test and the resize test both walk this
    // list.
    EXPECT_EQ(w->controls().size(), 40u);

    EXPECT_EQ(w->Listbox1()->rowCount(), 0);
    EXPECT_EQ(w->Listbox2()->rowCount(), 0);
    EXPECT_EQ(column(w->Listbox1(), 0), QStringList());
    QStringList headings;
    for (int c = 0; c < w->Listbox1()->columnCount(); ++c) headings << w->Listbox1()->heading(c);
    EXPECT_EQ(headings, (QStringList{"          Nom", "    Prénom", "  Date de naissance", "    Adresse",
                                     "       N° Dossier", "  Nb de grilles", "IDPat"}));
    // The hidden column 6 holds IDPat, and the hidden column 3 of the evaluation list holds the
    // evaluation id.
    EXPECT_TRUE(w->Listbox1()->isColumnHidden(6));
    EXPECT_TRUE(w->Listbox2()->isColumnHidden(3));
    EXPECT_EQ(w->Listbox2()->heading(2), QString(20, ' ') + "GIR");
    // -1 means no column is sorted before the first search.
    EXPECT_EQ(w->Listbox1()->sortedColumn(), -1);

    EXPECT_EQ(controls(), (Controls{false, false, false, false, false}));
    // The search button is the default button, which is why Return in a criteria field searches.
    EXPECT_TRUE(w->RecherchePB()->defaultRole());
    EXPECT_EQ(w->StaticText50()->text(), "Tavelor Pro v 1.0 - email : ");
    EXPECT_EQ(w->GroupBox1()->title(),
              "Recherchez un patient à l'aide des critères suivants ou cliquez sur le bouton "
              "\"Créer un nouveau patient et une nouvelle grille\"");
    EXPECT_EQ(
        w->NewgrillePatientPB()->toolTip(),
        "Crée une nouvelle grille pour le patient séléctionné.\n\nCe bouton n'est actif que lorsqu'un "
        "patient "
        "est sélectionné dans la liste ci-dessus.\n\nTruc : Vous pouvez également créer une nouvelle grille "
        "pour un patient existant en double-cliquant sur son nom dans la liste ci-dessus.");
}

TEST_F(PatientFile, OpeningPutsBothIdsInHandBackToZero)
{
    // Closing every window first makes the next Instance call build a new window, and building it
    // is expected to reset both ids set just before.
    closeAllWindows();
    app->IDPatientEnCours = 4;
    app->IDGrilleEnCours = 21;
    w = RechercheW::Instance();
    EXPECT_EQ(app->IDPatientEnCours, 0);
    EXPECT_EQ(app->IDGrilleEnCours, 0);
    EXPECT_EQ(RechercheW::Instance(), w) << "an open window is reused as it stands";
}

// Every label and button shows its whole caption in the program's font, and no label covers the
// end of the title beside it.
TEST_F(PatientFile, EveryCaptionShowsWhole)
{
    // The pixels the caption's letters cover, counted from its start.
    const auto inked = [](QWidget* control, const QString& text) {
        // The right edge of the tight box plus one is the width from the text's start to its last
        // inked pixel; a right() of 57 gives 58 pixels.
        return QFontMetrics(control->font()).tightBoundingRect(text).right() + 1;
    };
    for (QWidget* control : w->controls()) {
        QString text;
        int room = control->width();
        // Only labels and push buttons are checked; every other control is skipped.
        if (auto* label = qobject_cast<platform::Label*>(control)) {
            text = label->QLabel::text();
        } else if (auto* button = qobject_cast<platform::PushButton*>(control)) {
            text = button->text();
            // A button 100 pixels wide must therefore fit its caption in 92 pixels.
            room -= 8;  // the button's frame
        } else {
            continue;
        }
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_LE(inked(control, text), room) << text.toStdString();
    }
    // The lists' titles and the hints right-aligned beside them share a line; the label made
    // later lies above.
    const std::pair<platform::Label*, platform::Label*> lines[] = {{w->StaticText5(), w->StaticText7()},
                                                                   {w->StaticText6(), w->StaticText8()}};
    // The title's ink runs from title->x() to x plus its inked width, and that end must not pass
    // the hint's left edge.
    for (auto [title, hint] : lines) {
        SCOPED_TRACE(title->objectName().toStdString());
        EXPECT_LE(title->x() + inked(title, title->QLabel::text()), hint->x())
            << "covered by " << hint->objectName().toStdString();
    }
}

// Each heading of the patient list shows whole, with its scroll bar or without: the columns fit
// the room the scroll bar leaves.
TEST_F(PatientFile, EveryHeadingOfThePatientListShowsWholeWithOrWithoutItsScrollBar)
{
    platform::ListBox* list = w->Listbox1();
    QHeaderView* header = list->horizontalHeader();
    // The header margin is counted once on each side of a section.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    w->show();
    // The first pass has 6 patients and no scroll bar; the second adds 40 more, making 46, so that
    // the vertical scroll bar appears.
    for (const bool many : {false, true}) {
        SCOPED_TRACE(many ? "with the scroll bar" : "without it");
        if (many) {
            // Ids 100 to 139 give 40 rows that have only a surname and a first name.
            for (int id = 100; id < 140; ++id)
                ASSERT_TRUE(app->BaseAG->execute(
                    "insert into Patients (IDPat, Nom, Prenom) values (?, 'ZORRO', 'Diego')", {id}));
            ASSERT_TRUE(app->BaseAG->commit());
        }
        search();
        ASSERT_EQ(list->rowCount(), many ? 46 : 6);
        // Laid out once the list has settled.
        waitFor([&] { return list->verticalScrollBar()->isVisible() == many; }, 1000);
        ASSERT_EQ(list->verticalScrollBar()->isVisible(), many);
        for (int c = 0; c < list->columnCount(); ++c) {
            if (list->isColumnHidden(c)) continue;
            const QString text = list->heading(c);
            // A section shows its full size unless the viewport's right edge cuts it; the scroll
            // bar narrows the viewport, so the last columns are the ones at risk.
            const int shown = std::min(header->sectionSize(c),
                                       list->viewport()->width() - header->sectionViewportPosition(c));
            EXPECT_GE(shown, header->fontMetrics().horizontalAdvance(text) + margins) << text.toStdString();
        }
    }
}

TEST_F(PatientFile, MakingTheWindowTallerMovesTheBottomAndGrowsTheEvaluationListOnly)
{
    // Records each control's geometry by object name so it can be compared after the resize.
    std::map<QString, QRect> before;
    for (QWidget* c : w->controls()) before[c->objectName()] = c->geometry();
    w->resize(672, w->height() + 100);
    // These are the controls below the evaluation list, which move with the bottom edge; Listbox2
    // alone grows by the full 100 pixels, and every other control stays put.
    const std::set<QString> moved = {"StaticText50", "StaticText49", "StaticText48",        "Canvas1",
                                     "PushButton4",  "PushButton1",  "VisugrillePatientPB", "DelGrillePB"};
    for (QWidget* c : w->controls()) {
        const QString name = c->objectName();
        SCOPED_TRACE(name.toStdString());
        const QRect was = before[name];
        if (name == "Listbox2")
            EXPECT_EQ(c->geometry(), was.adjusted(0, 0, 0, 100));
        else if (moved.count(name))
            EXPECT_EQ(c->geometry(), was.translated(0, 100));
        else
            EXPECT_EQ(c->geometry(), was);
    }
    const int bar = w->menuBar() ? w->menuBar()->height() : 0;
    EXPECT_EQ(w->Listbox1()->geometry(), QRect(20, 185 + bar, 632, 159));
    // NomEF sits inside a group box, so mapTo gives its position in window coordinates rather than
    // its geometry relative to the group.
    EXPECT_EQ(w->NomEF()->mapTo(w, QPoint(0, 0)), QPoint(90, 36 + bar))
        << "window coordinates inside the group";
}

TEST_F(PatientFile, CriteriaFieldsFollowOneAnotherInTheirOwnKeyboardOrder)
{
    const QList<QWidget*> expected = {w->NomEF(),     w->PrenomEF(),   w->EvaluateurEF(),
                                      w->AdresseEF(), w->DossierEF(),  w->DateNaissanceEF(),
                                      w->AgeEF(),     w->DateEvalEF(), w->Listbox1()};
    // Walks the focus chain from NomEF the way Tab does, skipping widgets that take no Tab focus;
    // each focusable widget reached must be the next expected one, ending at the patient list.
    QWidget* current = expected.first();
    for (int i = 1; i < expected.size(); ++i) {
        current = current->nextInFocusChain();
        while (!(current->focusPolicy() & Qt::TabFocus)) current = current->nextInFocusChain();
        EXPECT_EQ(current, expected[i]) << i;
    }
}

TEST_F(PatientFile, FieldsTakeOnlyWhatTheirMasksAndLimitsAllow)
{
    activate();
    // Typed key by key: the masks take digits only, and no more than they have places for.
    const auto type = [](platform::TextField* field, const QString& keys) {
        field->setFocus();
        field->setCursorPosition(0);
        // Digits go with their own key codes and anything else as Key_A with its own text, so the
        // field's mask alone decides what stays; the cursor starts at position 0.
        for (QChar c : keys) key(field, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
    };
    // In "8a-512" the letter and the minus are refused, the digits 8, 5 and 1 fill the three
    // places, and the 2 is dropped, giving "851".
    type(w->AgeEF(), "8a-512");
    EXPECT_EQ(w->AgeEF()->text(), "851");
    // The letters and the plus are refused, the digits 12031931 fill the dd/mm/yyyy places, and
    // the final 0 is dropped.
    type(w->DateNaissanceEF(), "12a03+19310");
    EXPECT_EQ(w->DateNaissanceEF()->text(), "12/03/1931");
    w->DateNaissanceEF()->setText("");
    EXPECT_EQ(w->DateNaissanceEF()->text(), "") << "an empty date field reads empty, not //";
    EXPECT_EQ(w->NomEF()->limitText(), 50);
    EXPECT_EQ(w->PrenomEF()->limitText(), 50);
    EXPECT_EQ(w->EvaluateurEF()->limitText(), 50);
    EXPECT_EQ(w->DossierEF()->limitText(), 10);
    // No limit is checked for the address: all 300 characters are kept.
    w->AdresseEF()->setText(QString(300, 'x'));
    EXPECT_EQ(w->AdresseEF()->text().size(), 300);
}

// ---------------------------------------------------------------------------------------
// The search

TEST_F(PatientFile, EmptyCriteriaListEveryPatientOnceSortedWithItsCountAndCells)
{
    search();
    auto* list = w->Listbox1();
    // Sorted by surname, with DUPONT before DUPONT MOREAU because a prefix sorts first.
    EXPECT_EQ(column(list, 0),
              (QStringList{"D'ALMEIDA", "DUPONT", "DUPONT MOREAU", "DURAND", "LEDUC", "MARTIN"}));
    // The counts follow the sorted rows: DUPONT 3, DURAND 1, LEDUC 1, and 0 for the others.
    EXPECT_EQ(column(list, 5), (QStringList{"0", "3", "0", "1", "1", "0"}));
    EXPECT_EQ(column(list, 6), (QStringList{"4", "1", "6", "2", "3", "5"}));
    // The birth date with the stored age when there is one other than 0.
    EXPECT_EQ(column(list, 2), (QStringList{"", "03/02/1935 (85)", "06/05/1938 (83)", " (88)", "12/03/1931",
                                            "01/01/1940 (80)"}));
    // In column 2 above, DURAND has no birth date but age 88 and shows " (88)" with its leading
    // blank; LEDUC's age 0 adds nothing; D'ALMEIDA, with neither, gets an empty cell.
    const int dupont = rowOf(list, "DUPONT");
    EXPECT_EQ(list->cell(dupont, 1), "Jean");
    EXPECT_EQ(list->cell(dupont, 3), "12 rue des Lilas");
    EXPECT_EQ(list->cell(dupont, 4), "A100");
    EXPECT_EQ(list->sortedColumn(), 0);
    // A search selects no row and, when it finds patients, shows no message.
    EXPECT_EQ(list->listIndex(), -1);
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(PatientFile, EachCriterionAloneAndTogetherFindsItsPatients)
{
    struct Case {
        const char* what;
        Criteria criteria;
        QStringList found;
        QStringList counts;  // every evaluation of each patient, not only those that matched
    };
    // Each case searches with only its own criteria, because fill clears the rest. Lower-case "du"
    // finds the upper-case surnames even though the field was never left and so never upper-cased.
    // "DUPONT " with its trailing blank finds only DUPONT MOREAU. Age 0 finds LEDUC, whose age is
    // a stored 0, but not D'ALMEIDA, whose age is null. "Martin" matches DUPONT's evaluations by
    // Martin and Martine, yet DUPONT appears once and its count still shows all 3.
    const Case cases[] = {
        {"surname prefix", {.nom = "DU"}, {"DUPONT", "DUPONT MOREAU", "DURAND"}, {"3", "0", "1"}},
        {"surname in lower case, not yet left",
         {.nom = "du"},
         {"DUPONT", "DUPONT MOREAU", "DURAND"},
         {"3", "0", "1"}},
        {"a trailing blank stays in the criterion", {.nom = "DUPONT "}, {"DUPONT MOREAU"}, {"0"}},
        {"% matches any run", {.nom = "%DUC"}, {"LEDUC"}, {"1"}},
        {"_ matches one character", {.nom = "D_RAND"}, {"DURAND"}, {"1"}},
        {"an apostrophe is a letter like any other", {.nom = "D'AL"}, {"D'ALMEIDA"}, {"0"}},
        {"first name", {.prenom = "Mar"}, {"DURAND"}, {"1"}},
        {"an address of one blank", {.adresse = " "}, {"DURAND"}, {"1"}},
        {"file number", {.dossier = "A10"}, {"DUPONT", "LEDUC"}, {"3", "1"}},
        {"age", {.age = "85"}, {"DUPONT"}, {"3"}},
        {"age 0 finds those saved without an age", {.age = "0"}, {"LEDUC"}, {"1"}},
        {"date of birth", {.dateNaissance = "12/03/1931"}, {"LEDUC"}, {"1"}},
        {"age and date of birth together", {.dateNaissance = "03/02/1935", .age = "85"}, {"DUPONT"}, {"3"}},
        {"age and date of birth that disagree", {.dateNaissance = "03/02/1935", .age = "84"}, {}, {}},
        {"evaluator: patients with a matching evaluation, once each",
         {.evaluateur = "Martin"},
         {"DUPONT", "LEDUC"},
         {"3", "1"}},
        {"evaluator with an apostrophe", {.evaluateur = "O'N"}, {"DURAND"}, {"1"}},
        {"evaluation date", {.dateEval = "12/03/2019"}, {"DURAND", "LEDUC"}, {"1", "1"}},
        {"evaluator and evaluation date",
         {.evaluateur = "Martin", .dateEval = "12/03/2019"},
         {"LEDUC"},
         {"1"}},
        {"evaluator and surname", {.nom = "DU", .evaluateur = "Martin"}, {"DUPONT"}, {"3"}},
        {"nobody", {.nom = "ZZZ"}, {}, {}},
    };
    // Messages are cleared for each case, so an empty result must show noPatient exactly once and
    // a non-empty one must show nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui->messages.clear();
        search(c.criteria);
        EXPECT_EQ(column(w->Listbox1(), 0), c.found);
        EXPECT_EQ(column(w->Listbox1(), 5), c.counts);
        EXPECT_EQ(ui->messages, c.found.isEmpty() ? QStringList{noPatient} : QStringList());
    }
}

TEST_F(PatientFile, ADateTypedAfterAClickInTheMiddleOfItsFieldIsSearchedWhole)
{
    // Shown so that the mouse press lands on a visible field.
    w->show();
    // For each date field: empty all fields, click in the middle so the cursor is not at the
    // start, then type eight digits. The whole date must be searched wherever the click left the
    // cursor.
    for (platform::TextField* field : {w->DateNaissanceEF(), w->DateEvalEF()}) {
        fill({});
        const QPoint middle = field->rect().center();
        mouse(field, QEvent::MouseButtonPress, middle);
        mouse(field, QEvent::MouseButtonRelease, middle);
        // 12031931 types LEDUC's birth date 12/03/1931, and 12032019 types 12/03/2019, the date of
        // DURAND's and LEDUC's evaluations.
        for (QChar d : field == w->DateNaissanceEF() ? QString("12031931") : QString("12032019"))
            key(field, Qt::Key_0 + d.digitValue(), QString(d));
        w->RecherchePB()->push();
        EXPECT_EQ(column(w->Listbox1(), 0),
                  field == w->DateNaissanceEF() ? QStringList{"LEDUC"} : (QStringList{"DURAND", "LEDUC"}));
    }
}

TEST_F(PatientFile, ADateThatDoesNotReadStopsTheSearchBeforeAnythingChanges)
{
    // Selects DURAND (id 2) and its single evaluation (id 21), then captures the state that a
    // rejected search must leave unchanged.
    search({.nom = "DU"});
    selectPatient("DURAND");
    clickRow(w->Listbox2(), 0);
    const Controls before = controls();
    const QStringList listed = column(w->Listbox1(), 0);

    struct Case {
        Criteria criteria;
        QString message;
        // Where the keyboard goes back to.
        platform::TextField* field;
    };
    // "31/02/2020" is not a calendar day, "12/03/19" is incomplete, and "45/13/1931" has its day
    // and month out of range; when both dates are wrong, only the evaluation date is reported and
    // focused.
    const Case cases[] = {
        {{.dateEval = "31/02/2020"}, badDateEval, w->DateEvalEF()},
        {{.dateNaissance = "12/03/19"}, badDateNaissance, w->DateNaissanceEF()},
        {{.dateNaissance = "45/13/1931"}, badDateNaissance, w->DateNaissanceEF()},
        {{.dateNaissance = "45/13/1931", .dateEval = "45/13/2019"}, badDateEval, w->DateEvalEF()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ui->messages.clear();
        // Focus is moved to the button first, so focus found on the date field afterwards proves
        // the search put it there.
        w->RecherchePB()->setFocus(Qt::MouseFocusReason);
        search(c.criteria);
        EXPECT_EQ(ui->messages, QStringList{c.message})
            << "only the evaluation date's message when both are wrong";
        EXPECT_EQ(w->focusWidget(), c.field);
        EXPECT_EQ(column(w->Listbox1(), 0), listed);
        EXPECT_EQ(w->Listbox1()->listIndex(), rowOf(w->Listbox1(), "DURAND"));
        EXPECT_EQ(w->Listbox2()->rowCount(), 1);
        EXPECT_EQ(controls(), before);
        // The ids are still DURAND's and its evaluation 21's.
        EXPECT_EQ(app->IDPatientEnCours, 2);
        EXPECT_EQ(app->IDGrilleEnCours, 21);
    }
}

// A failure is no answer: never "Aucun patient ne correspond à votre demande.", which a user would
// act on by entering the patients again.
TEST_F(PatientFile, AFailedQueryListsNothingAndSaysWhyAndACountThatFailsIsToldOnce)
{
    // \r separates the message from its cause in the shown text.
    const QString countsFailed =
        "Impossible de compter le nb de grilles\rCause : une instruction SQL a échoué.";
    search({.nom = "DU"});
    // A patient is selected before the failure so that its id can be seen going back to 0.
    selectPatient("DUPONT");

    // Returning 1 fails the statement whose text matches, here the patient search with "select
    // distinct"; returning 0 lets every other statement run.
    app->BaseAG->failureHook = [](const QString& sql) { return sql.contains("select distinct") ? 1 : 0; };
    search();
    EXPECT_EQ(ui->messages,
              QStringList{"La recherche des patients n'a pas pu être faite\rCause : une instruction "
                          "SQL a échoué. La liste reste vide : elle ne dit pas que le fichier n'a "
                          "aucun patient."});
    // Both lists are empty, the current patient id is cleared, and the five controls are off.
    EXPECT_EQ(w->Listbox1()->rowCount(), 0);
    EXPECT_EQ(w->Listbox2()->rowCount(), 0);
    EXPECT_EQ(app->IDPatientEnCours, 0);
    EXPECT_EQ(controls(), (Controls{false, false, false, false, false}));

    ui->messages.clear();
    // Now only the count queries fail, while the patient query still runs.
    app->BaseAG->failureHook = [](const QString& sql) { return sql.contains("count(") ? 1 : 0; };
    search();
    EXPECT_EQ(ui->messages, QStringList{countsFailed});
    EXPECT_EQ(w->Listbox1()->rowCount(), 6) << "the patients are listed all the same";
    // The six count cells are empty instead of numbered, while the hidden ids still come through.
    EXPECT_EQ(column(w->Listbox1(), 5), QStringList(6, QString()));
    EXPECT_EQ(column(w->Listbox1(), 6), (QStringList{"4", "1", "6", "2", "3", "5"}));

    // The same when criteria narrow the list, whose counts come from a query of their own.
    ui->messages.clear();
    search({.nom = "DU"});
    // The failure is reported once per search, not once per row: three rows, one message.
    EXPECT_EQ(ui->messages, QStringList{countsFailed});
    EXPECT_EQ(column(w->Listbox1(), 0), (QStringList{"DUPONT", "DUPONT MOREAU", "DURAND"}));
    EXPECT_EQ(column(w->Listbox1(), 5), QStringList(3, QString()));
}

TEST_F(PatientFile, ReturnInACriteriaFieldSearchesAndEscapePressesNothing)
{
    activate();
    w->NomEF()->setFocus();
    // Lower-case "le" is searched as typed when Return arrives with NomEF focused, and it finds
    // LEDUC.
    w->NomEF()->setText("le");
    key(w->NomEF(), Qt::Key_Return);
    EXPECT_EQ(column(w->Listbox1(), 0), QStringList{"LEDUC"}) << "the text goes in as typed";
    // After Escape the window is neither hidden nor replaced, since Instance still returns the
    // same window.
    key(w->NomEF(), Qt::Key_Escape);
    EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(RechercheW::Instance(), w);
}

TEST_F(PatientFile, LeavingAFieldNormalisesItsCaseAndAHalfTypedDateKeepsTheFocus)
{
    activate();
    struct Case {
        platform::TextField* field;
        QString typed;
        QString left;
    };
    // On leaving, surnames are upper-cased, first names and evaluators get a capital at the start
    // of each word with their blanks kept (" marie " becomes " Marie "), and addresses stay as
    // typed.
    const Case cases[] = {
        {w->NomEF(), "dupont", "DUPONT"},
        {w->PrenomEF(), "jean", "Jean"},
        {w->EvaluateurEF(), "marie claire", "Marie Claire"},
        {w->EvaluateurEF(), " marie ", " Marie "},
        {w->AdresseEF(), "rue haute", "rue haute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        c.field->setFocus(Qt::TabFocusReason);
        c.field->setText(c.typed);
        // Moving focus with TabFocusReason makes the edited field lose focus as it would under
        // Tab.
        w->DossierEF()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(c.field->text(), c.left);
    }

    struct DateCase {
        QString typed;
        bool keepsFocus;
    };
    for (platform::TextField* field : {w->DateNaissanceEF(), w->DateEvalEF()}) {
        // A half-typed date ("12/03/19" or "1") holds the focus when the user tries to leave it;
        // an empty date, a complete one and even an impossible one ("45/13/2019") let it go. None
        // of them shows a message.
        for (const DateCase& c : {DateCase{"12/03/19", true}, DateCase{"1", true}, DateCase{"", false},
                                  DateCase{"12/03/1931", false}, DateCase{"45/13/2019", false}}) {
            SCOPED_TRACE(field->objectName().toStdString() + " " + c.typed.toStdString());
            ui->messages.clear();
            field->setFocus(Qt::TabFocusReason);
            field->setText(c.typed);
            w->NomEF()->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(QApplication::focusWidget(), c.keepsFocus ? static_cast<QWidget*>(field) : w->NomEF());
            EXPECT_TRUE(ui->messages.isEmpty());
        }
        // Cleared so that the other date field's cases, and the fields in later steps, start
        // empty.
        field->setText("");
    }
}

TEST_F(PatientFile, ViderEmptiesTheEightFieldsAndLeavesTheListsAlone)
{
    activate();
    // The search for DU lists three patients, and selecting DUPONT lists its three evaluations.
    search({.nom = "DU"});
    selectPatient("DUPONT");
    // The initialiser is positional in Criteria member order: nom "A" through dossier "E", then
    // the birth date, the age and the evaluation date.
    fill({"A", "B", "C", "D", "E", "01/01/1930", "12", "02/02/2020"});
    // After the push, all eight fields are empty and focus is on NomEF, while both lists and the
    // selection are left as they were.
    w->PushButton6()->push();
    for (platform::TextField* f : {w->NomEF(), w->PrenomEF(), w->EvaluateurEF(), w->AdresseEF(),
                                   w->DossierEF(), w->DateNaissanceEF(), w->AgeEF(), w->DateEvalEF()})
        EXPECT_EQ(f->text(), "") << f->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w->NomEF());
    EXPECT_EQ(w->Listbox1()->rowCount(), 3);
    EXPECT_EQ(w->Listbox1()->listIndex(), rowOf(w->Listbox1(), "DUPONT"));
    EXPECT_EQ(w->Listbox2()->rowCount(), 3);
}

// ---------------------------------------------------------------------------------------
// Selection and the evaluation list

TEST_F(PatientFile, SelectingAPatientPutsItsStoredIdentityInHand)
{
    search();
    struct Case {
        const char* nom;
        int id;
        QString prenom, adresse, dossier, naissance, age;
    };
    // DURAND has no birth date, so DateNaissanceDB reads empty, and LEDUC's stored age 0 also
    // reads as empty; dates come back day first.
    const Case cases[] = {
        {"DUPONT", 1, "Jean", "12 rue des Lilas", "A100", "03/02/1935", "85"},
        {"DURAND", 2, "Marie", " 3 place du Marché", "B200", "", "88"},
        {"LEDUC", 3, "Paul", "5 avenue Foch", "A101", "12/03/1931", ""},
        {"D'ALMEIDA", 4, "Ana", "8 rue Haute", "C300", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        // Non-empty values are set before each selection so that the checks prove the selection
        // clears them.
        app->EvaluateurDB = "someone";
        app->DateEvaluationDB = "01/01/2000";
        selectPatient(c.nom);
        EXPECT_EQ(app->IDPatientEnCours, c.id);
        EXPECT_EQ(app->NomDB, c.nom);
        EXPECT_EQ(app->PrenomDB, c.prenom);
        EXPECT_EQ(app->AdresseDB, c.adresse);
        EXPECT_EQ(app->DossierDB, c.dossier);
        EXPECT_EQ(app->DateNaissanceDB, c.naissance);
        EXPECT_EQ(app->AgeDB, c.age);
        EXPECT_EQ(app->EvaluateurDB, "");
        EXPECT_EQ(app->DateEvaluationDB, "");
    }
}

TEST_F(PatientFile, ThePatientsEvaluationsAreListedByDateTextAndFilteredByTheCriteriaAsTheyStandNow)
{
    search();
    selectPatient("DUPONT");
    auto* list = w->Listbox2();
    // Day first, compared as text: not the calendar order.
    EXPECT_EQ(column(list, 0), (QStringList{"01/12/2015", "02/01/2014", "15/06/2014"}));
    EXPECT_EQ(column(list, 1), (QStringList{"Dupont", "Martin", "Martine"}));
    // The GIR cell joins number and letter, so 5 with "B" gives "5B" and an empty letter leaves
    // the number alone; the hidden column 3 holds the evaluation ids 13, 11 and 12.
    EXPECT_EQ(column(list, 2), (QStringList{"2", "5B", "3"}));
    EXPECT_EQ(column(list, 3), (QStringList{"13", "11", "12"}));
    EXPECT_EQ(list->sortedColumn(), 0);

    // Typed after the search: the next selection filters by it; the count still counts all.
    w->EvaluateurEF()->setText("Martin");
    // Going through LEDUC makes DUPONT a fresh selection, which reads the evaluator field as it
    // stands now.
    selectPatient("LEDUC");
    selectPatient("DUPONT");
    EXPECT_EQ(column(list, 1), (QStringList{"Martin", "Martine"}));
    // The count cell still says 3, because it comes from the search and not from the filtered
    // evaluation list.
    EXPECT_EQ(w->Listbox1()->cell(rowOf(w->Listbox1(), "DUPONT"), patientlist::NbGrilles), "3");

    // With "Mart" and 15/06/2014, LEDUC's only evaluation (12/03/2019) is filtered out, and DUPONT
    // keeps just Martine's.
    w->EvaluateurEF()->setText("Mart");
    w->DateEvalEF()->setText("15/06/2014");
    selectPatient("LEDUC");
    EXPECT_EQ(list->rowCount(), 0);
    selectPatient("DUPONT");
    EXPECT_EQ(column(list, 1), QStringList{"Martine"});

    w->DateEvalEF()->setText("");
    w->EvaluateurEF()->setText("O'");
    selectPatient("DURAND");
    EXPECT_EQ(column(list, 1), QStringList{"O'Neil"}) << "an apostrophe in the evaluator is found";
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(PatientFile, AnEvaluationTakesItsOwnIdWhateverTheOrderOfTheList)
{
    search();
    selectPatient("DUPONT");
    auto* list = w->Listbox2();
    // Sorted by the evaluator by its heading, the third row is Martine's.
    QHeaderView* header = list->horizontalHeader();
    // A press and release 10 pixels into the evaluator section, halfway down the header, sorts by
    // that column: Dupont, Martin, Martine. Row 2 is then Martine's evaluation, id 12.
    const QPoint evaluateur(header->sectionViewportPosition(1) + 10, header->height() / 2);
    mouse(header->viewport(), QEvent::MouseButtonPress, evaluateur);
    mouse(header->viewport(), QEvent::MouseButtonRelease, evaluateur);
    ASSERT_EQ(list->cell(2, 1), "Martine");
    clickRow(list, 2);
    // The id comes from the clicked row's own hidden cell, not from the row's position in the
    // earlier date order.
    EXPECT_EQ(app->IDGrilleEnCours, 12);
    EXPECT_EQ(list->listIndex(), 2) << "the clicked row is selected as usual";
}

TEST_F(PatientFile, TheFiveControlsFollowTheSelection)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        Controls expected;
        int evaluations;
        int idPatient;
        int idGrille;
    };
    // The steps run in order on one window, and each checks the five controls, the evaluation row
    // count and both ids after its action. DUPONT's row 1 in date-text order is 02/01/2014, id 11.
    // Selecting LEDUC turns the evaluation controls off but leaves IDGrilleEnCours at 11. A click
    // below the patients clears the selection, the evaluations and the evaluation id, while the
    // patient id stays 3.
    const Step steps[] = {
        {"search", [&] { search(); }, {false, false, false, false, false}, 0, 0, 0},
        {"patient selected", [&] { selectPatient("DUPONT"); }, {true, true, true, false, false}, 3, 1, 0},
        {"evaluation clicked", [&] { clickRow(w->Listbox2(), 1); }, {true, true, true, true, true}, 3, 1, 11},
        {"another patient: the evaluation controls go off, the id stays",
         [&] { selectPatient("LEDUC"); },
         {true, true, true, false, false},
         1,
         3,
         11},
        {"evaluation clicked", [&] { clickRow(w->Listbox2(), 0); }, {true, true, true, true, true}, 1, 3, 31},
        {"click below the evaluations: nothing changes",
         [&] { clickAt(w->Listbox2(), QPoint(20, w->Listbox2()->viewport()->height() - 5)); },
         {true, true, true, true, true},
         1,
         3,
         31},
        {"click below the patients: no patient selected",
         [&] { clickAt(w->Listbox1(), QPoint(20, w->Listbox1()->viewport()->height() - 5)); },
         {false, false, false, false, false},
         0,
         3,
         0},
        {"patient selected again",
         [&] { selectPatient("DUPONT"); },
         {true, true, true, false, false},
         3,
         1,
         0},
        {"evaluation clicked", [&] { clickRow(w->Listbox2(), 0); }, {true, true, true, true, true}, 3, 1, 13},
        {"a new search", [&] { search({.nom = "DU"}); }, {false, false, false, false, false}, 0, 0, 0},
        {"an evaluation date that does not read",
         [&] {
             // An impossible evaluation date is typed, then DUPONT is selected: the patient is
             // taken, and no evaluations are listed.
             w->DateEvalEF()->setText("45/13/2019");
             selectPatient("DUPONT");
         },
         {true, true, true, false, false},
         0,
         1,
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Messages are cleared before each step, so after the loop only the last step's message
        // remains.
        ui->messages.clear();
        step.act();
        EXPECT_EQ(controls(), step.expected);
        EXPECT_EQ(w->Listbox2()->rowCount(), step.evaluations);
        EXPECT_EQ(app->IDPatientEnCours, step.idPatient);
        EXPECT_EQ(app->IDGrilleEnCours, step.idGrille);
    }
    EXPECT_EQ(ui->messages, QStringList{badDateEval});
    // The single bad-date message comes with focus back in the evaluation date field.
    EXPECT_EQ(w->focusWidget(), w->DateEvalEF()) << "the keyboard is back in the date that the message names";
}

// The list left empty is no answer: said so, and no curve is drawn from it.
TEST_F(PatientFile, AFailedEvaluationQueryLeavesTheListEmptyAndSaysWhy)
{
    search();
    // Any statement reading from Grilles fails; the search ran before the hook was set, so only
    // the evaluation query of the selection is hit.
    app->BaseAG->failureHook = [](const QString& sql) { return sql.contains("from Grilles") ? 1 : 0; };
    selectPatient("DUPONT");
    EXPECT_EQ(w->Listbox2()->rowCount(), 0);
    EXPECT_EQ(app->NomDB, "DUPONT") << "the patient is still in hand";
    // With no evaluations read, the curve button stays off, while new evaluation and delete
    // patient stay on.
    EXPECT_EQ(controls(), (Controls{true, false, true, false, false}));
    EXPECT_EQ(ui->messages,
              QStringList{"Les évaluations de ce patient n'ont pas pu être lues\rCause : une "
                          "instruction SQL a échoué. Leur liste reste vide : elle ne dit pas que ce patient "
                          "n'en a aucune."});
    // Selected again once the file answers, the patient's evaluations are there to draw.
    app->BaseAG->failureHook = nullptr;
    // Another patient is selected first, so that selecting DUPONT again runs the evaluation query
    // anew.
    selectPatient("DURAND");
    selectPatient("DUPONT");
    EXPECT_EQ(w->Listbox2()->rowCount(), 3);
    EXPECT_EQ(controls(), (Controls{true, true, true, false, false}));
}
