/*
 * Runs every road of the patient file that reads or writes the database against each failure kind
 * from databasefailures, on a freshly started app each time. A road prepares its state, then calls
 * fail, which places a FailingFrom on the app's database from the road's part onward, then acts
 * and checks the message and what the window shows. The test then requires that the failure was
 * met and the file tried only once. It also requires that the file's bytes are unchanged with no
 * journal left, that no transaction is open and that the patient window stays. Messages are built
 * by said: what failed, a carriage return, the cause, then an optional fate.
 */
#include <QApplication>
#include <QFile>
#include <functional>
#include <optional>

#include "app/App.h"
#include "files/Database.h"
#include "form/Window1.h"
#include "patients/ListColumns.h"
#include "patients/RechercheW.h"
#include "platform/Canvas.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "stats/Courbe.h"
#include "support/Coding.h"
#include "support/DatabaseFailures.h"
#include "support/ListColumn.h"
#include "support/ListedPatients.h"
#include "support/Mouse.h"
#include "support/TestFiles.h"

// An operation on the database fails while the file stays the program's own (another program holds
// it past the wait, an input/output error, its attributes unreadable for a moment): on every road of
// the patient file that reads or writes, the program says what failed and why, shows no list as if it
// were the answer, asks the file nothing more in that operation, and changes nothing.

namespace {

using databasefailures::FailingFrom;
using databasefailures::Failure;

// What failed, then why.
QString said(const QString& what, const QString& cause, const QString& fate = QString())
{
    // For example said("X", "Y") gives "X\rCause : Y." and said("X", "Y", "F") gives "X\rCause :
    // Y. F".
    return what + "\rCause : " + cause + "." + (fate.isEmpty() ? QString() : " " + fate);
}

const QString evaluationsUnread = QStringLiteral("Les évaluations de ce patient n'ont pas pu être lues");
const QString evaluationsFate =
    QStringLiteral("Leur liste reste vide : elle ne dit pas que ce patient n'en a aucune.");
const QString notDeleted = QStringLiteral("La suppression n'a pas pu être faite");
const QString notSaved = QStringLiteral("L'évaluation n'a pas été enregistrée");
const QString keptOpen = QStringLiteral("Elle reste ouverte avec son codage, et peut encore être imprimée.");

class FailedDatabase : public ListedPatients {
protected:
    // Puts the share setting, which each case sets through onAShare, back to false once the
    // fixture ends.
    ~FailedDatabase() override { databasefailures::onAShare(false); }

    // An evaluation window's save once the failure is in place: refused, the window open with its
    // coding; the same again at a second try.
    void saveRefused(Window1* e, const std::function<void()>& fail, const QString& message)
    {
        // ASSERT only leaves this helper, so a missing window ends the checks of this road without
        // dereferencing a null pointer.
        ASSERT_NE(e, nullptr);
        e->NomEF()->setText("LEROY");
        code(e);
        // The failure goes in only after the name and coding are entered, so the save is the first
        // thing to meet it.
        fail();
        e->EnregistrerPB()->push();
        // Exactly this one message is shown, the window stays open with its coding and typed name,
        // and no transaction is left open.
        EXPECT_EQ(ui->messages, QStringList{message});
        EXPECT_FALSE(e->isHidden());
        EXPECT_EQ(boxesOf(e), aCoding()) << "the coding is still there";
        EXPECT_EQ(e->NomEF()->text(), "LEROY");
        EXPECT_FALSE(app->BaseAG->inTransaction());
        e->close();
    }

    struct Road {
        const char* what;
        // The statement the failure meets first: the road's first when empty.
        QString part;
        // Runs the road, the failure put in place by `fail` once the road is prepared; checks what shows.
        std::function<void(const std::function<void()>& fail, const QString& cause)> run;
    };
    std::vector<Road> roads();
};

std::vector<FailedDatabase::Road> FailedDatabase::roads()
{
    using Fail = std::function<void()>;
    // The roads that fail the same way whichever of their statements the failure meets first.
    const auto selecting = [&](const Fail& fail, const QString& cause) {
        // The failure is in place before the selection, so whichever of its statements meets it,
        // the evaluation list stays empty and the curve button disabled.
        fail();
        selectPatient("DUPONT");
        EXPECT_EQ(ui->messages, QStringList{said(evaluationsUnread, cause, evaluationsFate)});
        EXPECT_EQ(w->Listbox2()->rowCount(), 0);
        EXPECT_FALSE(w->VoirCourbePB()->isEnabled()) << "no curve drawn from a list that is no answer";
    };
    const auto openingStored = [&](const Fail& fail, const QString& cause) {
        selectPatient("DUPONT");
        clickEvaluation(11);
        // Placed after grid 11 is clicked, so only the opening meets the failure and no Window1 is
        // left open.
        fail();
        w->VisugrillePatientPB()->push();
        EXPECT_EQ(ui->messages, QStringList{said("L'évaluation n'a pas pu être ouverte", cause)});
        EXPECT_EQ(platform::Window::findOpen<Window1>(), nullptr);
    };
    const auto savingStored = [&](const Fail& fail, const QString& cause) {
        selectPatient("DUPONT");
        clickEvaluation(11);
        // The stored grid opens without any failure; saveRefused adds it at the save, and with
        // part "update Patients" it is met by the save's writing rather than its first statement.
        w->VisugrillePatientPB()->push();
        saveRefused(platform::Window::findOpen<Window1>(), fail, said(notSaved, cause, keptOpen));
    };
    return {
        {"searching",
         {},
         [&](const Fail& fail, const QString& cause) {
             fail();
             w->RecherchePB()->push();
             EXPECT_EQ(ui->messages,
                       QStringList{said("La recherche des patients n'a pas pu être faite", cause,
                                        "La liste reste vide : elle ne dit pas que le fichier n'a aucun "
                                        "patient.")})
                 << "never « Aucun patient ne correspond à votre demande. »";
             EXPECT_EQ(w->Listbox1()->rowCount(), 0);
         }},
        {"counting the evaluations of the patients found", "count(",
         [&](const Fail& fail, const QString& cause) {
             // With part "count(" the search itself succeeds and lists both names, and only the
             // counts stay empty.
             fail();
             w->RecherchePB()->push();
             EXPECT_EQ(ui->messages, QStringList{said("Impossible de compter le nb de grilles", cause)});
             EXPECT_EQ(column(w->Listbox1(), patientlist::Nom), (QStringList{"DUPONT", "DURAND"}));
             EXPECT_EQ(column(w->Listbox1(), patientlist::NbGrilles), QStringList(2, QString()))
                 << "no count rather than a wrong one";
         }},
        {"selecting a patient", {}, selecting},
        {"selecting a patient, the evaluations failing", "from Grilles", selecting},
        {"opening a new evaluation",
         {},
         [&](const Fail& fail, const QString& cause) {
             selectPatient("DUPONT");
             fail();
             w->NewgrillePatientPB()->push();
             EXPECT_EQ(ui->messages,
                       QStringList{said("La nouvelle évaluation n'a pas pu être ouverte", cause)});
             EXPECT_TRUE(ui->modalWindows.isEmpty());
         }},
        {"opening a stored evaluation", {}, openingStored},
        {"opening a stored evaluation, its row failing", "from Grilles", openingStored},
        {"showing the curve",
         {},
         [&](const Fail& fail, const QString& cause) {
             selectPatient("DUPONT");
             fail();
             w->VoirCourbePB()->push();
             EXPECT_EQ(ui->messages, QStringList{said("La courbe n'a pas pu être affichée", cause)});
             EXPECT_EQ(platform::Window::findOpen<Courbe>(), nullptr);
         }},
        {"deleting a patient",
         {},
         [&](const Fail& fail, const QString& cause) {
             selectPatient("DURAND");
             fail();
             // "Oui" is queued as the answer to the delete's confirmation, so the delete goes on
             // to the database.
             ui->answer("Oui");
             click(w->DelPatientPB());
             EXPECT_EQ(ui->messages, QStringList{said(notDeleted, cause, "Rien n'a été supprimé.")});
             EXPECT_GE(w->Listbox1()->rowWithCell(patientlist::Nom, "DURAND"), 0);
             EXPECT_EQ(w->Listbox2()->rowCount(), 1);
         }},
        {"deleting an evaluation",
         {},
         [&](const Fail& fail, const QString& cause) {
             selectPatient("DUPONT");
             clickEvaluation(11);
             fail();
             ui->answer("Oui");
             click(w->DelGrillePB());
             EXPECT_EQ(ui->messages, QStringList{said(notDeleted, cause, "Rien n'a été supprimé.")});
             EXPECT_GE(w->Listbox2()->rowWithCell(evaluationlist::IDGrille, "11"), 0);
             // The selected patient's count column still reads 2 after the refused delete.
             EXPECT_EQ(w->Listbox1()->cell(w->Listbox1()->listIndex(), patientlist::NbGrilles), "2");
         }},
        {"saving a new patient",
         {},
         [&](const Fail& fail, const QString& cause) {
             // The evaluation window opens modally, so its checks run in the handler registered
             // through ui->onModal before the button is pushed.
             ui->onModal([&](QWidget* window) {
                 saveRefused(qobject_cast<Window1*>(window), fail, "Insert patients : " + cause);
             });
             w->PushButton2()->push();
         }},
        {"saving a new evaluation",
         {},
         [&](const Fail& fail, const QString& cause) {
             selectPatient("DUPONT");
             ui->onModal([&](QWidget* window) {
                 // A new evaluation's save first reads the patient row, hence the "Select from
                 // patients : " prefix.
                 saveRefused(qobject_cast<Window1*>(window), fail, "Select from patients : " + cause);
             });
             w->NewgrillePatientPB()->push();
         }},
        {"saving a stored evaluation", {}, savingStored},
        {"saving a stored evaluation, its writing failing", "update Patients", savingStored},
    };
}

}  // namespace

TEST_F(FailedDatabase, EveryRoadSaysWhatFailedAndWhyShowsNoListAsTheAnswerAndChangesNothing)
{
    // Each pair of failure and road runs on a fresh start, with the roads rebuilt each time.
    for (const Failure& failure : databasefailures::failures()) {
        for (const Road& road : roads()) {
            SCOPED_TRACE(std::string(road.what) + ", " + failure.what);
            // Set before start so the app opens the database under this failure's share setting.
            databasefailures::onAShare(failure.share);
            ASSERT_NO_FATAL_FAILURE(start());
            const QByteArray before = contentOf(database);
            std::optional<FailingFrom> failing;
            // failing is built only when the road calls fail, after its preparation, so the
            // preparation's statements never meet the failure.
            road.run([&] { failing.emplace(*app->BaseAG, failure, road.part); }, failure.cause);
            // A road that never called fail would leave failing empty; the pair stops here.
            ASSERT_TRUE(failing.has_value());
            EXPECT_TRUE(failing->triggered()) << "the failure was met";
            EXPECT_TRUE(failing->ok());
            EXPECT_EQ(failing->tried(), 1) << "the file is asked nothing more once it failed";
            // Ends the FailingFrom before the file and the app state are checked.
            failing.reset();
            // Deferred deletions and posted events are processed so windows the road closed are
            // gone before the file is read.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            EXPECT_EQ(contentOf(database), before);
            // No SQLite rollback journal may remain beside the database, which would mean a write
            // left unfinished.
            EXPECT_FALSE(QFile::exists(database + "-journal"));
            EXPECT_FALSE(app->BaseAG->inTransaction());
            EXPECT_EQ(ui->quitRequests, 0);
            EXPECT_FALSE(w->isHidden()) << "the patient file stays";
            // Each answer or handler the road prepared through ui, such as the "Oui" for a delete,
            // must have been used.
            ui->expectAllUsed();
        }
    }
}
