#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/DesktopFixture.h"
#include "form/Window1.h"
#include "platform/PushButton.h"
#include "stats/Stat_W.h"
#include "support/FileLocks.h"
#include "support/FileOpens.h"
#include "support/FolderJudged.h"
#include "support/MisleadingFiles.h"
#include "support/ProcessState.h"

// The file dialogs that the user reaches, the export's and the print dialog's "…", shown over the
// Documents folder while the database is in use beside files that only their content tells: each
// is Qt's own dialog, opens no file, and leaves every lock on the database as it was (a close of
// any descriptor on the database would drop SQLite's POSIX locks).
using desktop::Road;

namespace {

using FileDialogs = DesktopFixture;

// One line an entry, for readable failures.
std::string lines(const QStringList& list) { return list.join(QLatin1Char('\n')).toStdString(); }

// Qt's own dialog, under the program's control, shows its list of the folder's files; a dialog of
// the desktop's theme shows none.
void judgeShownFolder(QFileDialog* dialog, const QString& folder)
{
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    const bool qtsOwn = list && desktop::isShown(dialog) && list->isVisible();
    EXPECT_TRUE(qtsOwn) << "Qt's own dialog shows";
    if (qtsOwn) {
        EXPECT_TRUE(waitUntilFolderJudged(dialog, folder)) << "every file of the folder is listed and judged";
    }
}

TEST_F(FileDialogs, AreQtsOwnAndOpenNoFileOfTheDatabasesFolder)
{
    // Qt's choice of a desktop theme, made as the program starts, is the desktop's: on GNOME it is
    // GTK's, whose libraries are in the program then.
    if (qgetenv("XDG_CURRENT_DESKTOP") == "GNOME") {
        ASSERT_TRUE(fileContent(QStringLiteral("/proc/self/maps")).contains("libgtk-3.so"))
            << "the GTK theme is in the program";
    }
    const QString folder = home->documents();
    const QString database = home->databaseFile();
    writeMisleadingFiles(folder);
    FileOpens opens;
    ASSERT_TRUE(opens.watch(folder));

    using Shown = std::function<void(QFileDialog*)>;
    const auto exportDialog = [&](desktop::DashboardRoad road, const Shown& whileShown) {
        Stat_W* dashboard = nullptr;
        ASSERT_NO_FATAL_FAILURE(openDashboard(dashboard, road));
        ModalAnswerer<QFileDialog> dialog([&](QFileDialog* d) {
            whileShown(d);
            d->reject();
        });
        desktop::click(dashboard->ExportExcelPB());
        EXPECT_TRUE(waitFor([&] { return dialog.answered() == 1 && !platform::Ui::blocking(); }));
        dashboard->close();
        ASSERT_TRUE(desktop::becomesActive(patients));
    };
    const auto printFileDialog = [&](Road road, const Shown& whileShown) {
        inEvaluation(road, [&](Window1* w) {
            ModalAnswerer<QPrintDialog> print([&](QPrintDialog* p) {
                auto* browse = p->findChild<QToolButton*>(QStringLiteral("fileBrowser"));
                ASSERT_TRUE(browse && browse->isEnabled()) << "the print dialog prints to a file";
                ASSERT_TRUE(desktop::isShown(p));
                ModalAnswerer<QFileDialog> dialog([&](QFileDialog* d) {
                    whileShown(d);
                    d->reject();
                });
                desktop::click(browse);
                EXPECT_TRUE(waitFor([&] { return dialog.answered() == 1; }));
                p->reject();
            });
            desktop::click(w->PrintPB());
            EXPECT_TRUE(waitFor([&] { return print.answered() == 1 && !platform::Ui::blocking(); }));
        });
    };
    // Each dialog by each road that leads the user to it.
    std::vector<std::pair<std::string, std::function<void(const Shown&)>>> dialogs;
    for (const auto road :
         {desktop::DashboardRoad::Shortcut, desktop::DashboardRoad::Button, desktop::DashboardRoad::Menu}) {
        dialogs.emplace_back(
            std::string("the export's, the dashboard by ") + desktop::dashboardRoadName(road),
            [&, road](const Shown& whileShown) { exportDialog(road, whileShown); });
    }
    for (const auto road : {Road::NewPatient, Road::NewGrid, Road::Stored}) {
        dialogs.emplace_back(
            std::string("the print dialog's \"…\", the evaluation by ") + desktop::roadName(road),
            [&, road](const Shown& whileShown) { printFileDialog(road, whileShown); });
    }
    for (const auto& [name, show] : dialogs) {
        SCOPED_TRACE(name);
        // A change not yet committed, which leaves the lists as they are: SQLite holds its POSIX
        // locks on the file meanwhile.
        ASSERT_TRUE(app->BaseAG->execute(QStringLiteral("update Patients set Nom = Nom where IDPat = 1")));
        const QStringList before = locksOn(database);
        ASSERT_NE(lines(before).find("POSIX"), std::string::npos)
            << "SQLite holds no lock: " << lines(before);
        bool shown = false;
        show([&](QFileDialog* dialog) {
            shown = true;
            judgeShownFolder(dialog, folder);
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(lines(locksOn(database)), lines(before));
        EXPECT_EQ(lines(opens.opened()), "");
        app->BaseAG->rollback();
    }
}

// The database chosen in the print dialog to print to, by each road to the evaluation: "Imprimer"
// says why nothing can be printed there, in a message that has the keyboard above the dialog, and the
// dialog stays open for another choice; the database is neither opened nor written.
TEST_F(FileDialogs, ThePrintDialogSaysWhyTheDatabaseIsNoFileToPrintTo)
{
    const QString database = home->databaseFile();
    FileOpens opens;
    ASSERT_TRUE(opens.watch(home->documents()));
    for (const auto road : {Road::NewPatient, Road::NewGrid, Road::Stored}) {
        SCOPED_TRACE(desktop::roadName(road));
        const QByteArray before = fileContent(database);
        const QStringList locks = locksOn(database);
        opens.opened();
        QString said;
        inEvaluation(road, [&](Window1* w) {
            ModalAnswerer<QPrintDialog> print([&](QPrintDialog* p) {
                auto* field = p->findChild<QLineEdit*>(QStringLiteral("filename"));
                auto* buttons = p->findChild<QDialogButtonBox*>();
                ASSERT_TRUE(field && field->isEnabled() && buttons) << "the print dialog prints to a file";
                QAbstractButton* printButton = nullptr;
                for (QAbstractButton* b : buttons->buttons()) {
                    if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) printButton = b;
                }
                ASSERT_NE(printButton, nullptr);
                field->setText(database);
                ModalAnswerer<QMessageBox> message([&](QMessageBox* box) {
                    said = box->text();
                    EXPECT_TRUE(waitFor([&] { return desktop::activeWindow() == desktop::xWindow(box); }))
                        << "the message has the keyboard";
                    EXPECT_TRUE(desktop::isAbove(box, p)) << "the message shows above the dialog";
                    const QPointer<QMessageBox> open(box);
                    QAbstractButton* ok = box->button(QMessageBox::Ok);
                    if (!ok) {
                        ADD_FAILURE() << "a question, not the program's message: " << said.toStdString();
                        box->reject();
                        return;
                    }
                    desktop::click(ok);
                    EXPECT_TRUE(waitFor([&] { return !open || open->isHidden(); }));
                });
                desktop::click(printButton);
                EXPECT_TRUE(waitFor([&] { return message.answered() == 1; }));
                desktop::settle();
                EXPECT_TRUE(desktop::isShown(p)) << "the dialog stays open";
                p->reject();
            });
            desktop::click(w->PrintPB());
            EXPECT_TRUE(waitFor([&] { return print.answered() == 1 && !platform::Ui::blocking(); }));
        });
        // Asked before the test reads the file itself.
        EXPECT_EQ(lines(opens.opened()), "");
        EXPECT_TRUE(said.contains(database)) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("rien n'y a été écrit"))) << said.toStdString();
        EXPECT_EQ(fileContent(database), before);
        EXPECT_EQ(lines(locksOn(database)), lines(locks));
    }
}

// The test above, run again in a test program started as on a GNOME desktop.
TEST(FileDialogsOnGnome, AreQtsOwnAndOpenNoFileOfTheDatabasesFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    // The user's own choice of theme, when set, would take the place of the desktop's.
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    QProcess tests;
    tests.setProcessEnvironment(environment);
    tests.setProcessChannelMode(QProcess::MergedChannels);
    tests.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FileDialogs.AreQtsOwnAndOpenNoFileOfTheDatabasesFolder"),
                 QStringLiteral("--window-manager=") + QString::fromStdString(desktop::windowManager())});
    ASSERT_TRUE(tests.waitForFinished(100000));
    const QString output = QString::fromUtf8(tests.readAll());
    EXPECT_EQ(tests.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
}

}  // namespace
