#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "platform/Database.h"
#include "platform/Window.h"
#include "support/AppFixture.h"
#include "support/HardLink.h"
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
    // Whether it has the file open now, by whatever name.
    bool hasOpen(const QString& path) const
    {
        struct stat wanted {};
        if (::stat(QFile::encodeName(path).constData(), &wanted) != 0) return false;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(process_.processId()));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat open {};
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) == 0 &&
                open.st_dev == wanted.st_dev && open.st_ino == wanted.st_ino)
                return true;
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

// Another account's home, whose program runs on its database.
class OtherHome {
public:
    OtherHome()
    {
        const QDir home(dir_.path());
        home.mkpath("config");
        home.mkpath("Documents");
        QFile preferences(home.filePath("config/tavelorpro.pref"));
        if (preferences.open(QIODevice::WriteOnly)) preferences.write("recherchemaj;non\n");
    }
    QString path() const { return dir_.path(); }
    QString preferences() const { return dir_.filePath("config"); }
    QString database() const { return dir_.filePath("Documents/TavelorProDB.rsd"); }

private:
    QTemporaryDir dir_;
};

// The file mounted on another name for as long as it lives.
class BindMount {
public:
    BindMount(const QString& file, const QString& name) : name_(QFile::encodeName(name))
    {
        QFile(name).open(QIODevice::WriteOnly);
        mounted_ =
            ::mount(QFile::encodeName(file).constData(), name_.constData(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount()
    {
        if (mounted_) ::umount2(name_.constData(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;
    bool mounted() const { return mounted_; }

private:
    QByteArray name_;
    bool mounted_ = false;
};

class SecondCopy : public AppFixture {
protected:
    // What a second copy started on this test's home does while the first runs on `database`: the
    // real program sits at its message without the database open, and in this process the start
    // says why and ends.
    void expectTheSecondCopyLeavesIt(const QString& database)
    {
        // Past the first start's question, the copy goes straight to the database.
        home->writePreferences("recherchemaj;non\n");
        {
            RunningProgram second(*home);
            ASSERT_TRUE(second.waitForTheUser()) << "the second copy ended without a word";
            EXPECT_FALSE(second.hasOpen(database)) << "the second copy works on the first one's database";
        }
        EXPECT_FALSE(startApp());
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_TRUE(ui->messages.first().contains("déjà ouvert par un autre exemplaire"))
            << ui->messages.first().toStdString();
        EXPECT_FALSE(app->BaseAG->isOpen());
    }
};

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

// Reached by another name, a link or a second name in another folder, the database is the same
// one: so is its lock.
TEST_F(SecondCopy, ADatabaseReachedByAnotherNameIsStillInUse)
{
    const struct {
        const char* road;
        std::function<bool(const QString&, const QString&)> reach;
    } roads[] = {
        {"a symbolic link", [](const QString& file, const QString& name) { return QFile::link(file, name); }},
        {"a second name in another folder", hardLink},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        freshStart();
        OtherHome other;
        RunningProgram first(other.path(), other.preferences());
        ASSERT_TRUE(first.waitForTheUser());
        ASSERT_TRUE(first.hasOpen(other.database()));
        ASSERT_TRUE(r.reach(other.database(), home->databaseFile()));
        expectTheSecondCopyLeavesIt(other.database());
    }
}

TEST_F(SecondCopy, ADatabaseMountedOnAnotherNameIsStillInUse)
{
    OtherHome other;
    RunningProgram first(other.path(), other.preferences());
    ASSERT_TRUE(first.waitForTheUser());
    ASSERT_TRUE(first.hasOpen(other.database()));
    const BindMount mount(other.database(), home->databaseFile());
    if (!mount.mounted()) GTEST_SKIP() << "files cannot be mounted here (the tests do not run as root)";
    expectTheSecondCopyLeavesIt(other.database());
}

// The lock is the database file's own: whatever is beside it may go while the first copy runs.
TEST_F(SecondCopy, WhatIsBesideTheDatabaseRemovedWhileTheFirstRunsLetsNoSecondIn)
{
    ASSERT_TRUE(startApp());
    app->Event_Close();
    const QString database = home->databaseFile();
    RunningProgram first(*home);
    ASSERT_TRUE(first.waitForTheUser());
    ASSERT_TRUE(first.hasOpen(database));
    const QDir documents(home->documents());
    for (const QString& name : documents.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name == "TavelorProDB.rsd") continue;
        ASSERT_TRUE(QFile::remove(documents.filePath(name))) << name.toStdString();
    }
    freshApp();
    expectTheSecondCopyLeavesIt(database);
}

// SQLite opens the file by its name after the lock is taken: a file put under that name meanwhile
// is not the one locked, and is refused.
TEST_F(SecondCopy, AFilePutUnderTheNameOnceLockedIsRefused)
{
    ASSERT_TRUE(startApp());
    ASSERT_TRUE(app->BaseAG->execute("insert into Patients (Nom) values ('DUPONT')"));
    ASSERT_TRUE(app->BaseAG->commit());
    app->Event_Close();
    const QString database = home->databaseFile();
    const QString other = home->path() + "/other.rsd";
    ASSERT_TRUE(QFile::copy(database, other));
    freshApp();
    bool swapped = false;
    platform::Database::globalFailureHook() = [&](const QString& operation) {
        if (operation == "CONNECT" && !swapped)
            swapped =
                ::rename(QFile::encodeName(other).constData(), QFile::encodeName(database).constData()) == 0;
        return 0;
    };
    EXPECT_FALSE(startApp());
    platform::Database::globalFailureHook() = nullptr;
    ASSERT_TRUE(swapped);
    EXPECT_EQ(ui->messages, QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + database +
                                        "\n\nLe fichier a été remplacé pendant son ouverture. Relancez "
                                        "Tavelor Pro."});
    EXPECT_EQ(ui->quitRequests, 1);
    EXPECT_FALSE(app->BaseAG->isOpen());
}
