#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <string>

#include "files/Database.h"
#include "files/FailedWrite.h"
#include "files/FileLock.h"
#include "files/FileReplacement.h"
#include "support/AppFixture.h"
#include "support/RunningProgram.h"
#include "support/TestFiles.h"

// The real program holds the only content of a database removed under it (a tidy-up of Documents):
// it keeps it with no action of the user, and at every end of the program, whatever ends it.
namespace {

bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) QThread::msleep(20);
    return done();
}

// An X server of the test's own, ended when the test wants it to go.
class OwnDisplay {
public:
    OwnDisplay()
    {
        server_.setProgram(QStringLiteral("Xvfb"));
        // The server picks a free display and writes its number on its output.
        server_.setArguments({"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        server_.start();
        if (!server_.waitForStarted(10000)) return;
        QElapsedTimer timer;
        timer.start();
        while (!server_.canReadLine() && timer.elapsed() < 20000) server_.waitForReadyRead(500);
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty()) name_ = ":" + QString::fromLatin1(number);
    }
    ~OwnDisplay() { end(); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    QString name() const { return name_; }
    void end()
    {
        if (server_.state() == QProcess::NotRunning) return;
        server_.kill();
        server_.waitForFinished();
    }

private:
    QProcess server_;
    QString name_;
};

// The watch's rounds so far apart that none comes within a test: what the test forces right after a
// change to the database's name meets the end of the program, never a round of the watch first.
QProcessEnvironment noWatchRound()
{
    QProcessEnvironment environment;
    environment.insert("TAVELORPRO_WATCH_INTERVAL_MS", "3600000");
    return environment;
}

// What ends a session.
struct End {
    const char* name;
    int signal;  // 0: the display goes away
};
const End ends[] = {
    {"SIGTERM (a logout, a shutdown)", SIGTERM},
    {"SIGHUP (the terminal gone)", SIGHUP},
    {"SIGINT (an interrupt)", SIGINT},
    {"the display gone", 0},
};

class EndOfSession : public AppFixture {
protected:
    // A database of two patients, left by an earlier start; `held` is its content.
    void saved()
    {
        ASSERT_TRUE(startApp());
        ASSERT_TRUE(app->BaseAG->execute(
            "insert into Patients (IDPat, Nom, Prenom, Adresse, Dossier, DateNaissance, Age) values "
            "(1, 'DUPONT', 'Jean', '', '', '', 0), (2, 'DURAND', 'Marie', '', '', '', 0)"));
        ASSERT_TRUE(app->BaseAG->commit());
        app->Event_Close();
        database = home->databaseFile();
        held = contentOf(database);
        ASSERT_FALSE(held.isEmpty());
    }
    bool keptWhole() const { return QFile::exists(database) && contentOf(database) == held; }
    // Nobody holds the file any more.
    bool letGo() const
    {
        files::FileLock next;
        return next.take(database) == files::FileLock::Outcome::Held;
    }

    // Runs the real program, makes `change` while it waits for the user, and ends the session at once.
    void endRightAfter(const End& end, const std::function<void()>& change)
    {
        QProcessEnvironment environment = noWatchRound();
        std::unique_ptr<OwnDisplay> display;
        if (!end.signal) {
            display = std::make_unique<OwnDisplay>();
            // Installed by scripts/install-deps.sh: a test that cannot run is a failure, not a pass.
            ASSERT_FALSE(display->name().isEmpty()) << "no X server could be started here (Xvfb)";
            environment.insert("DISPLAY", display->name());
            environment.insert("QT_QPA_PLATFORM", "xcb");
        }
        RunningProgram program(*home, environment);
        ASSERT_TRUE(program.waitForTheUser());
        change();
        if (end.signal) {
            ASSERT_EQ(::kill(pid_t(program.pid()), end.signal), 0);
        } else {
            display->end();
        }
        ASSERT_TRUE(program.waitForEnd(30000)) << "still running";
        if (end.signal) {
            EXPECT_EQ(program.exitStatus(), 0);
        }
        EXPECT_TRUE(letGo());
    }
    // The files in Documents, other than the database, that hold what the program held.
    QStringList copiesOfHeld() const { return filesHolding(home->documents(), database, held); }

    QString database;
    QByteArray held;
};

}  // namespace

// Removed while the program waits for the user, and nothing done: written back under its name within
// the watch's round, the program still running.
TEST_F(EndOfSession, ADatabaseRemovedWhileTheProgramWaitsIsKeptWithNoAction)
{
    ASSERT_NO_FATAL_FAILURE(saved());
    RunningProgram program(*home);
    ASSERT_TRUE(program.waitForTheUser());
    ASSERT_TRUE(QFile::remove(database));
    EXPECT_TRUE(waitFor([&] { return keptWhole(); }, 20000)) << "not kept";
    EXPECT_TRUE(program.running());
}

// The session ends right after a removal, the watch's round far off: a logout or a shutdown
// (SIGTERM), the terminal gone (SIGHUP), an interrupt (SIGINT). The program keeps the content first,
// and ends as when the user quits, its lock let go.
TEST_F(EndOfSession, ASessionEndingRightAfterARemovalKeepsTheDatabase)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        freshStart();
        ASSERT_NO_FATAL_FAILURE(saved());
        RunningProgram program(*home, noWatchRound());
        ASSERT_TRUE(program.waitForTheUser());
        ASSERT_TRUE(QFile::remove(database));
        ASSERT_EQ(::kill(pid_t(program.pid()), signal), 0);
        ASSERT_TRUE(program.waitForEnd(30000)) << "still running";
        EXPECT_EQ(program.exitStatus(), 0);
        EXPECT_TRUE(keptWhole()) << "not kept";
        EXPECT_TRUE(letGo());
    }
}

// The display goes away (the X server ended) right after a removal: the toolkit ends the program, which
// keeps what it holds first.
TEST_F(EndOfSession, ADisplayGoneRightAfterARemovalKeepsTheDatabase)
{
    ASSERT_NO_FATAL_FAILURE(saved());
    OwnDisplay display;
    // Installed by scripts/install-deps.sh: a test that cannot run is a failure, not a pass.
    ASSERT_FALSE(display.name().isEmpty()) << "no X server could be started here (Xvfb)";
    QProcessEnvironment environment = noWatchRound();
    environment.insert("DISPLAY", display.name());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    RunningProgram program(*home, environment);
    ASSERT_TRUE(program.waitForTheUser());
    ASSERT_TRUE(QFile::remove(database));
    display.end();
    ASSERT_TRUE(program.waitForEnd(30000)) << "still running";
    EXPECT_TRUE(keptWhole()) << "not kept";
    EXPECT_TRUE(letGo());
}

// A sync or restore tool renames an older copy over the database while the program is idle, and the
// session ends at once: the program keeps what it held beside it, and cannot say so. The next start
// names that copy before it opens anything, whatever then stands at the name, and only once.
TEST_F(EndOfSession, ACopyKeptAsTheSessionEndsIsNamedAtTheNextStart)
{
    enum class AtTheName { File, Folder, Nothing };
    const struct {
        const char* name;
        AtTheName at;
    } nexts[] = {{"the older file", AtTheName::File},
                 {"a folder", AtTheName::Folder},
                 {"nothing", AtTheName::Nothing}};
    for (const End& end : ends) {
        SCOPED_TRACE(end.name);
        freshStart();
        ASSERT_NO_FATAL_FAILURE(saved());
        // The older copy the tool brings back: the database before its two patients.
        const QString older = home->documents() + "/.TavelorProDB.rsd.sync";
        ASSERT_TRUE(QFile::copy(database, older));
        {
            files::Database db;
            ASSERT_TRUE(db.connect(older) && db.execute("delete from Patients") && db.commit());
        }
        const QByteArray olderContent = contentOf(older);
        ASSERT_NO_FATAL_FAILURE(endRightAfter(
            end, [&] { ASSERT_EQ(::rename(QFile::encodeName(older), QFile::encodeName(database)), 0); }));
        ASSERT_EQ(contentOf(database), olderContent) << "the file put in its place was changed";
        const QStringList copies = copiesOfHeld();
        ASSERT_EQ(copies.size(), 1) << "not kept, or kept twice: " << copies.join(", ").toStdString();
        const QString copy = copies.first();
        const QString record = home->preferences() + "/tavelorpro.garde";
        const QByteArray recorded = contentOf(record);

        for (const auto& next : nexts) {
            SCOPED_TRACE(next.name);
            ASSERT_TRUE(QFile::remove(database) || QDir(database).removeRecursively() ||
                        !QFile::exists(database));
            if (next.at == AtTheName::File) {
                ASSERT_NO_FATAL_FAILURE(write(database, olderContent, 0600));
            } else if (next.at == AtTheName::Folder) {
                ASSERT_TRUE(QDir().mkpath(database));
            }
            ASSERT_NO_FATAL_FAILURE(write(record, recorded, 0600));
            for (const bool again : {false, true}) {
                SCOPED_TRACE(again ? "the start after" : "the next start");
                freshApp();
                ui->messages.clear();
                ui->questions.clear();
                if (next.at == AtTheName::Nothing) ui->answer("Quitter");
                EXPECT_EQ(app->Event_Open(), next.at == AtTheName::File)
                    << ui->messages.join('|').toStdString();
                const QString named = "« " + copy + " »";
                if (!again) {
                    ASSERT_FALSE(ui->messages.isEmpty());
                    EXPECT_TRUE(ui->messages.first().contains(named) &&
                                ui->messages.first().contains("supprimé ou remplacé"))
                        << ui->messages.first().toStdString();
                } else {
                    for (const QString& message : ui->messages)
                        EXPECT_FALSE(message.contains(named)) << "named again: " << message.toStdString();
                }
                // Missing, the database is not made before the user agrees; the copy is named there too.
                if (next.at == AtTheName::Nothing) {
                    ASSERT_EQ(ui->questions.size(), 1);
                    EXPECT_TRUE(ui->questions.first().explanation.contains(named));
                    EXPECT_FALSE(QFile::exists(database));
                }
            }
            EXPECT_EQ(contentOf(copy), held) << "the copy was changed";
        }
    }
}

// A removal the program could not keep (no copy could be written anywhere), the session ending before
// any action: what it learnt and could not say is told by the next start, once.
TEST_F(EndOfSession, ADatabaseThatCouldNotBeKeptIsToldAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(saved());
    freshApp();
    ASSERT_TRUE(app->Event_Open());
    const QString record = app->runRecordFile().path();
    ASSERT_TRUE(QFile::remove(database));
    files::FileReplacement::failureHook() = [record](const QString& path) { return path != record; };
    app->EndOfSession();
    app->Event_Close();
    files::FileReplacement::failureHook() = nullptr;
    EXPECT_TRUE(ui->messages.isEmpty()) << "said as the session ends";
    ASSERT_GT(ui->quitRequests, 0);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "the start after" : "the next start");
        freshApp();
        ui->messages.clear();
        ui->questions.clear();
        ui->answer("Quitter");
        EXPECT_FALSE(app->Event_Open());
        EXPECT_EQ(ui->questions.size(), 1) << "an empty database made unasked";
        if (again) {
            EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_TRUE(ui->messages.first().contains("« " + database + " »") &&
                    ui->messages.first().contains("n'a pas pu en conserver le contenu") &&
                    ui->messages.first().contains(files::systemCause(EIO)))
            << ui->messages.first().toStdString();
    }
}
