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

#include "files/Database.h"
#include "platform/Window.h"
#include "support/AppFixture.h"
#include "support/HardLink.h"
#include "support/OtherHome.h"
#include "support/OtherProgramLock.h"
#include "support/ProcessState.h"
#include "support/RunningProgram.h"

// The real program started twice on one database, as a user starts it twice.
namespace {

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
        other.leaveEarlierStart();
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
    other.leaveEarlierStart();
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

// SQLite opens the file by its name after the lock is taken, the lock having made it or found it: a
// file put under that name meanwhile is not the one locked, and is refused.
TEST_F(SecondCopy, AFilePutUnderTheNameOnceLockedIsRefused)
{
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "a database there" : "a new database");
        freshStart();
        const QString database = home->databaseFile();
        const QString other = home->path() + "/other.rsd";
        {
            files::Database made;
            ASSERT_TRUE(made.create(other));
            ASSERT_TRUE(made.execute("create table Autre (x)") && made.commit());
        }
        if (existing) {
            ASSERT_TRUE(QFile::copy(other, database));
        }
        const QByteArray otherBefore = fileContent(other);
        bool swapped = false;
        files::Database::globalFailureHook() = [&](const QString& operation) {
            if ((operation == "CONNECT" || operation == "CREATE") && !swapped)
                swapped = ::rename(QFile::encodeName(other).constData(),
                                   QFile::encodeName(database).constData()) == 0;
            return 0;
        };
        EXPECT_FALSE(startApp());
        files::Database::globalFailureHook() = nullptr;
        ASSERT_TRUE(swapped);
        EXPECT_EQ(ui->messages,
                  QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + database +
                              "\n\nLe fichier a été remplacé pendant son ouverture. Relancez "
                              "Tavelor Pro."});
        EXPECT_EQ(ui->quitRequests, 1);
        EXPECT_FALSE(app->BaseAG->isOpen());
        EXPECT_EQ(fileContent(database), otherBefore) << "the file put there was written";
    }
}

// Another program's lock on the whole file (a backup tool, NFS's flock) is no copy of this one: the
// start says so, and leaves the file as it is.
TEST_F(SecondCopy, AnotherProgramsLockIsNotTakenForASecondCopy)
{
    ASSERT_TRUE(startApp());
    app->Event_Close();
    freshApp();
    const QString database = home->databaseFile();
    const QByteArray before = fileContent(database);
    OtherProgramLock other(database, F_WRLCK);
    ASSERT_TRUE(other.held());
    EXPECT_FALSE(app->Event_Open());
    EXPECT_EQ(
        ui->messages,
        QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + database +
                    "\n\nUn autre programme tient un verrou sur le fichier (une sauvegarde, une "
                    "synchronisation, un outil de base de données) : Tavelor Pro n'y écrira pas en même "
                    "temps que lui. Fermez ce programme, puis relancez Tavelor Pro."});
    EXPECT_EQ(ui->quitRequests, 1);
    EXPECT_FALSE(app->BaseAG->isOpen());
    EXPECT_EQ(fileContent(database), before);
}
