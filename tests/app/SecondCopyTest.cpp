#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/Database.h"
#include "platform/Window.h"
#include "support/AppFixture.h"
#include "support/ProcessState.h"

// The real program started twice on one database, as a user starts it twice.
namespace {

// The program in a process of its own, on a home of the test's (its Documents folder in it).
class RunningProgram {
public:
    explicit RunningProgram(const TestHome& home) : RunningProgram(home.path(), home.preferences()) {}
    RunningProgram(const QString& home, const QString& preferences)
    {
        const QDir base(home);
        base.mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(base.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment;
        environment.insert("HOME", home);
        environment.insert("XDG_CONFIG_HOME", preferences);
        environment.insert("XDG_CACHE_HOME", base.filePath(QStringLiteral("cache")));
        environment.insert("XDG_DATA_HOME", base.filePath(QStringLiteral("data")));
        environment.insert("XDG_RUNTIME_DIR", base.filePath(QStringLiteral("runtime")));
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(environment);
        process_.setProgram(TAVELORPRO_BINARY);
        process_.start();
    }
    ~RunningProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool running() const { return process_.state() == QProcess::Running; }
    // Waits until its main thread sleeps in poll, waiting for the user, and stays there a while
    // (start-up is over: a window or a message shows); false when it ends first or never does.
    bool waitForTheUser()
    {
        if (!process_.waitForStarted()) return false;
        QElapsedTimer timer;
        timer.start();
        int calm = 0;
        while (calm < 20 && timer.elapsed() < 30000) {
            if (process_.state() != QProcess::Running) return false;
            calm = inPoll() ? calm + 1 : 0;
            QThread::msleep(10);
        }
        return calm >= 20;
    }
    // Whether it has the file open now.
    bool hasOpen(const QString& path) const
    {
        const QString wanted = QFileInfo(path).canonicalFilePath();
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(process_.processId()));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            if (fd.symLinkTarget() == wanted) return true;
        }
        return false;
    }
    // Killed as a crash or the system would, with no chance to tidy anything.
    void kill()
    {
        process_.kill();
        process_.waitForFinished();
    }

private:
    bool inPoll() const { return sleepsInPoll(process_.processId()); }

    QProcess process_;
};

using SecondCopy = AppFixture;

}  // namespace

TEST_F(SecondCopy, ASecondCopyOnOneDatabaseSaysSoAndLeavesItAndAKilledCopyLeavesNothingStuck)
{
    // A patient file in use: the first copy sits in its patient-file window.
    ASSERT_TRUE(startApp());
    ASSERT_TRUE(app->BaseAG->execute("insert into Patients (Nom) values ('DUPONT')"));
    ASSERT_TRUE(app->BaseAG->commit());
    freshApp();
    const QString database = home->databaseFile();
    RunningProgram first(*home);
    ASSERT_TRUE(first.waitForTheUser()) << "the first copy never got to its window";
    ASSERT_TRUE(first.hasOpen(database));
    const QByteArray before = fileContent(database);

    // The second copy stops at its message, without opening the database.
    {
        RunningProgram second(*home);
        ASSERT_TRUE(second.waitForTheUser()) << "the second copy ended without a word";
        EXPECT_FALSE(second.hasOpen(database)) << "the second copy works on the first one's database";
    }
    // What it says, in this process, started as main starts it: then it ends with no window.
    EXPECT_FALSE(app->Event_Open());
    EXPECT_EQ(ui->messages,
              QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + database +
                          "\n\nLe fichier est déjà ouvert par un autre exemplaire de Tavelor Pro "
                          ": chacun y écrirait par-dessus les modifications de l'autre. Fermez "
                          "l'autre exemplaire, puis relancez Tavelor Pro."});
    EXPECT_EQ(ui->quitRequests, 1);
    EXPECT_TRUE(platform::Window::openWindows().isEmpty());
    EXPECT_FALSE(app->BaseAG->isOpen());
    EXPECT_EQ(fileContent(database), before) << "the second copy wrote to the database";
    EXPECT_TRUE(first.running());

    // The first copy killed, the next start uses the database.
    first.kill();
    freshApp();
    ui->messages.clear();
    ASSERT_TRUE(app->Event_Open()) << ui->messages.join('|').toStdString();
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(app->BaseAG->scalar("select Nom from Patients").toString(), "DUPONT");
    // And so does the real program.
    app->Event_Close();
    RunningProgram next(*home);
    ASSERT_TRUE(next.waitForTheUser());
    EXPECT_TRUE(next.hasOpen(database));
}

// Reached by another name, a link, the database is the same one: so is its lock.
TEST_F(SecondCopy, ADatabaseReachedThroughALinkIsStillInUse)
{
    // Another account's home, whose database is in use; this one's is a link to it.
    QTemporaryDir other;
    const QDir otherHome(other.path());
    ASSERT_TRUE(otherHome.mkpath("config") && otherHome.mkpath("Documents"));
    {
        QFile preferences(otherHome.filePath("config/tavelorpro.pref"));
        ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
        preferences.write("recherchemaj;non\n");
    }
    const QString database = otherHome.filePath("Documents/TavelorProDB.rsd");
    RunningProgram first(other.path(), otherHome.filePath("config"));
    ASSERT_TRUE(first.waitForTheUser());
    ASSERT_TRUE(first.hasOpen(database));
    ASSERT_TRUE(QFile::link(database, home->databaseFile()));

    EXPECT_FALSE(startApp());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().contains("déjà ouvert par un autre exemplaire"))
        << ui->messages.first().toStdString();
    EXPECT_FALSE(app->BaseAG->isOpen());
}

TEST_F(SecondCopy, ALockFileThatCannotBeOpenedIsRefusedWithItsReason)
{
    // A pipe in its place would also hold an ordinary open until someone writes to it.
    const QString lock = home->documents() + "/.TavelorProDB.rsd.verrou";
    ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    EXPECT_FALSE(startApp());
    EXPECT_EQ(ui->messages, QStringList{"Tavelor Pro ne peut pas utiliser la base de données " +
                                        home->databaseFile() + "\n\nLe fichier de verrou " + lock +
                                        " ne peut pas être ouvert : ce n'est pas un fichier ordinaire"});
    EXPECT_EQ(ui->quitRequests, 1);
    EXPECT_FALSE(QFile::exists(home->databaseFile())) << "the database is made only once locked";
}
