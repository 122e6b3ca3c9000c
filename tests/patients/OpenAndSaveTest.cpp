/*
 * Checks how the patient-file window hands patients and evaluations over to the evaluation window
 * Window1, and how Window1's save writes them back. SetUp fixes today's date, seeds two patients
 * and three evaluations coded with different shifts of coding(), and runs a search listing both
 * patients. A new patient or new evaluation opens modally, checked inside ui->onModal, while a
 * stored one opens non-modally through openStored. Tests then save and read the stored rows back
 * with grilleRow and patientRow, and check the lists and the messages and questions recorded by
 * ui. Failure cases force errors with temporary triggers, a replaced database file, a size limit
 * or refused locks, and check that nothing is written and the window keeps its coding.
 */
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <functional>
#include <optional>
#include <string>

#include "app/App.h"
#include "files/Database.h"
#include "form/Window1.h"
#include "patients/ListColumns.h"
#include "patients/RechercheW.h"
#include "patients/StoredColumns.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "support/AppFixture.h"
#include "support/Coding.h"
#include "support/FullDisk.h"
#include "support/HardLink.h"
#include "support/Mouse.h"
#include "support/ProcessState.h"
#include "support/RefusedExclusiveLock.h"
#include "support/TwoPatients.h"

using storedcolumns::SixChaines;

namespace {

// Indexes 0 to 5 into the six box columns, in the order in which the Grilles insert lists them,
// from nefaitpas to aucunpb.
constexpr int NFP = 0, S = 1, T = 2, C = 3, H = 4, AUCUN = 5;

// The 17 codings of a row that code it (every one the box rules allow but the empty one).
std::vector<std::vector<int>> rowCodings()
{
    // Starts with the two fixed codings, the first five columns together and AUCUN alone. It then
    // adds each non-empty subset of S, T, C, H for mask 1 to 15, giving 2 + 15 = 17. For example,
    // mask 5 (binary 0101) gives {S, C}.
    std::vector<std::vector<int>> codings{{NFP, S, T, C, H}, {AUCUN}};
    for (int mask = 1; mask < 16; ++mask) {
        std::vector<int> adverbs;
        for (int a = 0; a < 4; ++a)
            if (mask & (1 << a)) adverbs.push_back(S + a);
        codings.push_back(adverbs);
    }
    return codings;
}

// A full coding: row r takes coding (r + shift) of the list, so every coding, three
// adverbs included, turns up in some row.
SixChaines coding(int shift)
{
    // With 17 codings over 24 rows, shift 0 puts codings 0 to 16 in rows 0 to 16 and codings 0 to
    // 6 again in rows 17 to 23; shift 5 starts row 0 at coding 5. Each field starts as all "0",
    // the coded columns of a row turn to "1", and each column is joined with ';' as it is stored.
    const auto codings = rowCodings();
    std::array<QStringList, 6> fields;
    for (auto& f : fields) f = QStringList(24, "0");
    for (int row = 0; row < 24; ++row)
        for (int c : codings[(row + shift) % codings.size()]) fields[c][row] = "1";
    SixChaines texts;
    for (int c = 0; c < 6; ++c) texts[c] = fields[c].join(';');
    return texts;
}

SixChaines blankGrid()
{
    SixChaines t;
    // An untouched grid: all six columns equal to storedcolumns::blank().
    t.fill(storedcolumns::blank());
    return t;
}

// The six texts joined with " / " to make a failure message readable.
std::string show(const SixChaines& t) { return QStringList(t.begin(), t.end()).join(" / ").toStdString(); }

QStringList rowCells(platform::ListBox* list, int row)
{
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c) cells << list->cell(row, c);
    return cells;
}

void deleteClosedWindows()
{
    // Closed windows are deleted through deferred-delete events. Flushing them here lets findOpen
    // and any QPointer see the window gone before the next step.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class OpenAndSave : public AppFixture {
protected:
    void SetUp() override
    {
        // Fixed so a new window's evaluation date reads 15/06/2024.
        platform::overrideToday(QDate(2024, 6, 15));
        ASSERT_TRUE(startApp());
        files::Database& db = *app->BaseAG;
        ASSERT_TRUE(insertTwoPatients(db));
        // Evaluations 11 and 12 belong to patient 1, DUPONT, and 21 to patient 2, DURAND. Each has
        // a different coding, so loading from the wrong row shows up.
        storeGrille(11, 1, "Martin", "2014-01-02 00:00:00", coding(0));
        storeGrille(12, 1, "Dupont", "2015-12-01 00:00:00", coding(5));
        storeGrille(21, 2, "Roux", "2019-03-12 00:00:00", coding(9));
        ASSERT_TRUE(db.commit());
        w = RechercheW::Instance();
        w->RecherchePB()->push();
        // Both seeded patients are listed.
        ASSERT_EQ(w->Listbox1()->rowCount(), 2);
    }

    void storeGrille(int id, int patient, const char* evaluateur, const char* date, const SixChaines& boxes)
    {
        // Binds the id, patient, evaluator and date, then the six box texts in column order. GIR
        // is stored as 4 with an empty letter.
        QVariantList values{id, patient, evaluateur, date};
        for (const QString& t : boxes) values << t;
        ASSERT_TRUE(
            app->BaseAG->execute("insert into Grilles (IDGrille, IDPatient, Evaluateur, DateEvaluation, GIR, "
                                 "GIRLettre, nefaitpas, "
                                 "spontanement, totalement, correctement, habituellement, aucunpb) "
                                 "values (?, ?, ?, ?, 4, '', ?, ?, ?, ?, ?, ?)",
                                 values));
    }

    void selectPatient(const QString& nom) { clickRowWith(w->Listbox1(), patientlist::Nom, nom); }
    void clickEvaluation(int id)
    {
        // Also checks that the click made id the evaluation in hand. A row that is not found stops
        // this helper at the first assert.
        ASSERT_NO_FATAL_FAILURE(clickRowWith(w->Listbox2(), evaluationlist::IDGrille, QString::number(id)));
        ASSERT_EQ(app->IDGrilleEnCours, id);
    }
    // Selects the patient, clicks the evaluation, presses the view button and returns the open
    // Window1, or null if none opened.
    Window1* openStored(const QString& nom, int id)
    {
        selectPatient(nom);
        clickEvaluation(id);
        w->VisugrillePatientPB()->push();
        return platform::Window::findOpen<Window1>();
    }

    // One row of a table, its columns in order, as text.
    QStringList stored(const QString& sql, int id)
    {
        // Returns an empty list when no row matches, so a deleted row never equals a stored one.
        QStringList cells;
        app->BaseAG->select(sql, {id}, [&](const files::Row& r) {
            for (int c = 0; c < r.columnCount(); ++c) cells << r.text(c);
        });
        return cells;
    }
    QStringList grilleRow(int id) { return stored("select * from Grilles where IDGrille=?", id); }
    QStringList patientRow(int id) { return stored("select * from Patients where IDPat=?", id); }
    SixChaines storedBoxes(int id)
    {
        // Columns 6 to 11 of a Grilles row are the six box texts, after IDGrille, IDPatient,
        // Evaluateur, DateEvaluation, GIR and GIRLettre. row.value gives an empty string when the
        // row is missing.
        const QStringList row = grilleRow(id);
        SixChaines t;
        for (int c = 0; c < 6; ++c) t[c] = row.value(6 + c);
        return t;
    }
    int count(const char* table)
    {
        return app->BaseAG->scalar(QString("select count(*) from ") + table).toInt();
    }

    RechercheW* w = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Hand-overs

TEST_F(OpenAndSave, ANewEvaluationOpensModalOverThePatientFileWithTheStoredIdentityAndABlankGrid)
{
    // Two patients and two ways in: the button for DUPONT, and a double click on the patient list
    // for DURAND, whose birth date and age are empty.
    struct Case {
        const char* nom;
        bool doubleClick;
        QString prenom, naissance, age;
    } cases[] = {
        {"DUPONT", false, "Jean", "03/02/1935", "85"},
        {"DURAND", true, "Marie", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        selectPatient(c.nom);
        // A stale evaluator left in the app state must not reach the new window's evaluator field.
        app->EvaluateurDB = "left over";
        bool ran = false;
        // ran proves that the modal window opened at all; without it, a handover that opened
        // nothing would pass every check.
        ui->onModal([&](QWidget* window) {
            ran = true;
            auto* e = qobject_cast<Window1*>(window);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->windowModality(), Qt::WindowModal);
            // The last recorded modal owner is the patient-file window itself.
            EXPECT_EQ(ui->modalOwners.last(), w) << "modal over the patient-file window only";
            EXPECT_EQ(e->NomEF()->text(), c.nom);
            EXPECT_EQ(e->PrenomEF()->text(), c.prenom);
            EXPECT_EQ(e->DateNaissanceEF()->text(), c.naissance);
            EXPECT_EQ(e->AgeEF()->text(), c.age);
            EXPECT_EQ(e->EvaluateurEF()->text(), "");
            EXPECT_EQ(e->DateEvalEF()->text(), "15/06/2024");
            EXPECT_EQ(boxesOf(e), blankGrid());
            EXPECT_EQ(e->GIRST()->text(), "");
            // An ownGrilleId of 0 marks a window with no stored evaluation behind it.
            EXPECT_EQ(e->ownGrilleId, 0);
        });
        if (c.doubleClick)
            emit w->Listbox1()->doubleClick();
        else
            w->NewgrillePatientPB()->push();
        EXPECT_TRUE(ran);
        // After the window closes, the app holds no evaluation and its box state is blank again.
        EXPECT_EQ(app->IDGrilleEnCours, 0);
        EXPECT_EQ(app->nefaitpasDB, storedcolumns::blank());
        // The window is deleted before the next case, so the next handover starts with none open.
        deleteClosedWindows();
    }
}

TEST_F(OpenAndSave, ANewPatientOpensEmptyAndLeavesNoPatientInHand)
{
    selectPatient("DUPONT");
    // The list keeps its selection while the app ends up holding no patient.
    const int selected = w->Listbox1()->listIndex();
    ui->onModal([&](QWidget* window) {
        auto* e = qobject_cast<Window1*>(window);
        for (platform::TextField* f : {e->NomEF(), e->PrenomEF(), e->EvaluateurEF(), e->AdresseEF(),
                                       e->DossierEF(), e->DateNaissanceEF(), e->AgeEF()})
            EXPECT_EQ(f->text(), "");
        EXPECT_EQ(e->DateEvalEF()->text(), "15/06/2024");
        EXPECT_EQ(boxesOf(e), blankGrid());
    });
    w->PushButton2()->push();
    EXPECT_EQ(app->IDPatientEnCours, 0);
    EXPECT_EQ(w->Listbox1()->listIndex(), selected);

    // With no patient in hand, "Créer une nouvelle grille" finds none and opens nothing.
    w->NewgrillePatientPB()->push();
    // modalWindows still holds only the new-patient window.
    EXPECT_EQ(ui->modalWindows.size(), 1);
    EXPECT_EQ(platform::Window::findOpen<Window1>(), nullptr);
}

TEST_F(OpenAndSave, AStoredEvaluationOpensNonModalWithItsBoxesAndNoQuestion)
{
    Window1* e = openStored("DUPONT", 12);
    ASSERT_NE(e, nullptr);
    // The stored window is not modal and stopcontrol stays off after loading.
    EXPECT_TRUE(ui->modalWindows.isEmpty());
    EXPECT_FALSE(e->isHidden());
    EXPECT_FALSE(app->stopcontrol);
    EXPECT_EQ(e->NomEF()->text(), "DUPONT");
    EXPECT_EQ(e->EvaluateurEF()->text(), "Dupont");
    EXPECT_EQ(e->DateEvalEF()->text(), "01/12/2015");
    // coding(5) includes rows with three adverbs, and the boxes must come back exactly as stored.
    EXPECT_EQ(boxesOf(e), coding(5)) << show(boxesOf(e));
    EXPECT_FALSE(e->GIRST()->text().isEmpty());
    // Save is enabled as soon as the evaluation is loaded.
    EXPECT_TRUE(e->EnregistrerPB()->isEnabled());
    EXPECT_TRUE(ui->questions.isEmpty()) << "three adverbs load without the question";
    EXPECT_EQ(e->ownPatientId, 1);
    EXPECT_EQ(e->ownGrilleId, 12);
}

TEST_F(OpenAndSave, AHandOverWhoseRowsAreMissingOpensNothing)
{
    selectPatient("DUPONT");
    // No evaluation clicked since the selection.
    w->VisugrillePatientPB_Action(w->VisugrillePatientPB());
    EXPECT_EQ(platform::Window::findOpen<Window1>(), nullptr);

    // The evaluation of another patient, or one deleted meanwhile.
    for (int id : {21, 99}) {
        app->IDGrilleEnCours = id;
        w->ChargeGrille();
        EXPECT_EQ(platform::Window::findOpen<Window1>(), nullptr) << id;
    }
    EXPECT_TRUE(ui->messages.isEmpty());
}

// ---------------------------------------------------------------------------------------
// Round trip

TEST_F(OpenAndSave, EveryGridSavedLoadsBackToTheSameBoxes)
{
    // Each shift is saved as a new patient with its own name, found again by a search on that
    // name, opened, and compared both on screen and in the stored row.
    for (int shift : {0, 3, 7, 11}) {
        SCOPED_TRACE(shift);
        const QString nom = QString("PATIENT%1").arg(shift);
        ui->onModal([&](QWidget* window) {
            auto* e = qobject_cast<Window1*>(window);
            e->NomEF()->setText(nom);
            code(e, coding(shift));
            ASSERT_TRUE(e->EnregistrerPB()->isEnabled());
            e->EnregistrerPB()->push();
            EXPECT_TRUE(e->isHidden()) << "closed by the save";
        });
        w->PushButton2()->push();
        // The saved window is deleted before the search, so openStored finds only the one it
        // opens.
        deleteClosedWindows();

        w->NomEF()->setText(nom);
        w->RecherchePB()->push();
        ASSERT_EQ(w->Listbox1()->rowCount(), 1);
        selectPatient(nom);
        ASSERT_EQ(w->Listbox2()->rowCount(), 1);
        // The list's only evaluation row gives the id to open.
        Window1* e = openStored(nom, w->Listbox2()->cell(0, evaluationlist::IDGrille).toInt());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(boxesOf(e), coding(shift)) << show(boxesOf(e));
        EXPECT_EQ(storedBoxes(e->ownGrilleId), coding(shift));
        e->close();
        deleteClosedWindows();
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('\n').toStdString();
}

// ---------------------------------------------------------------------------------------
// Saving

TEST_F(OpenAndSave, ANewEvaluationIsStoredAndAppendedForItsPatient)
{
    selectPatient("DUPONT");
    platform::ListBox* patients = w->Listbox1();
    const int dupont = patients->listIndex();
    // DUPONT starts with 2 evaluations in column 5; column 2 shows the birth date followed by the
    // age.
    ASSERT_EQ(patients->cell(dupont, 5), "2");
    ASSERT_EQ(patients->cell(dupont, 2), "03/02/1935 (85)");
    QString gir;
    ui->onModal([&](QWidget* window) {
        auto* e = qobject_cast<Window1*>(window);
        // Evaluator and address are typed with stray spaces and lower case.
        e->EvaluateurEF()->setText("  dr blanc ");
        e->AdresseEF()->setText(" 14 rue des Lilas ");
        code(e, coding(2));
        // Taken before the save to compare with what is stored and listed.
        gir = e->GIRST()->text();
        e->EnregistrerPB()->push();
    });
    w->NewgrillePatientPB()->push();

    const int newId = app->BaseAG->scalar("select max(IDGrille) from Grilles").toInt();
    EXPECT_GT(newId, 21);
    const QStringList row = grilleRow(newId);
    // The evaluator is stored trimmed and capitalised as "Dr Blanc". The GIR text splits into its
    // first character for GIR and the rest for GIRLettre.
    EXPECT_EQ(row.mid(0, 6), (QStringList{QString::number(newId), "1", "Dr Blanc", "2024-06-15 00:00:00",
                                          gir.left(1), gir.mid(1)}));
    EXPECT_EQ(storedBoxes(newId), coding(2));
    // The same save rewrites the patient row, with the address trimmed.
    EXPECT_EQ(patientRow(1),
              (QStringList{"1", "DUPONT", "Jean", "14 rue des Lilas", "A100", "1935-02-03 00:00:00", "85"}));

    // The patient list row is updated in place, with its count now 3.
    EXPECT_EQ(rowCells(patients, dupont),
              (QStringList{"DUPONT", "Jean", "03/02/1935", "14 rue des Lilas", "A100", "3", "1"}));
    platform::ListBox* evaluations = w->Listbox2();
    ASSERT_EQ(evaluations->rowCount(), 3);
    EXPECT_EQ(rowCells(evaluations, 2), (QStringList{"15/06/2024", "Dr Blanc", gir, QString::number(newId)}))
        << "appended last, not sorted in";
    EXPECT_EQ(app->IDPatientEnCours, 1);
    // The evaluation in hand is cleared while the patient stays.
    EXPECT_EQ(app->IDGrilleEnCours, 0);
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(OpenAndSave, AStoredEvaluationIsUpdatedInPlace)
{
    Window1* e = openStored("DUPONT", 11);
    ASSERT_NE(e, nullptr);
    // The date is read day first, so 03/01/2014 is stored as 2014-01-03, and "martin" is stored as
    // "Martin".
    e->DateEvalEF()->setText("03/01/2014");
    e->EvaluateurEF()->setText("martin");
    code(e, coding(4));
    const QString gir = e->GIRST()->text();
    e->EnregistrerPB()->push();
    EXPECT_TRUE(e->isHidden());

    const QStringList row = grilleRow(11);
    EXPECT_EQ(row.mid(0, 4), (QStringList{"11", "1", "Martin", "2014-01-03 00:00:00"}));
    EXPECT_EQ(storedBoxes(11), coding(4));
    // Evaluation 12, of the same patient, keeps its coding.
    EXPECT_EQ(storedBoxes(12), coding(5));
    // Still three rows: the save updated, it did not insert.
    EXPECT_EQ(count("Grilles"), 3);
    const int r = w->Listbox2()->rowWithCell(evaluationlist::IDGrille, "11");
    EXPECT_EQ(rowCells(w->Listbox2(), r), (QStringList{"03/01/2014", "Martin", gir, "11"}));
    // The patient's evaluation count stays 2.
    EXPECT_EQ(w->Listbox1()->cell(w->Listbox1()->listIndex(), patientlist::NbGrilles), "2");
}

TEST_F(OpenAndSave, ANewPatientIsStoredNormalisedAndListedNowhere)
{
    ui->onModal([&](QWidget* window) {
        auto* e = qobject_cast<Window1*>(window);
        code(e, coding(1));

        // A name made only of spaces counts as empty.
        e->NomEF()->setText("   ");
        // Clicked: the button has the focus; after the message the keyboard is back in "Nom".
        e->EnregistrerPB()->setFocus(Qt::MouseFocusReason);
        e->EnregistrerPB()->push();
        EXPECT_EQ(ui->messages.value(0), "Le champ 'Nom' est vide, l'enregistrement ne peut avoir lieu.");
        // The field keeps its text, and the keyboard focus returns to Nom.
        EXPECT_EQ(e->NomEF()->text(), "   ");
        EXPECT_EQ(e->focusWidget(), e->NomEF());

        e->NomEF()->setText(" leroy ");
        e->PrenomEF()->setText("jean-paul");
        // 161 is refused with a message and 160 is then accepted.
        e->AgeEF()->setText("161");
        e->EnregistrerPB()->push();
        EXPECT_EQ(ui->messages.value(1), "Excusez-moi mais êtes-vous certain de l'âge de votre patient !");
        EXPECT_EQ(e->focusWidget(), e->AgeEF());
        EXPECT_EQ(e->NomEF()->text(), " LEROY ") << "normalised in place, not trimmed";
        EXPECT_EQ(e->PrenomEF()->text(), "Jean-Paul");
        // Neither refused save stored a patient.
        EXPECT_EQ(count("Patients"), 2);

        e->AgeEF()->setText("160");
        e->EnregistrerPB()->push();
        EXPECT_TRUE(e->isHidden());
    });
    const int listed = w->Listbox1()->rowCount();
    w->PushButton2()->push();
    // The two refusal messages only; the final save adds none.
    EXPECT_EQ(ui->messages.size(), 2);
    const int id = app->BaseAG->scalar("select IDPat from Patients where Nom='LEROY'").toInt();
    // Stored trimmed as LEROY, though the field kept its spaces; the empty birth date is stored
    // empty.
    EXPECT_EQ(patientRow(id), (QStringList{QString::number(id), "LEROY", "Jean-Paul", "", "", "", "160"}));
    EXPECT_EQ(app->BaseAG->scalar("select count(*) from Grilles where IDPatient=?", {id}).toInt(), 1);
    // A new patient is not added to the list, and nothing is left in hand.
    EXPECT_EQ(w->Listbox1()->rowCount(), listed);
    EXPECT_EQ(w->Listbox1()->rowWithCell(patientlist::Nom, "LEROY"), -1);
    EXPECT_EQ(app->IDPatientEnCours, 0);
    EXPECT_EQ(app->IDGrilleEnCours, 0);
}

// A date that does not read stops the save with its message, and the keyboard is back in that date,
// for each kind of save.
TEST_F(OpenAndSave, AfterADateMessageTheKeyboardIsBackInThatDate)
{
    enum Open { NewPatient, NewEvaluation, Stored };
    const QString birth = "La date de naissance est incorrecte";
    const QString evaluation = QString::fromUtf8("La date d'évaluation est incorrecte");
    const struct {
        const char* what;
        Open open;
        bool badBirth;
        QString message;
    } cases[] = {
        {"new patient, date of birth", NewPatient, true, birth},
        {"new patient, date of evaluation", NewPatient, false, evaluation},
        {"new evaluation, date of birth", NewEvaluation, true, "Une erreur est survenue, " + birth},
        {"new evaluation, date of evaluation", NewEvaluation, false, evaluation + " 2"},
        {"stored evaluation, date of birth", Stored, true, birth},
        {"stored evaluation, date of evaluation", Stored, false, evaluation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui->messages.clear();
        const auto save = [&](Window1* e) {
            code(e, coding(1));
            ASSERT_TRUE(e->EnregistrerPB()->isEnabled());
            e->NomEF()->setText("LEROY");
            (c.badBirth ? e->DateNaissanceEF() : e->DateEvalEF())->setText("31/02/2025");
            e->EnregistrerPB()->setFocus(Qt::MouseFocusReason);
            e->EnregistrerPB()->push();
            EXPECT_FALSE(e->isHidden());
            EXPECT_TRUE(ui->messages.value(0).startsWith(c.message)) << ui->messages.value(0).toStdString();
            EXPECT_EQ(e->focusWidget(), c.badBirth ? e->DateNaissanceEF() : e->DateEvalEF());
            // Closed after every case so the next road opens a fresh window.
            e->close();
        };
        switch (c.open) {
            case NewPatient:
                ui->onModal([&](QWidget* window) { save(qobject_cast<Window1*>(window)); });
                w->PushButton2()->push();
                break;
            case NewEvaluation:
                selectPatient("DUPONT");
                ui->onModal([&](QWidget* window) { save(qobject_cast<Window1*>(window)); });
                w->NewgrillePatientPB()->push();
                break;
            case Stored: {
                Window1* e = openStored("DUPONT", 11);
                ASSERT_NE(e, nullptr);
                save(e);
                break;
            }
        }
        deleteClosedWindows();
    }
    // No case stored anything.
    EXPECT_EQ(count("Patients"), 2);
    EXPECT_EQ(count("Grilles"), 3);
}

TEST_F(OpenAndSave, AFailedSaveKeepsTheWindowTheListsAndTheDatabaseAndCanBeRetried)
{
    // A temporary trigger aborts every insert into Grilles with "refus", so the save fails at its
    // evaluation insert. The patient update made by the same save must not remain.
    ASSERT_TRUE(app->BaseAG->execute(
        "create temp trigger refus before insert on Grilles begin select raise(abort, 'refus'); end"));
    ASSERT_TRUE(app->BaseAG->commit());
    selectPatient("DUPONT");
    const QStringList listed = rowCells(w->Listbox1(), w->Listbox1()->listIndex());
    const QStringList before = patientRow(1);
    ui->onModal([&](QWidget* window) {
        auto* e = qobject_cast<Window1*>(window);
        e->PrenomEF()->setText("Jacques");
        code(e, coding(3));
        e->EnregistrerPB()->push();
        // The message names the step, "Insert grilles 2", followed by the error text.
        EXPECT_EQ(ui->messages, QStringList{"Insert grilles 2 : refus"});
        EXPECT_FALSE(e->isHidden());
        EXPECT_EQ(patientRow(1), before);
        EXPECT_EQ(count("Grilles"), 3);
        EXPECT_EQ(rowCells(w->Listbox1(), w->Listbox1()->listIndex()), listed)
            << "the list never shows what was rolled back";
        EXPECT_EQ(w->Listbox2()->rowCount(), 2);

        // With the trigger dropped, a second press on the same window succeeds.
        ASSERT_TRUE(app->BaseAG->execute("drop trigger refus"));
        ASSERT_TRUE(app->BaseAG->commit());
        e->EnregistrerPB()->push();
        EXPECT_TRUE(e->isHidden());
    });
    w->NewgrillePatientPB()->push();
    // The retry stores the first name typed before the failure.
    EXPECT_EQ(patientRow(1).value(2), "Jacques");
    EXPECT_EQ(count("Grilles"), 4);
    EXPECT_EQ(w->Listbox2()->rowCount(), 3);
}

TEST_F(OpenAndSave, AFailedPatientInsertKeepsTheWindowAndItsCodingForARetry)
{
    // Here the patient insert itself is refused.
    ASSERT_TRUE(app->BaseAG->execute(
        "create temp trigger refus before insert on Patients begin select raise(abort, 'refus'); end"));
    ASSERT_TRUE(app->BaseAG->commit());
    ui->onModal([&](QWidget* window) {
        auto* e = qobject_cast<Window1*>(window);
        e->NomEF()->setText("LEROY");
        e->PrenomEF()->setText("Anne");
        code(e, coding(1));
        const QString gir = e->GIRST()->text();
        ASSERT_FALSE(gir.isEmpty());
        e->EnregistrerPB()->push();
        ASSERT_EQ(ui->messages.size(), 1);
        // A prefixed message with a carriage return after the cause; no quit is requested, the
        // connection stays open and no transaction is left pending.
        EXPECT_TRUE(ui->messages[0].startsWith("Une erreur est survenue, Insert patients : refus\r"));
        EXPECT_EQ(ui->quitRequests, 0);
        EXPECT_TRUE(app->BaseAG->isOpen());
        EXPECT_FALSE(app->BaseAG->inTransaction());
        EXPECT_FALSE(e->isHidden());
        EXPECT_EQ(boxesOf(e), coding(1)) << "the coding is still there";
        EXPECT_EQ(e->GIRST()->text(), gir);
        EXPECT_EQ(e->NomEF()->text(), "LEROY");
        EXPECT_EQ(count("Patients"), 2);
        EXPECT_EQ(count("Grilles"), 3);

        ASSERT_TRUE(app->BaseAG->execute("drop trigger refus"));
        ASSERT_TRUE(app->BaseAG->commit());
        e->EnregistrerPB()->push();
        EXPECT_TRUE(e->isHidden());
    });
    w->PushButton2()->push();
    const qint64 id = app->BaseAG->scalar("select IDPat from Patients where Nom='LEROY'").toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        storedBoxes(app->BaseAG->scalar("select IDGrille from Grilles where IDPatient=?", {id}).toInt()),
        coding(1));
    // Only the one failure message; the retry adds none.
    EXPECT_EQ(ui->messages.size(), 1);
}

// A synchronisation or a backup may bring another copy of the database into its place while the
// program runs: on every road, a save then says so and what to do, keeps the window and its coding,
// and writes into neither file, again at each retry.
TEST_F(OpenAndSave, ASaveAfterTheDatabaseWasReplacedSaysSoKeepsTheWindowAndWritesNoFile)
{
    // Once the program has seen the file replaced it reads nothing more from it: each road starts
    // anew, and the file is replaced once its window is open.
    QString database, opened;
    QByteArray openedBefore, placedBefore;
    // Hard-links the open file as opened.rsd so its content stays reachable, then renames a copy
    // over the database path. The path then names a different file with the same content. Both
    // contents are recorded to check later that neither changed.
    auto replace = [&] {
        database = home->databaseFile();
        opened = home->path() + "/opened.rsd";
        ASSERT_TRUE(hardLink(database, opened));
        const QString copy = home->path() + "/copy.rsd";
        ASSERT_TRUE(QFile::copy(database, copy));
        ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(database).constData()), 0);
        openedBefore = fileContent(opened);
        placedBefore = fileContent(database);
    };
    auto saveTwice = [&](Window1* e) {
        ASSERT_NE(e, nullptr);
        e->NomEF()->setText("LEROY");
        code(e, coding(4));
        replace();
        const QString message =
            "Le fichier de la base de données " + database +
            " a été remplacé, déplacé ou modifié par un autre programme depuis que Tavelor Pro l'a "
            "ouvert.\n\nCette évaluation "
            "n'a pas été enregistrée : elle reste ouverte, et peut encore être imprimée.\n\n"
            "Pour travailler sur le fichier qui est maintenant à sa place, quittez Tavelor Pro "
            "puis relancez-le.";
        // Each press repeats the same message, so messages holds it once and then twice.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            e->EnregistrerPB()->push();
            EXPECT_EQ(ui->messages, QStringList(attempt, message));
            EXPECT_FALSE(e->isHidden());
            EXPECT_EQ(boxesOf(e), coding(4)) << "the coding is still there";
        }
        e->close();
    };
    const struct {
        const char* road;
        std::function<void()> open;
    } roads[] = {
        {"a new patient",
         [&] {
             ui->onModal([&](QWidget* window) { saveTwice(qobject_cast<Window1*>(window)); });
             w->PushButton2()->push();
         }},
        {"a new evaluation",
         [&] {
             selectPatient("DURAND");
             ui->onModal([&](QWidget* window) { saveTwice(qobject_cast<Window1*>(window)); });
             w->NewgrillePatientPB()->push();
         }},
        {"a stored evaluation", [&] { saveTwice(openStored("DUPONT", 12)); }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        // Each road gets its own app and database, since the program reads nothing more from a
        // file once it has seen it replaced.
        freshStart();
        ASSERT_NO_FATAL_FAILURE(SetUp());
        r.open();
        deleteClosedWindows();
        // placedBefore is filled by replace(); an empty one would mean the road never reached the
        // save.
        EXPECT_FALSE(placedBefore.isEmpty());
        EXPECT_EQ(fileContent(opened), openedBefore);
        EXPECT_EQ(fileContent(database), placedBefore);
        // No rollback journal is left next to the database.
        EXPECT_FALSE(QFile::exists(database + "-journal"));
        EXPECT_EQ(ui->quitRequests, 0);
        // Cleared so the next road must fill it again.
        placedBefore.clear();
    }
}

// A cause outside the program (the share lost its lock after a network cut, a size limit) is said
// for what it is, with no word to support; the window keeps its coding and nothing is written.
TEST_F(OpenAndSave, ASaveStoppedByTheSystemSaysItsCauseAndWritesNothing)
{
    const QString database = home->databaseFile();
    // The database opened again, on a share that refuses SQLite's exclusive lock or as usual.
    std::optional<RefusedExclusiveLock> share;
    // Closes the connection and drops any refusing share, installs a new one when asked, then
    // holds the file lock and connects again. The reopened connection therefore meets the refusal
    // from the start.
    auto reopen = [&](bool refusing) {
        app->BaseAG->close();
        share.reset();
        if (refusing) share.emplace();
        ASSERT_EQ(app->BaseAG->hold(database), files::FileLock::Outcome::Held);
        ASSERT_TRUE(app->BaseAG->connect(database));
    };
    const struct {
        const char* cause;
        std::function<void()> meet;
        std::function<void()> leave;
        QString message;
    } causes[] = {
        {"a size limit", [] {}, [] {}, "Insert patients : la taille des fichiers est limitée"},
        {"the share refuses the lock to everyone", [&] { reopen(true); }, [&] { reopen(false); },
         "L'évaluation n'a pas été enregistrée\rCause : le disque ou le partage réseau qui tient le fichier "
         "refuse de le verrouiller pour y écrire, alors qu'aucun autre programme ne le tient. Elle reste "
         "ouverte avec son codage, et peut encore être imprimée."},
        // Last: a lock lost stays lost.
        {"the share lost the lock",
         [] {
             // Only the call named "probe" fails, with EIO; every other call succeeds.
             files::FileLock::failureHook() = [](const char* call) {
                 return std::string(call) == "probe" ? EIO : 0;
             };
         },
         [] { files::FileLock::failureHook() = nullptr; },
         "Tavelor Pro a perdu le verrou qu'il tenait sur le fichier de la base de données " + database +
             " : le partage réseau qui tient le fichier l'a laissé aller (après une coupure du réseau, par "
             "exemple), et un autre exemplaire a pu y écrire depuis.\n\nCette évaluation n'a pas été "
             "enregistrée : elle reste ouverte, et peut encore être imprimée.\n\nPour reprendre le travail "
             "sur ce fichier, quittez Tavelor Pro puis relancez-le."},
    };
    for (const auto& c : causes) {
        SCOPED_TRACE(c.cause);
        ui->messages.clear();
        const QByteArray before = fileContent(database);
        ui->onModal([&](QWidget* window) {
            auto* e = qobject_cast<Window1*>(window);
            e->NomEF()->setText("LEROY");
            code(e, coding(1));
            c.meet();
            {
                // A size limit is set only for the case whose message starts with "Insert"; the
                // other causes pass 0. It is lifted at the end of the block, right after the
                // press.
                const FullDisk full(c.message.startsWith("Insert") ? 600 : 0);
                ASSERT_TRUE(full.ok());
                e->EnregistrerPB()->push();
            }
            // Undone before the checks, so the next cause starts from the usual state.
            c.leave();
            EXPECT_EQ(ui->messages, QStringList{c.message});
            EXPECT_FALSE(e->isHidden());
            EXPECT_EQ(boxesOf(e), coding(1)) << "the coding is still there";
            EXPECT_FALSE(app->BaseAG->inTransaction());
            e->close();
        });
        w->PushButton2()->push();
        deleteClosedWindows();
        // The file's bytes are unchanged and no journal remains.
        EXPECT_EQ(fileContent(database), before);
        EXPECT_FALSE(QFile::exists(database + "-journal"));
        EXPECT_EQ(ui->quitRequests, 0);
    }
    // Read anew: the program's own connection reads nothing more once the lock is lost.
    app->BaseAG->close();
    files::Database after;
    ASSERT_TRUE(after.connect(database));
    // A new connection still counts two patients: no cause wrote LEROY.
    EXPECT_EQ(after.scalar("select count(*) from Patients").toInt(), 2);
}

TEST_F(OpenAndSave, WithThePatientFileClosedTheSaveWritesAndTouchesNoList)
{
    Window1* e = openStored("DUPONT", 11);
    ASSERT_NE(e, nullptr);
    // The patient-file window is closed and deleted before the save.
    w->close();
    deleteClosedWindows();
    e->EvaluateurEF()->setText("Autre");
    e->EnregistrerPB()->push();
    // The stored evaluation still saves its own row.
    EXPECT_EQ(grilleRow(11).value(2), "Autre");
    EXPECT_EQ(platform::Window::findOpen<RechercheW>(), nullptr)
        << "no patient-file window made for the lists";
}

// ---------------------------------------------------------------------------------------
// A stored evaluation stays open while the patient-file window moves on: the save writes
// only the window's own patient and evaluation.

TEST_F(OpenAndSave, AStoredEvaluationSavesItsOwnRowsWhateverThePatientFileDidMeanwhile)
{
    enum Then { OtherPatient, OtherEvaluation, Search };
    for (Then then : {OtherPatient, OtherEvaluation, Search}) {
        SCOPED_TRACE(then);
        w->RecherchePB()->push();
        const QStringList patient2 = patientRow(2);
        const QStringList grille12 = grilleRow(12), grille21 = grilleRow(21);
        // QPointer becomes null if the window is deleted after its save, so the later check
        // accepts a window either hidden or gone.
        QPointer<Window1> e = openStored("DUPONT", 11);
        ASSERT_TRUE(e);
        switch (then) {
            case OtherPatient:
                selectPatient("DURAND");
                break;
            case OtherEvaluation:
                clickEvaluation(12);
                break;
            case Search:
                w->RecherchePB()->push();
                break;
        }
        // Captured after the patient-file window moved on, to check that the save leaves these
        // displays as they are.
        const QStringList durandCells =
            rowCells(w->Listbox1(), w->Listbox1()->rowWithCell(patientlist::Nom, "DURAND"));
        const QStringList shown12 =
            rowCells(w->Listbox2(), w->Listbox2()->rowWithCell(evaluationlist::IDGrille, "12"));
        const int evaluationsShown = w->Listbox2()->rowCount();

        // A different evaluator on each pass: Auteur0, Auteur1, Auteur2.
        const QString evaluateur = QString("Auteur%1").arg(then);
        e->EvaluateurEF()->setText(evaluateur);
        e->EnregistrerPB()->push();
        ASSERT_TRUE(!e || e->isHidden());
        deleteClosedWindows();

        // Evaluation 11 keeps its id and patient and takes the new evaluator; every other row
        // stays as it was.
        EXPECT_EQ(grilleRow(11).mid(0, 3), (QStringList{"11", "1", evaluateur}));
        EXPECT_EQ(grilleRow(12), grille12);
        EXPECT_EQ(grilleRow(21), grille21);
        EXPECT_EQ(patientRow(2), patient2);
        EXPECT_EQ(count("Patients"), 2);
        EXPECT_EQ(count("Grilles"), 3);
        EXPECT_EQ(rowCells(w->Listbox1(), w->Listbox1()->rowWithCell(patientlist::Nom, "DURAND")),
                  durandCells);
        EXPECT_EQ(w->Listbox2()->rowCount(), evaluationsShown);
        if (then == OtherEvaluation) {
            EXPECT_EQ(rowCells(w->Listbox2(), w->Listbox2()->rowWithCell(evaluationlist::IDGrille, "12")),
                      shown12);
            // DUPONT's list is still shown in this case, and evaluation 11's row shows the new
            // evaluator.
            EXPECT_EQ(w->Listbox2()->cell(w->Listbox2()->rowWithCell(evaluationlist::IDGrille, "11"),
                                          evaluationlist::Evaluateur),
                      evaluateur);
        }
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('\n').toStdString();
}

TEST_F(OpenAndSave, ANewHandOverReplacesAnOpenStoredEvaluation)
{
    enum Then { NewPatient, NewEvaluation };
    for (Then then : {NewPatient, NewEvaluation}) {
        SCOPED_TRACE(then);
        // A new patient leaves no patient in hand until a row is selected anew.
        w->RecherchePB()->push();
        const QStringList grille11 = grilleRow(11);
        // Opened with an unsaved change to its evaluator.
        QPointer<Window1> stored = openStored("DUPONT", 11);
        ASSERT_TRUE(stored);
        stored->EvaluateurEF()->setText("jamais enregistré");
        // Its changes are dropped once the user agrees.
        ui->answer("Oui");

        ui->onModal([&](QWidget* window) {
            // Deleting here, inside the modal handler, lets the check see whether the stored
            // window was already closed before the new one came up.
            deleteClosedWindows();
            auto* e = qobject_cast<Window1*>(window);
            EXPECT_TRUE(!stored || stored->isHidden()) << "the stored evaluation's window is closed";
            EXPECT_NE(e, stored.data());
            // A new patient opens with an empty name; a new evaluation carries DURAND, selected
            // just before the push.
            EXPECT_EQ(e->NomEF()->text(), then == NewPatient ? "" : "DURAND");
            EXPECT_EQ(e->EvaluateurEF()->text(), "");
            EXPECT_EQ(e->DateEvalEF()->text(), "15/06/2024");
            EXPECT_EQ(boxesOf(e), blankGrid());
            if (then == NewPatient) e->NomEF()->setText("NOUVEAU");
            code(e, coding(6));
            e->EnregistrerPB()->push();
        });
        if (then == NewPatient) {
            w->PushButton2()->push();
            const int id = app->BaseAG->scalar("select IDPat from Patients where Nom='NOUVEAU'").toInt();
            EXPECT_GT(id, 2);
            EXPECT_EQ(app->BaseAG->scalar("select count(*) from Grilles where IDPatient=?", {id}).toInt(), 1);
        } else {
            selectPatient("DURAND");
            w->NewgrillePatientPB()->push();
            EXPECT_EQ(app->BaseAG->scalar("select count(*) from Grilles where IDPatient=2").toInt(), 2);
        }
        // The unsaved change never reached evaluation 11, and DUPONT's name is kept.
        EXPECT_EQ(grilleRow(11), grille11);
        EXPECT_EQ(patientRow(1).value(1), "DUPONT");
        // Exactly one question was asked, the one about unsaved changes.
        ASSERT_EQ(ui->questions.size(), 1);
        ui->questions.clear();
        deleteClosedWindows();
    }
}

// The evaluation already open, asked for again, comes to the front as it stands; another one asked
// for while the open window has changes not saved replaces it only when the user agrees, by every
// road from the patient-file window.
TEST_F(OpenAndSave, AnOpenEvaluationWithChangesNotSavedIsNeverReplacedUnasked)
{
    enum Road { SameAgain, OtherEvaluation, NewEvaluation, NewPatient };
    enum Change { None, Identity, Boxes };
    // On SameAgain nothing is asked and nothing replaced. OtherEvaluation asks only when something
    // changed, and replaces on Oui or when nothing changed. The new-evaluation and new-patient
    // roads answered Non keep the window.
    const struct {
        Road road;
        Change change;
        const char* answer;  // empty: nothing asked
        bool replaced;
    } cases[] = {
        {SameAgain, Identity, "", false},       {SameAgain, Boxes, "", false},
        {SameAgain, None, "", false},           {OtherEvaluation, Identity, "Non", false},
        {OtherEvaluation, Boxes, "Non", false}, {OtherEvaluation, Boxes, "Oui", true},
        {OtherEvaluation, None, "", true},      {NewEvaluation, Identity, "Non", false},
        {NewPatient, Boxes, "Non", false},
    };
    // Stored rows joined as text, to check that no road writes anything.
    const QStringList patients = {patientRow(1).join('|'), patientRow(2).join('|')};
    const QStringList grilles = {grilleRow(11).join('|'), grilleRow(12).join('|'), grilleRow(21).join('|')};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "road " << c.road << ", change " << c.change << ", " << c.answer);
        w->RecherchePB()->push();
        QPointer<Window1> open = openStored("DUPONT", 11);
        ASSERT_TRUE(open);
        switch (c.change) {
            case None:
                break;
            case Identity:
                open->EvaluateurEF()->setText("jamais enregistré");
                break;
            case Boxes:
                code(open, coding(3));
                break;
        }
        const QString evaluateur = open->EvaluateurEF()->text();
        const SixChaines boxes = boxesOf(open);
        // An answer is queued only for cases that expect a question.
        if (*c.answer) ui->answer(c.answer);
        switch (c.road) {
            case SameAgain:
                // A double click on the evaluation list while evaluation 11 is still the one
                // clicked.
                emit w->Listbox2()->doubleClick();
                break;
            case OtherEvaluation:
                clickEvaluation(12);
                emit w->Listbox2()->doubleClick();
                break;
            case NewEvaluation:
                w->NewgrillePatientPB()->push();
                break;
            case NewPatient:
                w->PushButton2()->push();
                break;
        }
        deleteClosedWindows();
        Window1* now = platform::Window::findOpen<Window1>();
        if (!*c.answer) {
            EXPECT_TRUE(ui->questions.isEmpty());
        } else {
            ASSERT_EQ(ui->questions.size(), 1);
            const platform::Question& q = ui->questions[0];
            EXPECT_EQ(q.icon, platform::Icon::Caution);
            EXPECT_EQ(q.message,
                      QString::fromUtf8("L'évaluation ouverte de DUPONT Jean a des modifications qui "
                                        "n'ont pas été enregistrées. Voulez-vous la fermer sans "
                                        "les enregistrer ?"));
            EXPECT_EQ(q.defaultCaption, "Non") << "Return keeps the changes";
            // Non is the action button and Oui the alternate one.
            EXPECT_EQ(QStringList({q.actionCaption, q.alternateCaption}), QStringList({"Non", "Oui"}));
        }
        if (c.replaced) {
            EXPECT_TRUE(!open || open->isHidden());
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(now->ownGrilleId, 12);
            // The replacing window shows evaluation 12 as stored, with no unsaved changes.
            EXPECT_EQ(now->EvaluateurEF()->text(), "Dupont");
            EXPECT_EQ(boxesOf(now), coding(5)) << show(boxesOf(now));
            EXPECT_FALSE(now->hasUnsavedChanges());
        } else {
            ASSERT_TRUE(open);
            EXPECT_EQ(now, open.data()) << "the same window, not a fresh one";
            EXPECT_FALSE(open->isHidden());
            EXPECT_TRUE(ui->modalWindows.isEmpty());
            EXPECT_EQ(open->ownGrilleId, 11);
            EXPECT_EQ(open->EvaluateurEF()->text(), evaluateur) << "as it stood";
            EXPECT_EQ(boxesOf(open), boxes) << show(boxesOf(open));
            // Unsaved state survives the refusal: true exactly when something was changed.
            EXPECT_EQ(open->hasUnsavedChanges(), c.change != None);
        }
        // No road wrote any row.
        EXPECT_EQ(QStringList({patientRow(1).join('|'), patientRow(2).join('|')}), patients);
        EXPECT_EQ(QStringList({grilleRow(11).join('|'), grilleRow(12).join('|'), grilleRow(21).join('|')}),
                  grilles);
        EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('\n').toStdString();
        // Recorded questions and modal windows are cleared for the next case.
        ui->questions.clear();
        ui->modalWindows.clear();
        if (now) now->close();
        deleteClosedWindows();
    }
}
