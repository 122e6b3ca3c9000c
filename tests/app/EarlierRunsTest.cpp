#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <functional>
#include <memory>

#include "app/MovedDatabase.h"
#include "app/RunRecordMessages.h"
#include "files/CrashJournal.h"
#include "files/Database.h"
#include "files/RealPath.h"
#include "files/RunRecord.h"
#include "platform/Folders.h"
#include "support/AppFixture.h"
#include "support/AsTheUser.h"
#include "support/HotJournal.h"
#include "support/RunningProgram.h"
#include "support/SmallDisk.h"
#include "support/TestFiles.h"
#include "support/UnwritableFolder.h"

// What one run kept or refused, told truly to the runs after it through tavelorpro.garde: a copy named once,
// by a start after the run that kept it has ended and never said it, and known for what it holds; a
// journal refused never played later, whatever the configuration folder holds; a record that cannot be
// read said, and left as it is.
namespace {

bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) QThread::msleep(20);
    return done();
}

QStringList named(const QStringList& messages, const QString& path)
{
    QStringList found;
    for (const QString& message : messages) {
        if (message.contains("« " + path + " »")) found << message;
    }
    return found;
}

// A Ui whose messages end the process the moment they show, as a crash or a power cut would while the
// user reads one.
class KilledAtAMessage : public ScriptedUi {
public:
    void message(const QString&) override { ::raise(SIGKILL); }
};

class EarlierRuns : public AppFixture {
protected:
    // A database of two patients, left by an earlier start; `held` is its content.
    void saved()
    {
        ASSERT_TRUE(startApp());
        ASSERT_TRUE(app->BaseAG->execute("insert into Patients (Nom) values ('DUPONT'), ('DURAND')"));
        ASSERT_TRUE(app->BaseAG->commit());
        freshApp();
        database = home->databaseFile();
        held = contentOf(database);
    }
    // An older copy of it, with no patient, that a synchronisation renames over it.
    void olderOverTheDatabase()
    {
        const QString older = home->documents() + "/.TavelorProDB.rsd.sync";
        ASSERT_TRUE(QFile::copy(database, older));
        {
            files::Database db;
            ASSERT_TRUE(db.connect(older) && db.execute("delete from Patients") && db.commit());
        }
        ASSERT_EQ(::rename(QFile::encodeName(older).constData(), QFile::encodeName(database).constData()), 0);
    }
    // The files in Documents, other than the database, that hold what the program held.
    QStringList copiesOfHeld() const { return filesHolding(home->documents(), database, held); }
    // The program's home made its user's, as users run it; run as root, "nobody"'s (AsTheUser).
    void giveHomeToTheUser()
    {
        ASSERT_TRUE(QFile::setPermissions(home->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner | QFile::ReadOther |
                                                            QFile::ExeOther));
        for (const QString& folder : {home->preferences(), home->documents()}) {
            ASSERT_TRUE(AsTheUser::give(folder));
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                ASSERT_TRUE(AsTheUser::give(QDir(folder).filePath(name))) << name.toStdString();
        }
    }

    QString database;
    QByteArray held;
};

}  // namespace

// A synchronisation renames an older file over the database of a program that runs, which keeps what it
// held with no action of the user and has not said it yet. A second start meanwhile (a double click) does
// not name that copy as an ended session's; once that program has ended without saying it (killed), the
// next start names it, once.
TEST_F(EarlierRuns, ACopyKeptByAProgramStillRunningIsNamedOnlyOnceThatProgramHasEnded)
{
    ASSERT_NO_FATAL_FAILURE(saved());
    QProcessEnvironment environment;
    environment.insert("TAVELORPRO_WATCH_INTERVAL_MS", "100");
    RunningProgram program(*home, environment);
    ASSERT_TRUE(program.waitForTheUser());
    ASSERT_NO_FATAL_FAILURE(olderOverTheDatabase());
    ASSERT_TRUE(waitFor([&] { return copiesOfHeld().size() == 1; }, 30000)) << "not kept by the watch";
    const QString copy = copiesOfHeld().first();
    ASSERT_TRUE(program.running());

    freshApp();
    ui->messages.clear();
    EXPECT_TRUE(app->Event_Open()) << ui->messages.join('|').toStdString();
    EXPECT_TRUE(named(ui->messages, copy).isEmpty()) << "named while its program runs";
    freshApp();

    program.kill();
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "the start after" : "the next start");
        freshApp();
        ui->messages.clear();
        EXPECT_TRUE(app->Event_Open());
        const QStringList saying = named(ui->messages, copy);
        if (again) {
            EXPECT_TRUE(saying.isEmpty()) << "named again";
            continue;
        }
        ASSERT_EQ(saying.size(), 1) << ui->messages.join('|').toStdString();
        EXPECT_TRUE(saying.first().contains("n'a pas pu le dire avant de se fermer"))
            << saying.first().toStdString();
    }
}

// A copy kept and named in a message during the run, and the program killed while the message shows (a
// crash, a power cut): the next start does not name it again as never said.
TEST_F(EarlierRuns, ACopyNamedDuringTheRunIsNotNamedAgainAfterACrash)
{
    ASSERT_NO_FATAL_FAILURE(saved());
    const pid_t child = ::fork();
    if (child == 0) {
        KilledAtAMessage killer;
        App run;
        if (!run.Event_Open()) ::_exit(2);
        olderOverTheDatabase();
        run.BaseAG->watchRound();
        if (run.BaseAG->keptCopy().path.isEmpty()) ::_exit(3);
        // The next action on the file says where its content went.
        run.BaseAG->scalar("select count(*) from Patients");
        reportLostDatabase(*run.BaseAG, moveddatabase::nothingShown);
        ::_exit(4);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "not killed at the message: " << WEXITSTATUS(status);
    ASSERT_EQ(copiesOfHeld().size(), 1);
    const QString copy = copiesOfHeld().first();

    freshApp();
    ui->messages.clear();
    EXPECT_TRUE(app->Event_Open());
    EXPECT_TRUE(named(ui->messages, copy).isEmpty())
        << "said again: " << ui->messages.join('|').toStdString();
}

// A copy kept and never said, then a file of the user's own put at its name in its very place (a text
// written over it: the same inode): the next start does not take it for the content the program kept. Left
// as it was kept, the copy is named.
TEST_F(EarlierRuns, AFileWrittenOverAKeptCopyIsNotTakenForIt)
{
    for (const bool writtenOver : {false, true}) {
        SCOPED_TRACE(writtenOver ? "a text written over it" : "left as it was kept");
        freshStart();
        ASSERT_NO_FATAL_FAILURE(saved());
        ASSERT_TRUE(app->Event_Open());
        ASSERT_NO_FATAL_FAILURE(olderOverTheDatabase());
        app->BaseAG->watchRound();
        const QString copy = app->BaseAG->keptCopy().path;
        ASSERT_FALSE(copy.isEmpty());
        // The session ends before any action: nothing said.
        app->EndOfSession();
        app->Event_Close();
        ASSERT_TRUE(ui->messages.isEmpty());
        if (writtenOver) {
            struct stat before {};
            ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &before), 0);
            QFile text(copy);
            ASSERT_TRUE(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(text.write("Rendez-vous mardi 10h\n\n"), 23);
            text.close();
            struct stat after {};
            ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &after), 0);
            ASSERT_EQ(after.st_ino, before.st_ino);
        }
        freshApp();
        ui->messages.clear();
        EXPECT_TRUE(app->Event_Open());
        const QStringList saying = named(ui->messages, copy);
        if (writtenOver) {
            EXPECT_TRUE(saying.isEmpty()) << saying.join('|').toStdString();
        } else {
            EXPECT_EQ(saying.size(), 1) << ui->messages.join('|').toStdString();
        }
    }
}

// A record that cannot be read is said at the start (the file, why, what the program can no longer do,
// what to do), and is left as it is through a run that keeps a copy.
TEST_F(EarlierRuns, ARecordThatCannotBeReadIsSaidAtTheStartAndLeftAsItIs)
{
    enum class Made { CutShort, Folder, Unreadable };
    const struct {
        const char* name;
        Made made;
        QString why;
    } cases[] = {
        {"cut short", Made::CutShort, "son contenu est incomplet"},
        {"a folder at its name", Made::Folder, "c'est un dossier, et non un fichier"},
        {"unreadable by its user", Made::Unreadable, "il ne peut pas être lu (l'accès est refusé)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        ASSERT_NO_FATAL_FAILURE(saved());
        const QString record = home->preferences() + "/tavelorpro.garde";
        if (c.made == Made::Folder) {
            ASSERT_TRUE(QDir().mkdir(record));
        } else {
            ASSERT_NO_FATAL_FAILURE(write(record, "{\"copies\": [{\"from\": \"/x\", \"pa",
                                          c.made == Made::Unreadable ? 0000 : 0600));
        }
        ASSERT_NO_FATAL_FAILURE(giveHomeToTheUser());
        const QByteArray before = contentOf(record);
        {
            AsTheUser user;
            ASSERT_TRUE(user.ok());
            ASSERT_TRUE(app->Event_Open());
            ASSERT_EQ(ui->messages.size(), 1);
            const QString said = ui->messages.first();
            EXPECT_TRUE(said.contains("« " + record + " » : " + c.why) &&
                        said.contains("ne l'écrit pas par-dessus") && said.contains("relancez Tavelor Pro"))
                << said.toStdString();
            ASSERT_NO_FATAL_FAILURE(olderOverTheDatabase());
            app->BaseAG->watchRound();
            EXPECT_FALSE(app->BaseAG->keptCopy().path.isEmpty());
            app->Event_Close();
        }
        EXPECT_EQ(contentOf(record), before);
        if (c.made == Made::Folder) {
            EXPECT_TRUE(QFileInfo(record).isDir());
        }
    }
}

namespace {

// A database of four patients, and beside it a crash's journal from an older copy of it (a restore, a
// synchronisation bringing one back) that SQLite would play: its first page's change counter is the
// file's. Played, it would put the older copy's patients in place of the file's.
class RefusedJournal : public EarlierRuns {
protected:
    void startWithAJournalToRefuse()
    {
        ASSERT_TRUE(startApp());
        ASSERT_TRUE(app->BaseAG->execute("insert into Patients (Nom) values ('DUPONT'), ('DURAND')"));
        ASSERT_TRUE(app->BaseAG->commit());
        freshApp();
        database = home->databaseFile();
        const QString older = home->path() + "/older.rsd";
        ASSERT_TRUE(QFile::copy(database, older));
        for (const auto& [file, sql] :
             {std::pair{older, "insert into Patients (Nom) values ('ANCIEN')"},
              std::pair{database, "insert into Patients (Nom) values ('MARTIN'), ('PETIT')"}}) {
            files::Database db;
            ASSERT_TRUE(db.connect(file) && db.execute(sql) && db.commit());
        }
        ASSERT_EQ(contentOf(older).mid(24, 4), contentOf(database).mid(24, 4)) << "change counters differ";
        ASSERT_TRUE(hotjournal::killedInATransaction(older, "delete from Patients"));
        journal = older + "-journal";
        ASSERT_NO_FATAL_FAILURE(giveHomeToTheUser());
    }
    // The journal appears beside the database while the program runs, and the next operation meets it.
    void bringTheJournalBack()
    {
        ASSERT_TRUE(QFile::copy(journal, database + "-journal"));
        ASSERT_NO_FATAL_FAILURE(meetTheJournal());
    }
    void meetTheJournal()
    {
        ASSERT_EQ(files::CrashJournal::look(app->BaseAG->lock(), database).verdict,
                  files::CrashJournal::Verdict::Belongs)
            << "a journal a start would play";
        EXPECT_FALSE(app->BaseAG->scalar("select count(*) from Patients").isValid()) << "read through it";
        ASSERT_TRUE(reportLostDatabase(*app->BaseAG, moveddatabase::nothingShown));
    }
    // The patients the file holds: its own four, never the older copy's.
    QStringList patients() const
    {
        QStringList names;
        files::Database db;
        if (!db.connect(database)) return {"<unreadable>"};
        db.select("select Nom from Patients order by Nom", {},
                  [&](const files::Row& row) { names << row.text(0); });
        return names;
    }
    const QStringList ownPatients{"DUPONT", "DURAND", "MARTIN", "PETIT"};
    QString journal;
};

}  // namespace

// The refusal of a journal that appeared while the program ran cannot be noted in the record: the
// configuration folder full (a small file system filled), read only, or its record unreadable. The journal
// is set aside under a name SQLite never reads, named in the message; once the folder is set right, the
// next start opens the file as the program left it. Where it cannot be set aside either (the database's
// folder read only too), the message says so, and what to do before starting again.
TEST_F(RefusedJournal, ARefusalTheRecordCannotTakeIsNeverPlayedLater)
{
    enum class Folder { Full, ReadOnly, RecordUnreadable, NeitherFolder };
    const struct {
        const char* name;
        Folder folder;
    } cases[] = {
        {"the configuration folder full", Folder::Full},
        {"the configuration folder read only", Folder::ReadOnly},
        {"the record unreadable", Folder::RecordUnreadable},
        {"neither the configuration folder nor the database's may be written", Folder::NeitherFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        std::unique_ptr<SmallDisk> disk;
        QString config = home->preferences();
        if (c.folder == Folder::Full) {
            // Mounting one is root's only.
            if (!runAsRoot()) continue;
            disk = std::make_unique<SmallDisk>();
            ASSERT_TRUE(disk->ok())
                << "no small disk can be mounted here (mkfs.ext4 and a loop device needed)";
            // Its user fills it.
            ASSERT_EQ(::chmod(QFile::encodeName(disk->path()).constData(), 0777), 0);
            config = disk->path() + "/config";
            ASSERT_TRUE(QDir().mkpath(config));
            ASSERT_TRUE(AsTheUser::give(config));
            ASSERT_NO_FATAL_FAILURE(write(config + "/tavelorpro.pref", "recherchemaj;non\n", 0600));
            ASSERT_TRUE(AsTheUser::give(config + "/tavelorpro.pref"));
            platform::Folders::overridePreferences(config);
        }
        const QString record = config + "/tavelorpro.garde";
        ASSERT_NO_FATAL_FAILURE(startWithAJournalToRefuse());
        if (c.folder == Folder::RecordUnreadable) {
            ASSERT_NO_FATAL_FAILURE(write(record, "{}", 0000));
            ASSERT_TRUE(AsTheUser::give(record));
        }
        {
            AsTheUser user;
            ASSERT_TRUE(user.ok());
            ASSERT_TRUE(app->Event_Open());
            ui->messages.clear();
            ASSERT_TRUE(QFile::copy(journal, database + "-journal"));
            {
                std::unique_ptr<UnwritableFolder> configFolder;
                std::unique_ptr<UnwritableFolder> documents;
                if (c.folder == Folder::Full) {
                    ASSERT_TRUE(disk->fill());
                }
                if (c.folder == Folder::ReadOnly || c.folder == Folder::NeitherFolder)
                    configFolder = std::make_unique<UnwritableFolder>(config);
                if (c.folder == Folder::NeitherFolder)
                    documents = std::make_unique<UnwritableFolder>(home->documents());
                ASSERT_NO_FATAL_FAILURE(meetTheJournal());
                app->Event_Close();
            }
        }
        if (disk) {
            ASSERT_TRUE(disk->empty());
        }
        ASSERT_EQ(ui->messages.size(), 1);
        const QString said = ui->messages.first();
        const QString beside = files::realPath(database) + "-journal";
        EXPECT_TRUE(said.contains("« " + beside + " »") &&
                    said.contains("n'a pas pu noter ce refus dans « " + record + " »"))
            << said.toStdString();
        if (c.folder == Folder::NeitherFolder) {
            EXPECT_TRUE(
                said.contains("Avant de relancer Tavelor Pro, déplacez ce journal dans un autre dossier"))
                << said.toStdString();
            EXPECT_EQ(contentOf(database + "-journal"), contentOf(journal)) << "the journal was changed";
            continue;
        }
        const QStringList aside =
            QDir(home->documents()).entryList({"TavelorProDB.rsd-journal (refusé le *)"});
        EXPECT_EQ(aside.size(), 1);
        for (const QString& name : aside) {
            EXPECT_TRUE(said.contains("de côté sous le nom « " + home->documents() + "/" + name + " »"))
                << said.toStdString();
            EXPECT_EQ(contentOf(home->documents() + "/" + name), contentOf(journal));
        }

        // Space made, the folder given back its rights: the next start opens the file as it was left.
        if (c.folder == Folder::RecordUnreadable) {
            ASSERT_TRUE(QFile::remove(record));
        }
        freshApp();
        ui->messages.clear();
        EXPECT_TRUE(app->Event_Open()) << ui->messages.join('|').toStdString();
        freshApp();
        EXPECT_EQ(patients(), ownPatients) << "the journal was played";
    }
}

// A journal refused and noted while the program ran, then a start whose record cannot be read: that start
// cannot tell whether the journal beside the file was refused, and plays nothing. It says so, naming the
// journal and the record, and leaves both files as they are.
TEST_F(RefusedJournal, AStartWhoseRecordCannotBeReadPlaysNoJournal)
{
    enum class Made { Unreadable, CutShort, Folder };
    for (const Made made : {Made::Unreadable, Made::CutShort, Made::Folder}) {
        SCOPED_TRACE(made == Made::Unreadable ? "unreadable"
                     : made == Made::CutShort ? "cut short"
                                              : "a folder");
        freshStart();
        ASSERT_NO_FATAL_FAILURE(startWithAJournalToRefuse());
        const QString record = home->preferences() + "/tavelorpro.garde";
        {
            AsTheUser user;
            ASSERT_TRUE(user.ok());
            ASSERT_TRUE(app->Event_Open());
            ASSERT_NO_FATAL_FAILURE(bringTheJournalBack());
            app->Event_Close();
            ASSERT_EQ(files::RecordRead::of(record).record.journals.size(), 1) << "not noted";
            ui->messages.clear();
            if (made == Made::Folder) {
                ASSERT_TRUE(QFile::remove(record) && QDir().mkdir(record));
            } else if (made == Made::CutShort) {
                const QByteArray whole = contentOf(record);
                ASSERT_NO_FATAL_FAILURE(write(record, whole.left(whole.size() / 2), 0600));
            } else {
                ASSERT_EQ(::chmod(QFile::encodeName(record).constData(), 0), 0);
            }
            const QByteArray file = contentOf(database);
            const QByteArray beside = contentOf(database + "-journal");

            freshApp();
            EXPECT_FALSE(app->Event_Open());
            ASSERT_EQ(ui->messages.size(), 2) << ui->messages.join('|').toStdString();
            EXPECT_TRUE(ui->messages.first().contains("ne peut pas lire le fichier où il note"));
            const QString said = ui->messages[1];
            EXPECT_TRUE(said.contains("« " + files::realPath(database) + "-journal »") &&
                        said.contains("ne peut pas le savoir, car le fichier où il note ces refus, « " +
                                      record + " », ne peut pas être lu"))
                << said.toStdString();
            EXPECT_EQ(contentOf(database), file) << "the file was changed";
            EXPECT_EQ(contentOf(database + "-journal"), beside) << "the journal was played or changed";
        }
        ASSERT_TRUE(QFile::remove(database + "-journal"));
        EXPECT_EQ(patients(), ownPatients);
    }
}
