#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <functional>

#include "app/App.h"
#include "app/MovedDatabase.h"
#include "files/Database.h"
#include "files/FailedWrite.h"
#include "files/FileReplacement.h"
#include "files/TextFile.h"
#include "form/Window1.h"
#include "patients/ListColumns.h"
#include "patients/RechercheW.h"
#include "patients/StoredColumns.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/TextUtil.h"
#include "stats/Courbe.h"
#include "stats/Stat_W.h"
#include "support/AppFixture.h"
#include "support/Coding.h"
#include "support/HardLink.h"
#include "support/ListedPatients.h"
#include "support/Mouse.h"
#include "support/OtherPrograms.h"
#include "support/StoredEvaluation.h"
#include "support/TestFiles.h"

// Another program changes the database file while the program runs (a backup put back, a
// synchronisation, a write through SQLite, a move): on every road that writes patients or shows
// them, the program then says so, writes nothing and shows nothing from the file, and every file
// stays as the other program left it.

namespace {

using Change = std::function<void()>;

void deleteClosedWindows()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class ChangedDatabase : public ListedPatients {
protected:
    // The patients listed; their backup holds MARTIN and MOREAU under the same ids.
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(storePatients());

        backup = home->path() + "/backup.rsd";
        opened = home->path() + "/opened.rsd";
        ASSERT_TRUE(QFile::copy(database, backup));
        files::Database other;
        ASSERT_TRUE(other.connect(backup));
        ASSERT_TRUE(other.execute("update Patients set Nom = 'MARTIN' where IDPat = 1"));
        ASSERT_TRUE(other.execute("update Patients set Nom = 'MOREAU' where IDPat = 2"));
        ASSERT_TRUE(other.commit());
        other.close();
        // The file opened stays reachable by a name of its own, whatever the change.
        ASSERT_TRUE(hardLink(database, opened));

        listPatients();
    }

    QStringList said(const QString& lost) const
    {
        if (!movedTo.isEmpty()) return {movedAwayDatabaseMessage(database, movedTo, lost)};
        return {movedDatabaseMessage(database, lost)};
    }

    // An evaluation window's save after the change: refused, the window open with its coding.
    void saveRefused(Window1* e, const Change& change)
    {
        ASSERT_NE(e, nullptr);
        e->NomEF()->setText("LEROY");
        code(e);
        change();
        for (int attempt = 1; attempt <= 2; ++attempt) {
            e->EnregistrerPB()->push();
            EXPECT_EQ(ui->messages, QStringList(attempt, said(moveddatabase::evaluationKept).first()));
            EXPECT_FALSE(e->isHidden());
            EXPECT_EQ(boxesOf(e), aCoding()) << "the coding is still there";
            EXPECT_EQ(e->NomEF()->text(), "LEROY");
        }
        e->close();
    }

    struct Road {
        const char* what;
        std::function<void(const Change&)> run;
    };
    std::vector<Road> roads();

    QString backup, opened;
    // Where the file went, for a move the system can tell.
    QString movedTo;
};

std::vector<ChangedDatabase::Road> ChangedDatabase::roads()
{
    return {
        {"saving a new patient",
         [&](const Change& change) {
             ui->onModal([&](QWidget* window) { saveRefused(qobject_cast<Window1*>(window), change); });
             w->PushButton2()->push();
         }},
        {"saving a new evaluation",
         [&](const Change& change) {
             selectPatient("DUPONT");
             ui->onModal([&](QWidget* window) { saveRefused(qobject_cast<Window1*>(window), change); });
             w->NewgrillePatientPB()->push();
         }},
        {"saving a stored evaluation",
         [&](const Change& change) {
             selectPatient("DUPONT");
             clickEvaluation(11);
             w->VisugrillePatientPB()->push();
             saveRefused(platform::Window::findOpen<Window1>(), change);
         }},
        {"deleting a patient",
         [&](const Change& change) {
             selectPatient("DURAND");
             change();
             ui->answer("Oui");
             click(w->DelPatientPB());
             EXPECT_EQ(ui->messages, said(moveddatabase::nothingDeleted));
             EXPECT_GE(w->Listbox1()->rowWithCell(patientlist::Nom, "DURAND"), 0);
         }},
        {"deleting an evaluation",
         [&](const Change& change) {
             selectPatient("DUPONT");
             clickEvaluation(11);
             change();
             ui->answer("Oui");
             click(w->DelGrillePB());
             EXPECT_EQ(ui->messages, said(moveddatabase::nothingDeleted));
             EXPECT_GE(w->Listbox2()->rowWithCell(evaluationlist::IDGrille, "11"), 0);
         }},
        {"searching",
         [&](const Change& change) {
             change();
             w->RecherchePB()->push();
             EXPECT_EQ(ui->messages, said(moveddatabase::nothingShown));
             EXPECT_EQ(w->Listbox1()->rowCount(), 0);
         }},
        {"selecting a patient",
         [&](const Change& change) {
             change();
             selectPatient("DUPONT");
             EXPECT_EQ(ui->messages, said(moveddatabase::nothingShown));
             EXPECT_EQ(w->Listbox2()->rowCount(), 0);
         }},
        {"opening a stored evaluation",
         [&](const Change& change) {
             selectPatient("DUPONT");
             clickEvaluation(11);
             change();
             w->VisugrillePatientPB()->push();
             EXPECT_EQ(ui->messages, said(moveddatabase::nothingShown));
             EXPECT_EQ(platform::Window::findOpen<Window1>(), nullptr);
         }},
        {"opening a new evaluation",
         [&](const Change& change) {
             selectPatient("DUPONT");
             change();
             w->NewgrillePatientPB()->push();
             EXPECT_EQ(ui->messages, said(moveddatabase::nothingShown));
             EXPECT_TRUE(ui->modalWindows.isEmpty());
         }},
        {"showing the curve",
         [&](const Change& change) {
             selectPatient("DUPONT");
             change();
             w->VoirCourbePB()->push();
             EXPECT_EQ(ui->messages, said(moveddatabase::nothingShown));
             EXPECT_EQ(platform::Window::findOpen<Courbe>(), nullptr);
         }},
        {"starting a new patient over an evaluation open with its coding",
         [&](const Change& change) {
             selectPatient("DUPONT");
             clickEvaluation(11);
             w->VisugrillePatientPB()->push();
             Window1* e = platform::Window::findOpen<Window1>();
             ASSERT_NE(e, nullptr);
             e->NomEF()->setText("LEROY");
             change();
             w->PushButton2()->push();
             EXPECT_EQ(ui->messages, said(moveddatabase::nothingShown));
             EXPECT_TRUE(ui->modalWindows.isEmpty());
             EXPECT_EQ(platform::Window::findOpen<Window1>(), e);
             EXPECT_EQ(e->NomEF()->text(), "LEROY");
             EXPECT_EQ(boxesOf(e), aCoding());
             e->close();
         }},
        {"opening the dashboard",
         [&](const Change& change) {
             change();
             Stat_W* s = Stat_W::Instance();
             EXPECT_EQ(ui->messages, said(moveddatabase::nothingShown));
             EXPECT_EQ(s->ListeGeneraleLB()->cell(0, 1), "") << "Nombre total de patients";
         }},
        {"exporting the dashboard",
         [&](const Change& change) {
             Stat_W* s = Stat_W::Instance();
             ASSERT_EQ(s->ListeGeneraleLB()->cell(0, 1), "2");
             change();
             // No file is asked for.
             s->ExportExcelPB()->push();
             EXPECT_EQ(ui->messages, said(moveddatabase::nothingExported));
             EXPECT_EQ(s->ListeGeneraleLB()->cell(0, 1), "");
             EXPECT_TRUE(ui->saveDialogs.isEmpty());
         }},
        {"copying the dashboard",
         [&](const Change& change) {
             Stat_W* s = Stat_W::Instance();
             ASSERT_EQ(s->ListeGeneraleLB()->cell(0, 1), "2");
             QGuiApplication::clipboard()->setText("avant");
             change();
             s->CopyPB()->push();
             EXPECT_EQ(ui->messages, said(moveddatabase::nothingExported));
             EXPECT_EQ(QGuiApplication::clipboard()->text(), "avant");
         }},
    };
}

}  // namespace

TEST_F(ChangedDatabase, EveryRoadSaysSoWritesNothingAndShowsNothingFromAFileAnotherProgramChanged)
{
    for (const otherprograms::Way& way : otherprograms::ways()) {
        for (const Road& road : roads()) {
            SCOPED_TRACE(std::string(road.what) + ", " + way.what);
            ASSERT_NO_FATAL_FAILURE(start());
            // The file opened keeps a name of its own (`opened`): neither removed nor replaced under the
            // program, it is only moved, and only the move away names where it went.
            movedTo = std::string(way.what) == "moved away" ? database + ".moved" : QString();
            QByteArray placed, openedAfter, backupAfter;
            road.run([&] {
                ASSERT_TRUE(otherprograms::waitPastLastWrite(database));
                ASSERT_TRUE(way.change(database, backup));
                placed = contentOf(database);
                openedAfter = contentOf(opened);
                backupAfter = contentOf(backup);
            });
            deleteClosedWindows();
            EXPECT_FALSE(placed.isEmpty()) << "the change was made";
            EXPECT_EQ(contentOf(database), placed);
            EXPECT_EQ(contentOf(opened), openedAfter);
            EXPECT_EQ(contentOf(backup), backupAfter);
            EXPECT_FALSE(QFile::exists(database + "-journal"));
            EXPECT_FALSE(QFile::exists(opened + "-journal"));
            EXPECT_FALSE(app->BaseAG->inTransaction());
            EXPECT_EQ(ui->quitRequests, 0);
            ui->expectAllUsed();
        }
    }
}

// Once said, said until the program starts again: a file moved back under its name is neither
// written nor shown, though it is the very file opened.
TEST_F(ChangedDatabase, AFileMovedBackUnderItsNameIsNeitherWrittenNorShownUntilARestart)
{
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.what);
        ASSERT_NO_FATAL_FAILURE(start());
        QByteArray before;
        road.run([&] {
            ASSERT_TRUE(otherprograms::rename(database, database + ".moved"));
            EXPECT_FALSE(app->BaseAG->checkFile()) << "seen away";
            ASSERT_TRUE(otherprograms::rename(database + ".moved", database));
            before = contentOf(database);
        });
        deleteClosedWindows();
        EXPECT_FALSE(before.isEmpty());
        EXPECT_EQ(contentOf(database), before);
        ui->expectAllUsed();
    }
    // Started again, the program works on the file in place.
    freshApp();
    ASSERT_TRUE(startApp());
    ui->messages.clear();
    w = RechercheW::Instance();
    w->RecherchePB()->push();
    EXPECT_EQ(w->Listbox1()->rowCount(), 2);
    EXPECT_TRUE(ui->messages.isEmpty());
}

// Nothing changed by anyone: every road works on, as before (the program's own writes never count).
TEST_F(ChangedDatabase, TheProgramsOwnWritesAndAnUnchangedFileLetEveryRoadWork)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Its own saves and deletions, one after the other, then reads.
    ui->onModal([&](QWidget* window) {
        auto* e = qobject_cast<Window1*>(window);
        e->NomEF()->setText("LEROY");
        code(e);
        e->EnregistrerPB()->push();
        EXPECT_TRUE(e->isHidden());
    });
    w->PushButton2()->push();
    selectPatient("DURAND");
    ui->answer("Oui");
    click(w->DelPatientPB());
    w->RecherchePB()->push();
    EXPECT_EQ(w->Listbox1()->rowCount(), 2);
    selectPatient("DUPONT");
    EXPECT_EQ(w->Listbox2()->rowCount(), 2);
    w->VoirCourbePB()->push();
    EXPECT_NE(platform::Window::findOpen<Courbe>(), nullptr);
    EXPECT_EQ(Stat_W::Instance()->ListeGeneraleLB()->cell(0, 1), "2");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("\n").toStdString();
    EXPECT_TRUE(app->BaseAG->checkFile());
}

namespace {

// Another process, as another program is: the kernel tells its writes from the program's own.
bool copyByAnotherProgram(const QString& from, const QString& to)
{
    QProcess cp;
    cp.start(QStringLiteral("cp"), {from, to});
    return cp.waitForFinished(10000) && cp.exitStatus() == QProcess::NormalExit && cp.exitCode() == 0;
}

}  // namespace

// A backup copied in place while a save or a deletion commits, once SQLite has written it: nothing is
// reported done, the evaluation window stays open with its coding, the list stays as it was, the file
// is refused from then on, and it holds the backup's bytes, nothing written over them.
TEST_F(ChangedDatabase, AWriteByAnotherProgramDuringTheCommitIsNeverTakenAsTheSave)
{
    const struct {
        const char* what;
        std::function<void(const std::function<void(Window1*)>&)> open;
    } saves[] = {
        {"saving a new patient",
         [&](const std::function<void(Window1*)>& save) {
             ui->onModal([&](QWidget* window) { save(qobject_cast<Window1*>(window)); });
             w->PushButton2()->push();
         }},
        {"saving a new evaluation",
         [&](const std::function<void(Window1*)>& save) {
             selectPatient("DUPONT");
             ui->onModal([&](QWidget* window) { save(qobject_cast<Window1*>(window)); });
             w->NewgrillePatientPB()->push();
         }},
        {"saving a stored evaluation",
         [&](const std::function<void(Window1*)>& save) {
             selectPatient("DUPONT");
             clickEvaluation(11);
             w->VisugrillePatientPB()->push();
             save(platform::Window::findOpen<Window1>());
         }},
    };
    QByteArray placed;
    auto landCopy = [&] {
        files::Database::commitHook() = [&](const char* moment) {
            if (std::string(moment) != "committed" || !placed.isEmpty()) return;
            ASSERT_TRUE(copyByAnotherProgram(backup, database));
            placed = contentOf(database);
        };
    };
    for (const auto& s : saves) {
        SCOPED_TRACE(s.what);
        ASSERT_NO_FATAL_FAILURE(start());
        placed.clear();
        s.open([&](Window1* e) {
            ASSERT_NE(e, nullptr);
            e->NomEF()->setText("LEROY");
            code(e);
            landCopy();
            e->EnregistrerPB()->push();
            files::Database::commitHook() = nullptr;
            EXPECT_FALSE(placed.isEmpty()) << "the copy landed";
            EXPECT_EQ(ui->messages,
                      QStringList{writtenDuringSaveMessage(database, moveddatabase::evaluationNotTaken)});
            // Saved again: refused before anything is written.
            e->EnregistrerPB()->push();
            EXPECT_EQ(ui->messages.value(1),
                      writtenDuringSaveMessage(database, moveddatabase::evaluationKept));
            EXPECT_FALSE(e->isHidden());
            EXPECT_EQ(boxesOf(e), aCoding()) << "the coding is still there";
            EXPECT_EQ(e->NomEF()->text(), "LEROY");
            e->close();
        });
        deleteClosedWindows();
        EXPECT_LT(w->Listbox1()->rowWithCell(patientlist::Nom, "LEROY"), 0);
        EXPECT_EQ(contentOf(database), contentOf(backup));
        EXPECT_FALSE(app->BaseAG->checkFile());
        EXPECT_EQ(app->BaseAG->fileState(), files::FileState::WrittenDuringSave);
        ui->expectAllUsed();
    }
    for (const bool patient : {true, false}) {
        SCOPED_TRACE(patient ? "deleting a patient" : "deleting an evaluation");
        ASSERT_NO_FATAL_FAILURE(start());
        placed.clear();
        selectPatient("DUPONT");
        clickEvaluation(11);
        landCopy();
        ui->answer("Oui");
        click(patient ? w->DelPatientPB() : w->DelGrillePB());
        files::Database::commitHook() = nullptr;
        EXPECT_FALSE(placed.isEmpty()) << "the copy landed";
        EXPECT_EQ(ui->messages,
                  QStringList{writtenDuringSaveMessage(database, moveddatabase::deletionNotTaken)});
        EXPECT_GE(w->Listbox1()->rowWithCell(patientlist::Nom, "DUPONT"), 0);
        EXPECT_GE(w->Listbox2()->rowWithCell(evaluationlist::IDGrille, "11"), 0);
        EXPECT_EQ(contentOf(database), contentOf(backup));
        ui->expectAllUsed();
    }
}

// The file the program holds removed, or replaced by a rename, while it runs: the program alone
// still holds its content, which it keeps in a file, whole, once, and says where. A file moved
// elsewhere is only named.
namespace {

class HeldContent : public AppFixture {
public:
    // Five patients and ten grids, saved; `held` is the file as the program left it.
    void start()
    {
        freshStart();
        ASSERT_TRUE(startApp());
        files::Database& db = *app->BaseAG;
        for (int patient = 1; patient <= 5; ++patient) {
            ASSERT_TRUE(
                db.execute("insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, "
                           "Age) values (?, ?, 'Jean', '', '', '', 0)",
                           {patient, QString("PATIENT%1").arg(patient)}));
            for (int grid = 0; grid < 2; ++grid)
                ASSERT_TRUE(storeEvaluation(db, patient * 10 + grid, patient));
        }
        ASSERT_TRUE(db.commit());
        database = home->databaseFile();
        documents = QFileInfo(database).absolutePath();
        held = contentOf(database);
        ASSERT_FALSE(held.isEmpty());
        w = RechercheW::Instance();
        ASSERT_TRUE(ui->messages.isEmpty());
    }

    // The files in the database's folder, by name.
    QStringList files() const { return QDir(documents).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList keptCopies() const
    {
        return QDir(documents).entryList({"TavelorProDB (conservé le *).rsd"}, QDir::Files);
    }
    // Another database, of other patients, renamed over the one held as a synchronisation does.
    void renameAnotherOver()
    {
        const QString other = documents + "/other.rsd";
        files::Database db;
        ASSERT_TRUE(db.create(other));
        ASSERT_TRUE(db.execute("create table Patients (IDPat integer primary key, Nom text)"));
        ASSERT_TRUE(db.execute("insert into Patients values (1, 'AUTRE')"));
        ASSERT_TRUE(db.commit());
        db.close();
        placed = contentOf(other);
        ASSERT_TRUE(otherprograms::rename(other, database));
    }
    // What the program does next, the change made at its moment: a read, or a save of a window
    // opened before.
    void search(const Change& change)
    {
        change();
        w->RecherchePB()->push();
    }
    void saveNewPatient(const Change& change)
    {
        ui->onModal([&](QWidget* window) {
            auto* e = qobject_cast<Window1*>(window);
            ASSERT_NE(e, nullptr);
            e->NomEF()->setText("LEROY");
            code(e);
            change();
            e->EnregistrerPB()->push();
            EXPECT_FALSE(e->isHidden()) << "refused";
            e->close();
        });
        w->PushButton2()->push();
    }
    void search()
    {
        search([] {});
    }

    QString database, documents;
    QByteArray held, placed;
    RechercheW* w = nullptr;
};

struct Next {
    const char* what;
    void (HeldContent::*run)(const Change&);
};
const Next nexts[] = {{"a search", qOverload<const Change&>(&HeldContent::search)},
                      {"a save", &HeldContent::saveNewPatient}};

}  // namespace

TEST_F(HeldContent, ARemovedDatabaseIsWrittenBackWholeUnderItsNameOnce)
{
    for (const Next& next : nexts) {
        SCOPED_TRACE(next.what);
        ASSERT_NO_FATAL_FAILURE(start());
        const QStringList before = files();
        (this->*next.run)([&] { ASSERT_TRUE(QFile::remove(database)); });
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_TRUE(ui->messages.first().contains("supprimé par un autre programme") &&
                    ui->messages.first().contains("réécrit à sa place"))
            << ui->messages.first().toStdString();
        EXPECT_EQ(contentOf(database), held) << "the content held, byte for byte";
        EXPECT_EQ(files(), before);
        // Said again at the next refusal, written once: the copy is not the file the program holds.
        const QFileInfo written(database);
        search();
        ASSERT_EQ(ui->messages.size(), 2);
        const QString eol = files::TextFile::lineEnd();
        EXPECT_EQ(ui->messages[1].section(eol, 0, 0), ui->messages[0].section(eol, 0, 0));
        EXPECT_EQ(QFileInfo(database).lastModified(), written.lastModified());
        EXPECT_EQ(QFileInfo(database).fileTime(QFile::FileMetadataChangeTime),
                  written.fileTime(QFile::FileMetadataChangeTime));
        EXPECT_EQ(files(), before);
        // Nothing more at the end.
        ui->messages.clear();
        app->Event_Close();
        EXPECT_TRUE(ui->messages.isEmpty());
        EXPECT_EQ(contentOf(database), held);

        // Started again, the program works on it: the five patients and their ten grids.
        freshApp();
        ASSERT_TRUE(startApp());
        EXPECT_EQ(app->BaseAG->scalar("select count(*) from Patients").toInt(), 5);
        EXPECT_EQ(app->BaseAG->scalar("select count(*) from Grilles").toInt(), 10);
        EXPECT_EQ(app->BaseAG->scalar("PRAGMA integrity_check").toString(), "ok");
        ui->expectAllUsed();
    }
}

TEST_F(HeldContent, ADatabaseReplacedByARenameIsKeptBesideTheFileInPlace)
{
    for (const Next& next : nexts) {
        SCOPED_TRACE(next.what);
        ASSERT_NO_FATAL_FAILURE(start());
        (this->*next.run)([&] { ASSERT_NO_FATAL_FAILURE(renameAnotherOver()); });
        EXPECT_EQ(contentOf(database), placed) << "the file in place untouched";
        const QStringList kept = keptCopies();
        ASSERT_EQ(kept.size(), 1) << files().join('|').toStdString();
        const QString copy = documents + "/" + kept.first();
        EXPECT_EQ(contentOf(copy), held) << "the content held, byte for byte";
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_TRUE(ui->messages.first().contains(QDir::toNativeSeparators(copy)) &&
                    ui->messages.first().contains("n'a pas été modifié"))
            << ui->messages.first().toStdString();
        search();
        app->Event_Close();
        EXPECT_EQ(keptCopies(), kept) << "kept once";
        EXPECT_EQ(contentOf(database), placed);
        EXPECT_EQ(contentOf(copy), held);
        ui->expectAllUsed();
    }
}

TEST_F(HeldContent, ADatabaseMovedAsideIsNamedAndNothingIsCopied)
{
    // A name an NFS client gives a file removed while open is only a name on a local disk.
    for (const auto& [next, name] : {std::pair{nexts[0], "ailleurs.rsd"},
                                     {nexts[1], "ailleurs.rsd"},
                                     {nexts[0], ".nfs-sauvegarde.rsd"}}) {
        SCOPED_TRACE(std::string(next.what) + ", " + name);
        ASSERT_NO_FATAL_FAILURE(start());
        const QString aside = documents + "/" + name;
        QStringList after;
        (this->*next.run)([&] {
            ASSERT_TRUE(otherprograms::rename(database, aside));
            after = files();
        });
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_TRUE(ui->messages.first().contains("déplacé ou renommé") &&
                    ui->messages.first().contains("« " + QDir::toNativeSeparators(aside) + " »"))
            << ui->messages.first().toStdString();
        app->Event_Close();
        EXPECT_EQ(files(), after) << "nothing copied";
        EXPECT_EQ(contentOf(aside), held);
        ui->expectAllUsed();
    }
}

// The database's folder removed with it (rm -rf of Documents): nothing can be written there, and the
// copy goes to the preferences' folder, where the next start finds it.
TEST_F(HeldContent, ADatabaseWhoseFolderIsGoneIsKeptWithThePreferences)
{
    for (const Next& next : nexts) {
        SCOPED_TRACE(next.what);
        ASSERT_NO_FATAL_FAILURE(start());
        (this->*next.run)([&] { ASSERT_TRUE(QDir(documents).removeRecursively()); });
        const QString kept = home->preferences() + "/TavelorProDB.rsd";
        EXPECT_EQ(contentOf(kept), held) << "the content held, byte for byte";
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_TRUE(ui->messages.first().contains("dossier de ses préférences") &&
                    ui->messages.first().contains("« " + QDir::toNativeSeparators(kept) + " »"))
            << ui->messages.first().toStdString();
        ui->messages.clear();
        app->Event_Close();
        EXPECT_TRUE(ui->messages.isEmpty()) << "said twice";

        // Started again, the program works on it.
        freshApp();
        ASSERT_TRUE(startApp());
        EXPECT_EQ(app->BaseAG->path(), kept);
        EXPECT_EQ(app->BaseAG->scalar("select count(*) from Patients").toInt(), 5);
        ui->expectAllUsed();
    }
}

// The program ended with no operation since the removal: the content is kept at the end.
TEST_F(HeldContent, ADatabaseRemovedIsKeptWhenTheProgramEnds)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(QFile::remove(database));
    app->Event_Close();
    EXPECT_EQ(contentOf(database), held);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().contains("réécrit à sa place")) << ui->messages.first().toStdString();
}

// A copy that cannot be written is said with its cause, and made at the next refusal once it can.
TEST_F(HeldContent, ACopyThatCannotBeWrittenIsSaidWithItsCauseAndTriedAgain)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(QFile::remove(database));
    files::FileReplacement::failureHook() = [](const QString&) { return true; };
    search();
    files::FileReplacement::failureHook() = nullptr;
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().contains("n'a pas pu le conserver") &&
                ui->messages.first().contains(files::systemCause(EIO)))
        << ui->messages.first().toStdString();
    EXPECT_FALSE(QFile::exists(database));
    search();
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_TRUE(ui->messages[1].contains("réécrit à sa place")) << ui->messages[1].toStdString();
    EXPECT_EQ(contentOf(database), held);
}

// A copy said not made, then made as the program ends: where it is is said then, or at the next start
// where the session ended first, never taken as said already.
TEST_F(HeldContent, ACopyMadeAtTheEndAfterItCouldNotBeIsSaidWhereItIs)
{
    for (const bool sessionEnds : {false, true}) {
        SCOPED_TRACE(sessionEnds ? "the session ends" : "Quitter");
        ASSERT_NO_FATAL_FAILURE(start());
        const QString record = app->runRecordFile().path();
        ASSERT_TRUE(QFile::remove(database));
        files::FileReplacement::failureHook() = [record](const QString& path) { return path != record; };
        search();
        files::FileReplacement::failureHook() = nullptr;
        ASSERT_EQ(ui->messages.size(), 1);
        ASSERT_TRUE(ui->messages.first().contains("n'a pas pu le conserver"))
            << ui->messages.first().toStdString();
        ui->messages.clear();
        closeAllWindows();
        if (sessionEnds) app->EndOfSession();
        app->Event_Close();
        EXPECT_EQ(contentOf(database), held);
        if (sessionEnds) {
            EXPECT_TRUE(ui->messages.isEmpty()) << "said as the session ends";
            freshApp();
            ASSERT_TRUE(startApp());
        }
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_TRUE(ui->messages.first().contains("réécrit à sa place"))
            << ui->messages.first().toStdString();
    }
}
