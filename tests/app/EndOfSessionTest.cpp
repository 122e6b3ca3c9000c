#include <signal.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <string>

#include "files/Database.h"
#include "files/FileLock.h"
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

// The session ends a second after a removal, before the watch's round: a logout or a shutdown
// (SIGTERM), the terminal gone (SIGHUP), an interrupt (SIGINT). The program keeps the content first,
// and ends as when the user quits, its lock let go.
TEST_F(EndOfSession, ASessionEndingRightAfterARemovalKeepsTheDatabase)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        freshStart();
        ASSERT_NO_FATAL_FAILURE(saved());
        RunningProgram program(*home);
        ASSERT_TRUE(program.waitForTheUser());
        ASSERT_TRUE(QFile::remove(database));
        QThread::msleep(1000);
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
    if (display.name().isEmpty()) GTEST_SKIP() << "no X server could be started here (Xvfb)";
    QProcessEnvironment environment;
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
