#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <functional>
#include <optional>

#include "app/App.h"
#include "app/DatabaseSchema.h"
#include "files/Database.h"
#include "files/FileReplacement.h"
#include "files/RunRecord.h"
#include "platform/Folders.h"
#include "platform/Window.h"
#include "support/AppFixture.h"
#include "support/FileOpens.h"
#include "support/LockProbe.h"
#include "support/OtherProgramLock.h"

// A database the program opened before and cannot find now is not replaced by an empty one unasked:
// the disk or the share that holds it may not be there yet, or the desktop may name another
// Documents folder. Each case is a start of the program after a first life that saved a patient.
namespace {

QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything under `folder` as the file system has it, links not followed: each file with its
// bytes, each link with where it leads, each folder.
QMap<QString, QByteArray> everythingIn(const QString& folder)
{
    QMap<QString, QByteArray> found;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) continue;
        const QString name = QDir(folder).relativeFilePath(path);
        if (S_ISLNK(status.st_mode))
            found.insert(name, "link to " + QFile::encodeName(QFileInfo(path).symLinkTarget()));
        else if (S_ISDIR(status.st_mode))
            found.insert(name, "folder");
        else
            found.insert(name, fileContent(path));
    }
    return found;
}

QString describe(const QMap<QString, QByteArray>& files)
{
    QStringList lines;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        lines << it.key() + QStringLiteral(": ") + QString::number(it.value().size()) +
                     QStringLiteral(" bytes");
    return lines.join(QLatin1Char('\n'));
}

// An environment variable set while it lives.
class Environment {
public:
    Environment(const char* name, const QString& value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name)) before_ = qgetenv(name);
        qputenv(name, QFile::encodeName(value));
    }
    ~Environment()
    {
        if (before_)
            qputenv(name_, *before_);
        else
            qunsetenv(name_);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> before_;
};

class MissingDatabase : public AppFixture {
protected:
    // The first life: the program worked on its database where it looks and saved a patient into it.
    void firstLife()
    {
        ASSERT_TRUE(startApp()) << ui->messages.join('|').toStdString();
        ASSERT_TRUE(app->BaseAG->execute("insert into Patients (Nom) values ('DUPONT')"));
        ASSERT_TRUE(app->BaseAG->commit());
        used = app->databaseFilePath();
        freshApp();
    }

    QString used;
};

const QString makeNew = QStringLiteral("Créer une base vide");
const QString quit = QStringLiteral("Quitter");
const QString openLast = QStringLiteral("Ouvrir la dernière utilisée");
const QString openOther = QStringLiteral("Ouvrir l'autre");

// A database of the program's shape holding one patient, made by another life of the program.
void makeDatabaseWith(const QString& path, const QString& name)
{
    files::Database db;
    ASSERT_TRUE(db.create(path));
    ASSERT_TRUE(db.execute(databaseschema::createPatients));
    ASSERT_TRUE(db.execute(databaseschema::createGrilles));
    ASSERT_TRUE(db.execute("insert into Patients (Nom) values (?)", {name}));
    ASSERT_TRUE(db.commit());
}

TEST_F(MissingDatabase, EachKindIsAskedAboutNamingTheFileUsedBefore)
{
    struct Case {
        const char* name;
        // Made before the first life: where the program's folders and files lead.
        std::function<void(TestHome&)> before;
        // What happened between the lives; gives where the old file is now.
        std::function<QString(TestHome&)> between;
        // Where the program looks now, and makes a new database if the user agrees.
        std::function<QString(TestHome&)> looked;
        // The file a new database lands in there, links followed.
        std::function<QString(TestHome&)> made;
        // Where the old file's name leads, when it is itself a link.
        QString linkTarget;
    };
    const auto documents = [](TestHome& h) { return h.databaseFile(); };
    const Case cases[] = {
        {"Documents moved by the desktop's user-dirs.dirs",
         [](TestHome& h) {
             // Documents as the desktop names it: no file names it yet, so it is ~/Documents.
             platform::Folders::clearOverrides();
             platform::Folders::overridePreferences(h.preferences());
         },
         [](TestHome& h) {
             EXPECT_TRUE(QDir(h.path()).mkdir("Dokumente"));
             QFile dirs(h.preferences() + "/user-dirs.dirs");
             EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
             dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
             return h.databaseFile();
         },
         [](TestHome& h) { return h.path() + "/Dokumente/TavelorProDB.rsd"; },
         [](TestHome& h) { return h.path() + "/Dokumente/TavelorProDB.rsd"; }, QString()},
        {"the database a link to a disk not mounted",
         [](TestHome& h) {
             EXPECT_TRUE(QDir(h.path()).mkdir("disk"));
             EXPECT_TRUE(QFile::link(h.path() + "/disk/TavelorProDB.rsd", h.databaseFile()));
         },
         [](TestHome& h) {
             // The disk's file system goes, its empty mount point stays.
             EXPECT_TRUE(QDir(h.path()).mkdir("unmounted"));
             EXPECT_TRUE(QFile::rename(h.path() + "/disk/TavelorProDB.rsd",
                                       h.path() + "/unmounted/TavelorProDB.rsd"));
             return h.path() + "/unmounted/TavelorProDB.rsd";
         },
         documents, [](TestHome& h) { return h.path() + "/disk/TavelorProDB.rsd"; },
         "/disk/TavelorProDB.rsd"},
        {"Documents a link to a share not mounted",
         [](TestHome& h) {
             EXPECT_TRUE(QDir(h.documents()).removeRecursively());
             EXPECT_TRUE(QDir(h.path()).mkpath("share/Documents"));
             EXPECT_TRUE(QFile::link(h.path() + "/share/Documents", h.documents()));
         },
         [](TestHome& h) {
             EXPECT_TRUE(QDir(h.path()).rename("share", "unmounted"));
             return h.path() + "/unmounted/Documents/TavelorProDB.rsd";
         },
         [](TestHome& h) { return h.preferences() + "/TavelorProDB.rsd"; },
         [](TestHome& h) { return h.preferences() + "/TavelorProDB.rsd"; }, QString()},
        {"the database moved away, then the program started again", [](TestHome&) {},
         [](TestHome& h) {
             EXPECT_TRUE(QDir(h.path()).mkdir("Archives"));
             EXPECT_TRUE(QFile::rename(h.databaseFile(), h.path() + "/Archives/TavelorProDB.rsd"));
             return h.path() + "/Archives/TavelorProDB.rsd";
         },
         documents, documents, QString()},
    };
    for (const QString& answer : {quit, makeNew}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", answered " + answer.toStdString());
            freshStart();
            const Environment home("HOME", this->home->path());
            const Environment config("XDG_CONFIG_HOME", this->home->preferences());
            c.before(*this->home);
            firstLife();
            ASSERT_EQ(used, this->home->databaseFile());
            const QString oldFile = c.between(*this->home);
            const QByteArray patients = fileContent(oldFile);
            ASSERT_FALSE(patients.isEmpty());
            const QString looked = c.looked(*this->home);
            const QString made = c.made(*this->home);
            const auto before = everythingIn(this->home->path());

            ui->answer(answer);
            const bool started = app->Event_Open();

            EXPECT_EQ(ui->questions.size(), 1);
            if (!ui->questions.isEmpty()) {
                const platform::Question& q = ui->questions.first();
                const QString link = c.linkTarget.isEmpty()
                                         ? QString()
                                         : " (un lien vers « " + this->home->path() + c.linkTarget + " »)";
                EXPECT_TRUE(q.message.contains("« " + used + " »" + link)) << q.message.toStdString();
                EXPECT_TRUE(q.explanation.contains("« " + looked + " »" + link))
                    << q.explanation.toStdString();
                EXPECT_EQ(q.actionCaption, makeNew);
                EXPECT_EQ(q.cancelCaption, quit);
                EXPECT_EQ(q.defaultCaption, quit);
            }
            EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
            EXPECT_EQ(fileContent(oldFile), patients) << "the old file byte for byte";
            if (answer == quit) {
                EXPECT_FALSE(started);
                EXPECT_EQ(ui->quitRequests, 1);
                EXPECT_TRUE(platform::Window::openWindows().isEmpty());
                const auto after = everythingIn(this->home->path());
                EXPECT_EQ(after, before) << "before:\n"
                                         << describe(before).toStdString() << "\nafter:\n"
                                         << describe(after).toStdString();
            } else {
                ASSERT_TRUE(started);
                EXPECT_EQ(app->databaseFilePath(), looked);
                EXPECT_TRUE(QFileInfo(made).isFile());
                EXPECT_EQ(app->BaseAG->scalar("select count(*) from Patients").toInt(), 0);
                // The new one is the one used from now on: the next start asks nothing.
                freshApp();
                ui->questions.clear();
                ASSERT_TRUE(app->Event_Open());
                EXPECT_TRUE(ui->questions.isEmpty());
                EXPECT_EQ(fileContent(oldFile), patients);
            }
            freshApp();
        }
    }
}

// The program's memory of its database asks only where a file it used is missing: a first start, a
// start on the file it used, and one whose memory cannot be written go on as always.
TEST_F(MissingDatabase, OnlyADatabaseUsedBeforeAndMissingIsAskedAbout)
{
    // A first start makes its database and asks nothing of it: its one question is the update's.
    ui->answer("Non");
    ASSERT_TRUE(startApp(QByteArray()));
    ASSERT_EQ(ui->questions.size(), 1);
    EXPECT_TRUE(ui->questions.first().message.startsWith("Voulez-vous vérifier"));
    ui->questions.clear();
    const QString memory = app->lastDatabaseFilePath();
    EXPECT_EQ(memory, home->preferences() + "/tavelorpro.base");
    EXPECT_EQ(fileContent(memory), (home->databaseFile() + "\n").toUtf8());
    EXPECT_EQ(fileContent(home->preferencesFile()), "recherchemaj;non\n") << "the setting's file as it was";
    freshApp();

    // Later starts on the same file rewrite nothing.
    struct stat noted {};
    ASSERT_EQ(::stat(QFile::encodeName(memory).constData(), &noted), 0);
    ASSERT_TRUE(app->Event_Open());
    struct stat again {};
    ASSERT_EQ(::stat(QFile::encodeName(memory).constData(), &again), 0);
    EXPECT_EQ(again.st_ino, noted.st_ino);
    EXPECT_EQ(again.st_mtim.tv_nsec, noted.st_mtim.tv_nsec);
    freshApp();

    // With neither memory nor preferences, a missing file is made as at a first start.
    ASSERT_TRUE(QFile::remove(memory));
    ASSERT_TRUE(QFile::remove(home->databaseFile()));
    ASSERT_TRUE(QFile::remove(home->preferencesFile()));
    ui->answer("Non");
    ASSERT_TRUE(app->Event_Open());
    ASSERT_EQ(ui->questions.size(), 1);
    EXPECT_TRUE(ui->questions.first().message.startsWith("Voulez-vous vérifier"));
    ui->questions.clear();
    EXPECT_TRUE(QFileInfo(home->databaseFile()).isFile());
    freshApp();

    // A memory that cannot be written stops nothing, and is not said.
    ASSERT_TRUE(QFile::remove(memory));
    files::FileReplacement::failureHook() = [memory](const QString& path) { return path == memory; };
    ASSERT_TRUE(app->Event_Open());
    files::FileReplacement::failureHook() = nullptr;
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(memory));
}

// Documents on a share not there at one start, an empty database made in the configuration folder
// and a day's patients saved into it; the share back the next day. The program finds Documents'
// database first, and the one it used last still stands: it asks which to open, naming both, and
// neither file, nor its memory, is touched before the answer; the other file is never written.
TEST_F(MissingDatabase, TwoDatabasesTheOneUsedLastIsNeverPassedOverInSilence)
{
    for (const QString& answer : {openLast, openOther, quit}) {
        SCOPED_TRACE(answer.toStdString());
        freshStart();
        const QString documentsDatabase = home->databaseFile();
        const QString configDatabase = home->preferences() + "/TavelorProDB.rsd";
        // The earlier lives worked on Documents' database.
        makeDatabaseWith(documentsDatabase, "MARTIN");
        home->writePreferences("recherchemaj;non\n");
        QFile noted(home->preferences() + "/tavelorpro.base");
        ASSERT_TRUE(noted.open(QIODevice::WriteOnly));
        noted.write((documentsDatabase + "\n").toUtf8());
        noted.close();
        // The day without the share: the program works in the configuration folder.
        platform::Folders::overrideDocuments(std::nullopt);
        ui->answer(makeNew);
        ASSERT_TRUE(app->Event_Open()) << ui->messages.join('|').toStdString();
        ASSERT_EQ(ui->questions.size(), 1);
        ui->questions.clear();
        ASSERT_EQ(app->databaseFilePath(), configDatabase);
        ASSERT_TRUE(app->BaseAG->execute("insert into Patients (Nom) values ('DUPONT')"));
        ASSERT_TRUE(app->BaseAG->commit());
        const QString memory = app->lastDatabaseFilePath();
        ASSERT_EQ(fileContent(memory), (configDatabase + "\n").toUtf8());
        freshApp();
        // The share is back.
        platform::Folders::overrideDocuments(home->documents());
        const auto before = everythingIn(home->path());
        FileOpens opens;
        ASSERT_TRUE(opens.watch(home->documents()) && opens.watch(home->preferences()));

        ui->answer(answer);
        const bool started = app->Event_Open();
        // Either may be looked at, read only, for a copy of the program working on it.
        const QStringList opened = opens.written();

        ASSERT_EQ(ui->questions.size(), 1);
        const platform::Question& q = ui->questions.first();
        EXPECT_TRUE(q.message.contains("« " + configDatabase + " »")) << q.message.toStdString();
        EXPECT_TRUE(q.message.contains("« " + documentsDatabase + " »")) << q.message.toStdString();
        EXPECT_LT(q.message.indexOf(configDatabase), q.message.indexOf(documentsDatabase))
            << "the one used last named first";
        EXPECT_EQ(q.actionCaption, openLast);
        EXPECT_EQ(q.alternateCaption, openOther);
        EXPECT_EQ(q.cancelCaption, quit);
        EXPECT_EQ(q.defaultCaption, openLast);
        EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();

        const auto after = everythingIn(home->path());
        if (answer == quit) {
            EXPECT_FALSE(started);
            EXPECT_EQ(ui->quitRequests, 1);
            EXPECT_TRUE(platform::Window::openWindows().isEmpty());
            EXPECT_FALSE(opened.contains(documentsDatabase));
            EXPECT_FALSE(opened.contains(configDatabase));
            EXPECT_EQ(after, before) << "before:\n"
                                     << describe(before).toStdString() << "\nafter:\n"
                                     << describe(after).toStdString();
            continue;
        }
        ASSERT_TRUE(started);
        const bool last = answer == openLast;
        const QString chosen = last ? configDatabase : documentsDatabase;
        const QString other = last ? documentsDatabase : configDatabase;
        EXPECT_EQ(app->databaseFilePath(), chosen);
        EXPECT_EQ(app->BaseAG->scalar("select Nom from Patients").toString(), last ? "DUPONT" : "MARTIN");
        EXPECT_FALSE(opened.contains(other)) << opened.join(", ").toStdString();
        EXPECT_EQ(after.value(QDir(home->path()).relativeFilePath(other)),
                  before.value(QDir(home->path()).relativeFilePath(other)))
            << "the other file byte for byte";
        EXPECT_TRUE(lockedByAnotherProcess(chosen));
        EXPECT_FALSE(lockedByAnotherProcess(other));
        // Only now, the file open, the memory names the one chosen.
        EXPECT_EQ(fileContent(memory), (chosen + "\n").toUtf8());
        freshApp();
    }
}

// A copy of the program already working on either of the two (on another machine whose mount names
// the files otherwise): this start is a second copy, refused by that file's lock as always, and asks
// nothing of which to open.
TEST_F(MissingDatabase, TwoDatabasesOneHeldByACopyRefusesTheSecondCopyUnasked)
{
    for (const bool lastHeld : {true, false}) {
        SCOPED_TRACE(lastHeld ? "the one used last held" : "the one found held");
        freshStart();
        const QString documentsDatabase = home->databaseFile();
        const QString configDatabase = home->preferences() + "/TavelorProDB.rsd";
        makeDatabaseWith(documentsDatabase, "MARTIN");
        makeDatabaseWith(configDatabase, "DUPONT");
        home->writePreferences("recherchemaj;non\n");
        QFile noted(home->preferences() + "/tavelorpro.base");
        ASSERT_TRUE(noted.open(QIODevice::WriteOnly));
        noted.write((configDatabase + "\n").toUtf8());
        noted.close();
        const QString held = lastHeld ? configDatabase : documentsDatabase;
        OtherProgramLock copy(held, F_WRLCK, off_t(files::FileLock::offset), 1);
        ASSERT_TRUE(copy.held());
        const auto before = everythingIn(home->path());

        EXPECT_FALSE(app->Event_Open());
        EXPECT_TRUE(ui->questions.isEmpty()) << ui->questions.first().message.toStdString();
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_TRUE(ui->messages.first().contains("déjà ouvert par un autre exemplaire"))
            << ui->messages.first().toStdString();
        EXPECT_TRUE(ui->messages.first().contains(held)) << ui->messages.first().toStdString();
        EXPECT_EQ(everythingIn(home->path()), before);
        freshApp();
    }
}

// The same file reached by another name is one database: nothing to choose.
TEST_F(MissingDatabase, TheSameFileByAnotherNameIsNotTwoDatabases)
{
    ASSERT_TRUE(startApp());
    const QString memory = app->lastDatabaseFilePath();
    freshApp();
    const QString link = home->path() + "/link.rsd";
    ASSERT_TRUE(QFile::link(home->databaseFile(), link));
    QFile noted(memory);
    ASSERT_TRUE(noted.open(QIODevice::WriteOnly));
    noted.write((link + "\n").toUtf8());
    noted.close();

    ASSERT_TRUE(app->Event_Open()) << ui->messages.join('|').toStdString();
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_EQ(app->databaseFilePath(), home->databaseFile());
}

// The preferences there, or a memory that is there but tells nothing of use (empty, unreadable, or
// naming a folder), say that the program ran here before: a start that finds no database asks
// before making one, and does not call a folder the database.
TEST_F(MissingDatabase, AMemoryOfNoUseStillAsksBeforeAnEmptyDatabaseIsMade)
{
    struct Case {
        const char* name;
        std::function<void(const QString& memory, TestHome&)> make;
        QString said;
        bool namesPreferences;
    };
    const Case cases[] = {
        {"missing, the preferences there", [](const QString&, TestHome&) {},
         "), mais ne trouve ni sa base de données, ni le fichier où il note celle qu'il utilise, « ", true},
        {"empty",
         [](const QString& memory, TestHome&) {
             QFile f(memory);
             f.open(QIODevice::WriteOnly);
         },
         ", est vide.", false},
        {"unreadable (a link to itself)",
         [](const QString& memory, TestHome&) { QFile::link(memory, memory); }, ", ne peut pas être lu.",
         false},
        {"naming a folder",
         [](const QString& memory, TestHome& h) {
             QFile f(memory);
             f.open(QIODevice::WriteOnly);
             f.write((h.documents() + "\n").toUtf8());
         },
         ", nomme un dossier, et non une base de données : « ", false},
    };
    for (const QString& answer : {quit, makeNew}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", answered " + answer.toStdString());
            freshStart();
            firstLife();
            const QString memory = home->preferences() + "/tavelorpro.base";
            ASSERT_TRUE(QFile::remove(memory));
            ASSERT_TRUE(QFile::remove(used));
            c.make(memory, *home);
            const auto before = everythingIn(home->path());

            ui->answer(answer);
            const bool started = app->Event_Open();

            ASSERT_EQ(ui->questions.size(), 1);
            const platform::Question& q = ui->questions.first();
            EXPECT_TRUE(q.message.contains("« " + memory + " »")) << q.message.toStdString();
            EXPECT_TRUE(q.message.contains(c.said)) << q.message.toStdString();
            EXPECT_EQ(q.message.contains("ses préférences sont là : « " + home->preferencesFile() + " »"),
                      c.namesPreferences)
                << q.message.toStdString();
            EXPECT_FALSE(q.message.contains("La base de données utilisée jusqu'ici"));
            EXPECT_FALSE(q.message.contains("Celle qu'il a utilisée jusqu'ici est"));
            EXPECT_TRUE(q.explanation.contains("« " + used + " »")) << q.explanation.toStdString();
            EXPECT_EQ(q.actionCaption, makeNew);
            EXPECT_EQ(q.cancelCaption, quit);
            EXPECT_EQ(q.defaultCaption, quit);
            if (answer == quit) {
                EXPECT_FALSE(started);
                EXPECT_EQ(ui->quitRequests, 1);
                const auto after = everythingIn(home->path());
                EXPECT_EQ(after, before) << "before:\n"
                                         << describe(before).toStdString() << "\nafter:\n"
                                         << describe(after).toStdString();
            } else {
                ASSERT_TRUE(started) << ui->messages.join('|').toStdString();
                EXPECT_EQ(app->databaseFilePath(), used);
                EXPECT_EQ(app->BaseAG->scalar("select count(*) from Patients").toInt(), 0);
            }
            freshApp();
        }
    }
}

// A first start has nothing to lose: the preferences it makes before its question do not make it
// a start that ran here before, wherever its database goes.
TEST_F(MissingDatabase, AFirstStartMakesItsDatabaseUnasked)
{
    for (const bool withDocuments : {true, false}) {
        SCOPED_TRACE(withDocuments ? "Documents there" : "no Documents folder");
        freshHome(withDocuments);
        ui.reset();
        ui = std::make_unique<ScriptedUi>();
        freshApp();
        ui->answer("Non");
        ASSERT_TRUE(app->Event_Open()) << ui->messages.join('|').toStdString();
        ASSERT_EQ(ui->questions.size(), 1);
        EXPECT_TRUE(ui->questions.first().message.startsWith("Voulez-vous vérifier"));
        const QString made = withDocuments ? home->databaseFile() : home->preferences() + "/TavelorProDB.rsd";
        EXPECT_EQ(app->databaseFilePath(), made);
        EXPECT_EQ(fileContent(app->lastDatabaseFilePath()), (made + "\n").toUtf8());
        freshApp();
    }
}

// The memory is one of the program's own files: no export, print or preferences lands on it.
TEST_F(MissingDatabase, TheMemoryIsAFileTheProgramKeeps)
{
    ASSERT_TRUE(startApp());
    const QString memory = app->lastDatabaseFilePath();
    const QByteArray noted = fileContent(memory);
    ASSERT_FALSE(noted.isEmpty());
    const QString link = home->documents() + "/export.txt";
    ASSERT_TRUE(QFile::link(memory, link));
    for (const App::Target target : {App::Target::Chosen, App::Target::Preferences}) {
        const files::WriteOutcome outcome = app->writeFile(link, "x", target);
        EXPECT_TRUE(outcome.isRefused());
        EXPECT_TRUE(app->writeProblem(link, outcome, target, QString())
                        .contains("est le fichier où Tavelor Pro note sa base de données"));
    }
    EXPECT_EQ(fileContent(memory), noted);
}

}  // namespace

// A start that misses its database names the copies the program kept of one removed under it, whole or
// left unfinished by a crash, beside the database or with the preferences: one may be all that is left.
// It knows them from its own record, never by their names: the user's own files named like them are
// not named.
TEST_F(MissingDatabase, TheCopiesKeptOfADatabaseRemovedAreNamed)
{
    ASSERT_TRUE(startApp());
    const QString database = home->databaseFile();
    ASSERT_TRUE(app->BaseAG->execute("insert into Patients (Nom) values ('DUPONT')"));
    ASSERT_TRUE(app->BaseAG->commit());
    // Another file renamed over it: what the program holds is kept beside, and said at the close.
    const QString other = home->documents() + "/autre.rsd";
    ASSERT_TRUE(QFile::copy(database, other));
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(database).constData()), 0);
    app->BaseAG->watchRound();
    const QString whole = app->BaseAG->keptCopy().path;
    ASSERT_TRUE(whole.startsWith(home->documents() + "/TavelorProDB (conservé le ")) << whole.toStdString();
    app->Event_Close();
    ASSERT_EQ(ui->messages.size(), 1);
    ui->messages.clear();
    ASSERT_TRUE(QFile::remove(database));
    // A copy on a share, noted before its first byte, and a crash before it had its name.
    const QString unfinished =
        home->preferences() + "/TavelorProDB (copie inachevée du 2026-12-02 à 11 h 00).rsd";
    {
        QFile file(unfinished);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        files::RunRecordFile(app->runRecordFile().path(), {})
            .noteCopy(database, home->preferences() + "/TavelorProDB.rsd", unfinished, file.handle());
    }
    // The user's own files, named like copies the program keeps.
    const QString lookAlike = home->documents() + "/TavelorProDB (conservé le 2026-12-01 à 10 h 30).rsd";
    const QString unfinishedLookAlike =
        home->preferences() + "/TavelorProDB (copie inachevée du 2026-12-01 à 10 h 30).rsd";
    for (const QString& path : {lookAlike, unfinishedLookAlike}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    freshApp();
    ui->answer("Quitter");
    EXPECT_FALSE(app->Event_Open());
    // The unfinished copy was never said: named first, on its own.
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().contains("peut être incomplète : « " + unfinished + " »"))
        << ui->messages.first().toStdString();
    ASSERT_EQ(ui->questions.size(), 1);
    const QString explanation = ui->questions.first().explanation;
    EXPECT_TRUE(explanation.contains("a conservé une copie") && explanation.contains("« " + whole + " »") &&
                explanation.contains("« " + home->documents() + " » sous le nom « TavelorProDB.rsd »"))
        << explanation.toStdString();
    EXPECT_TRUE(explanation.contains("peut être incomplète : « " + unfinished + " »"))
        << explanation.toStdString();
    for (const QString& path : {lookAlike, unfinishedLookAlike}) {
        for (const QString& said : ui->messages + QStringList{explanation})
            EXPECT_FALSE(said.contains(path)) << "named: " << said.toStdString();
    }
    EXPECT_FALSE(QFile::exists(database)) << "made";
}
