/*
 * Checks that when the database file is removed, replaced by a rename or moved away while a yes/no
 * question is on screen, answering yes opens nothing and deletes nothing. The fixture adds two
 * helpers to ListedPatients: one puts an edited, unsaved evaluation window in front, and one
 * renames a fresh database over the one held. The test crosses three ways of changing the file
 * with six roads into a question. Each change is made inside the answer's callback, so it lands
 * after the question was asked. Each case then expects one question, a refused file, one message
 * and the edited window left as it was.
 */
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <functional>

#include "app/MovedDatabase.h"
#include "files/Database.h"
#include "form/Window1.h"
#include "platform/Canvas.h"
#include "platform/TextField.h"
#include "support/ListedPatients.h"
#include "support/OtherPrograms.h"
#include "support/TestFiles.h"

// A question shows (changes not saved, a deletion to confirm) and, meanwhile, the database is removed,
// replaced or moved by another program. What follows the answer follows the file as it is then, not
// the rows read before the question: a file refused meanwhile opens nothing, deletes nothing, and the
// user is told why.

namespace {

class AnsweredQuestion : public ListedPatients {
protected:
    // DUPONT's evaluation 11 open, its name changed and not saved.
    void openChanged()
    {
        selectPatient("DUPONT");
        clickEvaluation(11);
        w->VisugrillePatientPB()->push();
        open = platform::Window::findOpen<Window1>();
        // An ASSERT here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // end the whole case.
        ASSERT_TRUE(open);
        open->NomEF()->setText("LEROY");
        ASSERT_TRUE(open->hasUnsavedChanges());
    }

    // Another database renamed over the one held, as a synchronisation puts its copy in place.
    void renameAnotherOver()
    {
        const QString other = database + ".sync";
        // The other database is built and closed under a side name before the rename, so what
        // lands under the database's name is a complete, committed file.
        files::Database db;
        ASSERT_TRUE(db.create(other));
        ASSERT_TRUE(db.execute("create table Patients (IDPat integer primary key, Nom text)"));
        ASSERT_TRUE(db.commit());
        db.close();
        ASSERT_TRUE(otherprograms::rename(other, database));
    }

    // A QPointer turns null once the window is deleted, which is how the test later tells whether
    // a road closed it.
    QPointer<Window1> open;
};

// Windows that close are deleted later, through posted DeferredDelete events; sending these events
// here lets the QPointer and findOpen see those windows gone.
void deleteClosedWindows()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

}  // namespace

TEST_F(AnsweredQuestion, AFileRefusedWhileTheQuestionShowsIsSaidAndNothingFollowsTheAnswer)
{
    const struct {
        const char* what;
        std::function<void()> change;
        bool watchRound;  // the watch's round finds it while the question shows, and keeps it
    } ways[] = {
        {"removed", [&] { ASSERT_TRUE(QFile::remove(database)); }, true},
        {"replaced by another copy renamed over it", [&] { ASSERT_NO_FATAL_FAILURE(renameAnotherOver()); },
         true},
        {"moved away", [&] { ASSERT_TRUE(otherprograms::rename(database, database + ".moved")); }, false},
    };
    enum class Road {
        OtherEvaluation,
        NewEvaluation,
        PatientDoubleClick,
        NewPatient,
        DeletePatient,
        DeleteEvaluation
    };
    const struct {
        const char* what;
        Road road;
    } roads[] = {
        {"another stored evaluation, by a double click", Road::OtherEvaluation},
        {"a new evaluation of the patient", Road::NewEvaluation},
        {"a new evaluation, by a double click on the patient", Road::PatientDoubleClick},
        {"a new patient", Road::NewPatient},
        {"deleting a patient", Road::DeletePatient},
        {"deleting an evaluation", Road::DeleteEvaluation},
    };
    for (const auto& way : ways) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(road.what) + ", the database " + way.what);
            ASSERT_NO_FATAL_FAILURE(start());
            // A deletion asks for its confirmation from a selection alone, while the other roads
            // need an unsaved window to ask their question.
            const bool deletion = road.road == Road::DeletePatient || road.road == Road::DeleteEvaluation;
            if (deletion) {
                selectPatient("DUPONT");
                clickEvaluation(11);
            } else {
                ASSERT_NO_FATAL_FAILURE(openChanged());
            }
            // The callback runs while the question shows, so the file is changed after the rows
            // behind the question were read and before the answer is followed.
            ui->answer("Oui", [&] {
                ASSERT_TRUE(app->BaseAG->checkFile())
                    << "the rows were read from the file still the program's";
                ASSERT_NO_FATAL_FAILURE(way.change());
                // The moved-away way gets no watch round, so its refusal, checked below, must be
                // found by the road itself.
                if (way.watchRound) {
                    app->BaseAG->watchRound();
                    ASSERT_TRUE(files::isRefused(app->BaseAG->fileState())) << "kept by the watch";
                }
            });
            switch (road.road) {
                case Road::OtherEvaluation:
                    clickEvaluation(12);
                    emit w->Listbox2()->doubleClick();
                    break;
                case Road::NewEvaluation:
                    w->NewgrillePatientPB()->push();
                    break;
                case Road::PatientDoubleClick:
                    emit w->Listbox1()->doubleClick();
                    break;
                case Road::NewPatient:
                    w->PushButton2()->push();
                    break;
                case Road::DeletePatient:
                    click(w->DelPatientPB());
                    break;
                case Road::DeleteEvaluation:
                    click(w->DelGrillePB());
                    break;
            }
            deleteClosedWindows();
            // Exactly one question: a road that asked again after the refusal would show a second
            // one.
            EXPECT_EQ(ui->questions.size(), 1);
            EXPECT_TRUE(files::isRefused(app->BaseAG->fileState()));
            // The lost part named follows the road: nothing deleted for the two deletions, nothing
            // shown for the others.
            EXPECT_EQ(ui->messages, QStringList{movedDatabaseMessage(
                                        *app->BaseAG, deletion ? moveddatabase::nothingDeleted
                                                               : moveddatabase::nothingShown)});
            EXPECT_TRUE(ui->modalWindows.isEmpty()) << "no evaluation window shown modally";
            // Deletion roads open no window; the rows still listed prove that nothing was deleted.
            if (deletion) {
                EXPECT_GE(w->Listbox1()->rowWithCell(patientlist::Nom, "DUPONT"), 0);
                EXPECT_GE(w->Listbox2()->rowWithCell(evaluationlist::IDGrille, "11"), 0);
                continue;
            }
            // The open evaluation stays as the user left it, the only one.
            EXPECT_TRUE(open) << "the open evaluation was closed";
            // With the window gone, any evaluation window left is closed and the queued answers
            // are checked, so the next case starts with none open.
            if (!open) {
                if (Window1* other = platform::Window::findOpen<Window1>()) other->close();
                deleteClosedWindows();
                ui->expectAllUsed();
                continue;
            }
            // Only this window may be open: a road that opened another evaluation would have put
            // its own window in front.
            EXPECT_EQ(platform::Window::findOpen<Window1>(), open.data());
            EXPECT_FALSE(open->isHidden());
            EXPECT_EQ(open->ownGrilleId, 11);
            EXPECT_EQ(open->NomEF()->text(), "LEROY");
            open->close();
            deleteClosedWindows();
            ui->expectAllUsed();
        }
    }
}
