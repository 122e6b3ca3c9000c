/*
 * Checks the preferences window, whose one box mirrors app->majauto ("oui" or "non") and is saved
 * as the line "recherchemaj;<value>" in the preferences file. The fixture reads that file, sends
 * key presses and asks whether a window is open. A closed window goes away only through deferred
 * deletion, so each test flushes DeferredDelete before checking isOpen or building a new window.
 * The failure tests fake errors through hooks in the file and folder layers and clear the file
 * hooks before reading the file back.
 */
#include <sys/stat.h>

#include <QFile>
#include <QKeyEvent>
#include <functional>

#include "TestKeys.h"
#include "app/App.h"
#include "app/Pref_W.h"
#include "files/Database.h"
#include "files/FileReplacement.h"
#include "files/TextFile.h"
#include "platform/Folders.h"
#include "support/AppFixture.h"

namespace {

QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

class PreferencesWindow : public AppFixture {
protected:
    QByteArray preferencesFile() const
    {
        QFile f(home->preferencesFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static void press(QWidget* target, Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers the key at once, without going through the event loop.
        QApplication::sendEvent(target, &event);
    }
    // This only asks whether a window is open; Instance, used elsewhere, brings an open one
    // forward or builds a new one.
    static bool isOpen() { return platform::Window::findOpen<Pref_W>() != nullptr; }
};

}  // namespace

// Each round sets majauto before building the window, then closes and deletes it so the next
// Instance builds from the new value.
TEST_F(PreferencesWindow, ItsBoxShowsTheSettingWhenItOpens)
{
    for (const char* setting : {"oui", "non"}) {
        SCOPED_TRACE(setting);
        app->majauto = setting;
        Pref_W* window = Pref_W::Instance();
        EXPECT_EQ(window->majautoCB()->value(), QString(setting) == "oui");
        EXPECT_FALSE(window->isHidden());
        EXPECT_EQ(window->windowTitle(), "Préférences");
        EXPECT_EQ(
            window->majautoCB()->text(),
            "Vérifier la disponibilité d'une nouvelle version de TavelorPro au démarrage de l'application");
        EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint) << "no close box";
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PreferencesWindow, EnregistrerSavesTheBoxAndTheNextStartFollowsIt)
{
    // Starting with "oui" starts one update check at start-up; the line "autre;x" is not among
    // what is saved back.
    ASSERT_TRUE(startApp("recherchemaj;oui\nautre;x\n"));
    ASSERT_EQ(app->updateChecksStarted(), 1);

    Pref_W* window = Pref_W::Instance();
    window->majautoCB()->setValue(false);
    window->EnregistrerBTN()->click();
    EXPECT_EQ(app->majauto, "non");
    // Saving writes the whole file again with only the recherchemaj line, so "autre;x" is dropped.
    EXPECT_EQ(preferencesFile(), "recherchemaj;non\n");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(app->updateChecksStarted(), 1) << "no request until the next start";

    freshApp();
    // Started with empty content, the new program reads the file saved above, and "non" means no
    // check is started.
    ASSERT_TRUE(startApp(QByteArray()));
    EXPECT_EQ(app->majauto, "non");
    EXPECT_EQ(app->updateChecksStarted(), 0);

    // Saved without any change, the file is written again all the same.
    QFile::remove(home->preferencesFile());
    // With the file removed, saving unchanged settings creates it again and shows no message.
    Pref_W::Instance()->EnregistrerBTN()->click();
    EXPECT_EQ(preferencesFile(), "recherchemaj;non\n");
    EXPECT_TRUE(ui->messages.isEmpty());
}

// Escape closes without saving even after the box changed; Return then saves as Enregistrer does.
TEST_F(PreferencesWindow, ReturnSavesAndEscapeClosesWithoutSaving)
{
    ASSERT_TRUE(startApp("recherchemaj;non\n"));
    Pref_W* window = Pref_W::Instance();
    window->majautoCB()->setValue(true);
    press(window->majautoCB(), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(app->majauto, "non");
    EXPECT_EQ(preferencesFile(), "recherchemaj;non\n");

    window = Pref_W::Instance();
    // The box of the rebuilt window is back at "non" because the Escape discarded the change.
    EXPECT_FALSE(window->majautoCB()->value()) << "a new window shows the setting, not the old box";
    window->majautoCB()->setValue(true);
    press(window->majautoCB(), Qt::Key_Return);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(app->majauto, "oui");
    EXPECT_EQ(preferencesFile(), "recherchemaj;oui\n");
}

TEST_F(PreferencesWindow, FermerKeepsTheSettingAndTheFile)
{
    ASSERT_TRUE(startApp("recherchemaj;oui\n"));
    Pref_W* window = Pref_W::Instance();
    window->majautoCB()->setValue(false);
    // Asked for again while open, it comes forward as the user left it.
    app->EditionPreferences_Action();
    // Asking again while open gives back the same window with the unsaved box as left.
    EXPECT_EQ(Pref_W::Instance(), window);
    EXPECT_FALSE(window->majautoCB()->value());

    window->FermerBTN()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isOpen());
    // Fermer throws the change away: the setting and the file stay "oui", and a new window shows
    // "oui".
    EXPECT_EQ(app->majauto, "oui");
    EXPECT_EQ(preferencesFile(), "recherchemaj;oui\n");
    EXPECT_TRUE(Pref_W::Instance()->majautoCB()->value());
}

// Each case arranges one failure after the box changed; ends tells whether the program is asked to
// quit.
TEST_F(PreferencesWindow, FailuresToSave)
{
    const QString cannotCreate =
        "Tavelor Pro ne peut pas fonctionner sur ce disque car le fichier de préférence ne peut être créé.";
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString message;
        bool ends;
    } cases[] = {
        {"no preferences folder", [] { platform::Folders::overridePreferences(std::optional<QString>()); },
         "Il n'y a pas de dossier de préférences sur cette machine", true},
        {"locked file", [] { files::TextFile::hooks().isLocked = [](const QString&) { return true; }; },
         "Tavelor Pro ne peut fonctionner sur un disque protégé en écriture", true},
        // Not specified: reported like the start-up's creation failure; the window stays
        // open and the program goes on.
        {"file cannot be written",
         [] { files::FileReplacement::failureHook() = [](const QString&) { return true; }; },
         cannotCreate + "\rCause : une erreur d'entrée-sortie. L'ancien fichier est resté tel qu'il était.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home and program for each case keep one case's overrides and files out of the
        // next.
        freshHome();
        freshApp();
        ui->messages.clear();
        ui->quitRequests = 0;
        ASSERT_TRUE(startApp("recherchemaj;oui\n"));
        Pref_W* window = Pref_W::Instance();
        window->majautoCB()->setValue(false);
        // The failure is arranged only after the window is open, so it hits the save and not the
        // start-up.
        c.arrange();
        window->EnregistrerBTN()->click();
        EXPECT_EQ(ui->messages, QStringList{c.message});
        EXPECT_EQ(ui->quitRequests, c.ends ? 1 : 0);
        // majauto takes the box's value before the write is tried, so it holds "non" though
        // nothing was written.
        EXPECT_EQ(app->majauto, "non") << "set from the box before the file is tried";
        // The file hooks are cleared before preferencesFile reads the file, so that read is not
        // faked.
        files::TextFile::hooks() = {};
        files::FileReplacement::failureHook() = nullptr;
        EXPECT_EQ(preferencesFile(), "recherchemaj;oui\n") << "nothing written";
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!c.ends) {
            EXPECT_TRUE(isOpen()) << "the user can try again";
        }
    }
}

// The preferences file is guarded as every file the program replaces: when it is the patient file
// or leads to it, or is no regular file, nothing is written there and the window stays open.
TEST_F(PreferencesWindow, APreferencesFileThatIsThePatientFileOrNoRegularFileIsNotWritten)
{
    // The preferences path is made a link to the patient database and then a pipe; saving must
    // write nothing, leave the database byte for byte as it was, leave the path's type as made and
    // keep the window open.
    ASSERT_TRUE(startApp("recherchemaj;oui\n"));
    const QString preferences = home->preferencesFile();
    const QString database = app->databaseFilePath();
    const QByteArray patients = fileContent(database);
    const struct {
        const char* what;
        std::function<bool()> make;
        QString problem;
        mode_t type;
    } cases[] = {
        {"a link to the patient file", [&] { return QFile::link(database, preferences); },
         " appartient à la base des patients ouverte", S_IFLNK},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(preferences).constData(), 0644) == 0; },
         " n'est pas un fichier ordinaire mais un périphérique, un tube ou un dossier", S_IFIFO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file startApp wrote or what the last case made, so c.make can create its own
        // kind there.
        ASSERT_TRUE(QFile::remove(preferences));
        ASSERT_TRUE(c.make());
        ui->messages.clear();
        Pref_W* window = Pref_W::Instance();
        window->majautoCB()->setValue(false);
        window->EnregistrerBTN()->click();
        EXPECT_EQ(ui->messages, QStringList{"Le fichier des préférences « " + preferences + " »" + c.problem +
                                            " : rien n'y a été écrit. Les préférences n'ont pas été "
                                            "enregistrées."});
        EXPECT_TRUE(fileContent(database) == patients) << "byte for byte";
        struct stat status {};
        // lstat looks at the link itself rather than the database it points to.
        ASSERT_EQ(::lstat(QFile::encodeName(preferences).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & S_IFMT, c.type);
        EXPECT_TRUE(isOpen());
    }
    // The patient base still takes an update and a commit after the refused save.
    EXPECT_TRUE(app->BaseAG->execute("update Patients set Nom = 'DUPONT' where IDPat = 1"));
    EXPECT_TRUE(app->BaseAG->commit());
}
