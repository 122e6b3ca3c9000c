#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "app/App.h"
#include "app/DatabaseSchema.h"
#include "files/CrashJournal.h"
#include "files/Database.h"
#include "files/FailedWrite.h"
#include "files/FileReplacement.h"
#include "files/FileSystem.h"
#include "files/RealPath.h"
#include "files/SqliteLocks.h"
#include "files/TextFile.h"
#include "patients/RechercheW.h"
#include "platform/Folders.h"
#include "platform/Window.h"
#include "support/AppFixture.h"
#include "support/AsTheUser.h"
#include "support/DatabaseInLog.h"
#include "support/HotJournal.h"
#include "support/LockProbe.h"
#include "support/OtherProgramLock.h"
#include "support/RefusedExclusiveLock.h"
#include "support/SqliteCloses.h"
#include "support/UnwritableFolder.h"

namespace {

QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList tablesOf(const QString& path)
{
    files::Database db;
    QStringList names;
    if (!db.connect(path)) return {"<cannot connect>"};
    db.select("select name from sqlite_master where type = 'table' order by name", {},
              [&](const files::Row& r) { names << r.text(0); });
    return names;
}

// Starts as main does: the patient-file window opens only after a good Open event.
bool startLikeMain(App& app)
{
    if (!app.Event_Open()) return false;
    RechercheW::Instance();
    return true;
}

// While it lives, no database journal can be made, as in a folder the user may not write
// to; the tests run as root, where folder permissions stop nothing.
class NoJournal {
public:
    NoJournal()
    {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "nojournal";
        vfs_.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
            if (flags & SQLITE_OPEN_MAIN_JOURNAL) return SQLITE_READONLY;
            return real_->xOpen(real_, name, file, flags, outFlags);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~NoJournal()
    {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    NoJournal(const NoJournal&) = delete;
    NoJournal& operator=(const NoJournal&) = delete;

private:
    static inline sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

// A folder in which nothing can be made, removed or renamed, even by root, while it lives.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY))
    {
        int flags = 0;
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
        flags |= FS_IMMUTABLE_FL;
        ok_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~ImmutableFolder()
    {
        int flags = 0;
        if (ok_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

using Startup = AppFixture;

}  // namespace

TEST_F(Startup, FirstStartAsksOnceThenWritesTheAnswerAndCreatesTheDatabase)
{
    for (const QString answer : {"Oui", "Non"}) {
        SCOPED_TRACE(answer.toStdString());
        freshHome();
        freshApp();
        ui->answer(answer);
        ASSERT_TRUE(startLikeMain(*app));

        ASSERT_EQ(ui->questions.size(), 1);
        const platform::Question& q = ui->questions.first();
        EXPECT_EQ(q.icon, platform::Icon::Caution);
        EXPECT_EQ(q.message,
                  "Voulez-vous vérifier si une nouvelle version de Tavelor Pro est disponible à chaque "
                  "lancement ?");
        EXPECT_EQ(q.explanation, "NB : Allez dans le menu Préférences si vous changez d'avis.");
        EXPECT_EQ(q.actionCaption, "Oui");
        EXPECT_EQ(q.alternateCaption, "Non");
        EXPECT_EQ(q.defaultCaption, "Oui");
        EXPECT_TRUE(q.cancelCaption.isEmpty());

        const QString value = answer == "Oui" ? "oui" : "non";
        EXPECT_EQ(app->majauto, value);
        EXPECT_EQ(fileContent(home->preferencesFile()), ("recherchemaj;" + value + "\n").toUtf8());
        EXPECT_EQ(app->updateChecksStarted(), answer == "Oui" ? 1 : 0);
        EXPECT_EQ(tablesOf(home->databaseFile()), (QStringList{"Grilles", "Patients"}));
        EXPECT_FALSE(app->BaseAG->inTransaction()) << "the tables are committed";

        auto* window = platform::Window::findOpen<RechercheW>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Recherche et création de grilles AGGIR");
        EXPECT_EQ(app->IDPatientEnCours, 0);
        EXPECT_FALSE(app->stopcontrol);

        // The next start reads the line and asks nothing.
        closeAllWindows();
        app->Event_Close();
        ui->questions.clear();
        app = std::make_unique<App>();
        ASSERT_TRUE(startLikeMain(*app));
        EXPECT_TRUE(ui->questions.isEmpty());
        EXPECT_EQ(app->majauto, value);
        closeAllWindows();
        app->Event_Close();
    }
}

TEST_F(Startup, OnlyTheFirstLineOfThePreferencesDecides)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"recherchemaj;oui\n", "oui"},
        {"recherchemaj;non\n", "non"},
        {"recherchemaj;oui", "oui"},
        {"recherchemaj;oui\r\n", "oui"},
        {"recherchemaj;oui\rrecherchemaj;non\r", "oui"},
        {"recherchemaj;non\nrecherchemaj;oui\n", "non"},
        {"recherchemaj;\n", "non"},
        {"recherchemaj\n", "non"},
        {"recherchemaj;oui;x\n", "oui"},
        {"recherchemaj;OUI\n", "non"},
        {"recherchemaj ;non\n", "oui"},
        {"", "oui"},
        {"autre;non\n", "oui"},
        // Only the start of a huge one-line file is read; the setting is the same.
        {"recherchemaj;oui;" + QByteArray(8 << 20, 'x'), "oui"},
        {"recherchemaj;oui" + QByteArray(8 << 20, 'x'), "non"},
        {QByteArray(8 << 20, 'x') + "\nrecherchemaj;non\n", "oui"},
    };
    for (const auto& [content, expected] : cases) {
        SCOPED_TRACE(content.left(40).toStdString());
        freshHome();
        freshApp();
        ASSERT_TRUE(startApp(content));
        EXPECT_EQ(app->majauto, expected);
        EXPECT_EQ(app->updateChecksStarted(), expected == "oui" ? 1 : 0);
        EXPECT_EQ(fileContent(home->preferencesFile()), content) << "reading writes nothing";
        EXPECT_TRUE(ui->questions.isEmpty());
        app->Event_Close();
    }
}

TEST_F(Startup, EachFatalConditionShowsItsMessageAndOpensNoWindow)
{
    struct Case {
        const char* name;
        std::function<void(TestHome&)> arrange;
        QString message;
        bool databaseUntouched;  // not one byte written to it
        QString agreed;          // the question answered before: making an empty database
    };
    const QString makeNew = "Créer une base vide";
    const QString createMessage =
        "Tavelor Pro ne peut pas fonctionner sur ce disque car le fichier de préférence ne peut être créé.";
    const Case cases[] = {
        {"no preferences folder",
         [](TestHome&) { platform::Folders::overridePreferences(std::optional<QString>()); },
         "Il n'y a pas de dossier de préférences sur cette machine",
         true,
         {}},
        {"locked preferences file",
         [](TestHome& h) {
             h.writePreferences("recherchemaj;non\n");
             files::TextFile::hooks().isLocked = [](const QString&) { return true; };
         },
         "Tavelor Pro ne peut fonctionner sur un disque protégé en écriture",
         true,
         {}},
        {"preferences file cannot be created",
         [](TestHome&) { files::TextFile::hooks().failCreate = [](const QString&) { return true; }; },
         createMessage,
         true,
         {}},
        {"neither folder for the database",
         [](TestHome& h) {
             h.writePreferences("recherchemaj;non\n");
             platform::Folders::overrideDocuments(std::nullopt);
             auto calls = std::make_shared<int>(0);
             const QString prefs = h.preferences();
             platform::Folders::overridePreferences([calls, prefs]() -> std::optional<QString> {
                 return ++*calls == 1 ? std::optional<QString>(prefs) : std::nullopt;
             });
         },
         "Il n'y a pas de dossier Document ni Préférence sur cette machine",
         true,
         {}},
        {"database file cannot be created",
         [](TestHome& h) {
             h.writePreferences("recherchemaj;non\n");
             files::Database::globalFailureHook() = [](const QString& op) { return op == "CREATE" ? 14 : 0; };
         },
         "Database Error\n\nUne petite erreur s'est produite lors de la création de la base de données.",
         true, makeNew},
        {"Patients cannot be created",
         [](TestHome& h) {
             h.writePreferences("recherchemaj;non\n");
             files::Database::globalFailureHook() = [](const QString& sql) {
                 return sql.startsWith("create table if not exists Patients") ? 13 : 0;
             };
         },
         "Une erreur est survenue, Création table patients : la base de données ou le disque est "
         "plein\rVeuillez envoyer le "
         "message d'erreur ci-dessus à support@tavelorpro.example",
         true, makeNew},
        {"Grilles cannot be created",
         [](TestHome& h) {
             h.writePreferences("recherchemaj;non\n");
             files::Database::globalFailureHook() = [](const QString& sql) {
                 return sql.startsWith("create table if not exists Grilles") ? 13 : 0;
             };
         },
         "Une erreur est survenue, Création table grilles : la base de données ou le disque est "
         "plein\rVeuillez envoyer le "
         "message d'erreur ci-dessus à support@tavelorpro.example",
         true, makeNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        c.arrange(*home);
        if (!c.agreed.isEmpty()) ui->answer(c.agreed);
        EXPECT_FALSE(startLikeMain(*app));
        EXPECT_EQ(ui->messages, QStringList{c.message});
        EXPECT_EQ(ui->quitRequests, 1);
        EXPECT_TRUE(platform::Window::openWindows().isEmpty());
        QStringList asked;
        for (const platform::Question& q : ui->questions) asked << q.actionCaption;
        EXPECT_EQ(asked, c.agreed.isEmpty() ? QStringList() : QStringList{c.agreed});
        if (c.databaseUntouched) {
            // A file that it made and could not fill is left empty, for the next start to fill.
            EXPECT_EQ(fileContent(home->databaseFile()), QByteArray()) << "nothing written to the database";
        }
        if (app->BaseAG) {
            EXPECT_FALSE(app->BaseAG->isOpen()) << "the database is closed before the end";
        }
        files::Database::globalFailureHook() = nullptr;
        platform::Folders::clearOverrides();
    }
}

TEST_F(Startup, TheDatabaseLivesInDocumentsElseInPreferences)
{
    // A file in Preferences is ignored while Documents exists.
    ASSERT_TRUE(startApp());
    EXPECT_EQ(app->databaseFilePath(), home->databaseFile());
    EXPECT_TRUE(QFile::exists(home->databaseFile()));
    app->Event_Close();

    freshHome(false);
    freshApp();
    ASSERT_TRUE(startApp());
    EXPECT_EQ(app->databaseFilePath(), home->preferences() + "/TavelorProDB.rsd");
    EXPECT_EQ(tablesOf(app->databaseFilePath()), (QStringList{"Grilles", "Patients"}));
}

TEST_F(Startup, PatientsKeptInPreferencesAreFoundOnceADocumentsFolderExists)
{
    // A first life without a Documents folder: the database goes to Preferences.
    freshHome(false);
    freshApp();
    ASSERT_TRUE(startApp());
    const QString kept = home->preferences() + "/TavelorProDB.rsd";
    ASSERT_EQ(app->databaseFilePath(), kept);
    ASSERT_TRUE(app->BaseAG->execute("insert into Patients (Nom) values ('DUPONT')"));
    ASSERT_TRUE(app->BaseAG->commit());
    freshApp();

    // The desktop makes Documents: the patients are still there, and nothing is made beside.
    const QString documents = home->path() + "/Documents";
    ASSERT_TRUE(QDir().mkpath(documents));
    platform::Folders::overrideDocuments(documents);
    ASSERT_TRUE(startApp());
    EXPECT_EQ(app->databaseFilePath(), kept);
    EXPECT_EQ(app->BaseAG->scalar("select Nom from Patients").toString(), "DUPONT");
    EXPECT_FALSE(QFile::exists(documents + "/TavelorProDB.rsd"));
    freshApp();

    // A database in Documents is found first; the one used last still stands, so the user says which.
    {
        files::Database made;
        ASSERT_TRUE(made.create(documents + "/TavelorProDB.rsd"));
    }
    ui->answer("Ouvrir l'autre");
    ASSERT_TRUE(startApp());
    ASSERT_EQ(ui->questions.size(), 1);
    EXPECT_EQ(app->databaseFilePath(), documents + "/TavelorProDB.rsd");
    EXPECT_EQ(app->BaseAG->scalar("select count(*) from Patients").toInt(), 0);
}

// A file of the database's name where the program looks is the user's database whatever its
// state: used or refused with its reason, never passed over for a new one beside, and never opened
// by SQLite, even to look, before it is locked.
TEST_F(Startup, AnExistingDatabaseIsNeverPassedOverForANewOne)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        QString problem;  // none: the program starts on it
    };
    const Case cases[] = {
        {"not a database",
         [](const QString& path) {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(2048, 'x'));
         },
         "Le fichier ne peut pas être lu : le fichier n'est pas une base de données"},
        // Neither is waited on, nor taken for a missing file.
        {"a pipe", [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
         "Le fichier ne peut pas être lu : ce n'est pas un fichier ordinaire"},
        {"a folder", [](const QString& path) { QDir().mkpath(path); },
         "Le fichier ne peut pas être lu : ce n'est pas un fichier ordinaire"},
        {"only one of the tables",
         [](const QString& path) {
             files::Database db;
             db.create(path);
             db.execute(databaseschema::createPatients);
             db.commit();
         },
         "La table Grilles est absente."},
        {"an empty database", [](const QString& path) { files::Database().create(path); }, QString()},
        {"an empty file", [](const QString& path) { QFile(path).open(QIODevice::WriteOnly); }, QString()},
    };
    for (const bool inPreferences : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inPreferences ? " in Preferences" : " in Documents"));
            freshStart();
            home->writePreferences("recherchemaj;non\n");
            const QString file =
                inPreferences ? home->preferences() + "/TavelorProDB.rsd" : home->databaseFile();
            c.make(file);
            QStringList openedUnlocked;
            files::Database::globalFailureHook() = [&](const QString& operation) {
                if ((operation == "CONNECT" || operation == "CREATE") && !lockedByAnotherProcess(file))
                    openedUnlocked << operation;
                return 0;
            };
            const bool started = startLikeMain(*app);
            files::Database::globalFailureHook() = nullptr;
            EXPECT_TRUE(openedUnlocked.isEmpty()) << openedUnlocked.join(", ").toStdString();
            EXPECT_EQ(app->databaseFilePath(), file);
            if (inPreferences) {
                EXPECT_FALSE(files::mayExist(home->databaseFile())) << "a new one made beside";
            }
            if (c.problem.isEmpty()) {
                EXPECT_TRUE(started);
                EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
                app->Event_Close();
                EXPECT_EQ(tablesOf(file), (QStringList{"Grilles", "Patients"}));
            } else {
                EXPECT_FALSE(started);
                EXPECT_EQ(ui->messages, QStringList{"Tavelor Pro ne peut pas utiliser la base de données " +
                                                    file + "\n\n" + c.problem});
                EXPECT_EQ(ui->quitRequests, 1);
                EXPECT_TRUE(platform::Window::openWindows().isEmpty());
                EXPECT_FALSE(app->BaseAG->isOpen());
            }
        }
    }
}

// A database kept in a write-ahead log keeps two files beside it, which another program's backup may
// remove under the program: once held, it goes back to the rollback journal, with every row the log
// held.
TEST_F(Startup, ADatabaseInAWriteAheadLogIsPutBackInTheRollbackJournal)
{
    const QString file = home->databaseFile();
    const QString made = home->path() + "/made.rsd";
    // Left by a program that wrote its last patient into the log and never put it in the file.
    ASSERT_TRUE(putDatabaseLeftInLog(made, file));

    ASSERT_TRUE(startApp()) << ui->messages.join('|').toStdString();
    EXPECT_EQ(app->BaseAG->scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(app->BaseAG->scalar("select Nom from Patients").toString(), "DUPONT");
    app->Event_Close();
    // The file's header says which journal it keeps: 1 for the rollback journal, 2 for the log.
    EXPECT_EQ(fileContent(file).mid(18, 2), QByteArray("\x01\x01", 2));
    EXPECT_FALSE(QFile::exists(file + "-wal"));
    EXPECT_FALSE(QFile::exists(file + "-shm"));
}

// Another program working on the file in its log keeps it there: the program says so and ends.
TEST_F(Startup, ADatabaseThatCannotLeaveItsWriteAheadLogIsRefusedWithWhy)
{
    const QString file = home->databaseFile();
    OtherSqliteProgram other(file, "PRAGMA journal_mode = WAL; " + databaseschema::createPatients.toUtf8() +
                                       "; " + databaseschema::createGrilles.toUtf8());
    ASSERT_TRUE(other.ok());
    EXPECT_FALSE(startApp());
    EXPECT_EQ(fileContent(file).mid(18, 2), QByteArray("\x02\x02", 2)) << "still in its log";
    other.end();
    EXPECT_EQ(ui->messages,
              QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + file +
                          "\n\nLe fichier tient un journal à écriture anticipée (WAL) que Tavelor "
                          "Pro n'a pas pu remplacer par son journal habituel : un autre programme "
                          "tient le fichier de la base de données, et ne l'a pas libéré pendant "
                          "l'attente"});
    EXPECT_EQ(ui->quitRequests, 1);
    EXPECT_TRUE(platform::Window::openWindows().isEmpty());
}

// A log that cannot be removed would stay beside the file once the mode says "delete": SQLite would
// open it again at once and every save would go into it. The file is refused, its cause named, and
// left as it stands, byte for byte: leaving the log would first empty it into the file and write
// the new header into the log kept. Its patients are in the log. Each cause as the system gives it:
// a folder the user may not write (as an ordinary user: root may write anything), a folder made
// immutable (by root only: the last case), and an answer forced where neither can be had.
TEST_F(Startup, ADatabaseWhoseLogCannotBeRemovedIsRefusedWithItsCauseAndLeftAsItWas)
{
    enum Cause { Forced, ImmutableDocuments, NotTheUsersFolder };
    for (Cause cause : {Forced, NotTheUsersFolder, ImmutableDocuments}) {
        SCOPED_TRACE(cause);
        freshStart();
        home->writePreferences("recherchemaj;non\n");
        const QString file = home->databaseFile();
        const QString made = home->path() + "/made.rsd";
        ASSERT_TRUE(putDatabaseLeftInLog(made, file, true));
        ASSERT_EQ(fileContent(file).mid(18, 2), QByteArray("\x02\x02", 2));
        const QByteArray database = fileContent(file);
        const QByteArray log = fileContent(file + "-wal");
        bool opened = false;
        switch (cause) {
            case NotTheUsersFolder: {
                // The user's home and files; the Documents folder may not be written.
                ASSERT_TRUE(QFile::setPermissions(home->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                                    QFile::ExeOwner | QFile::ReadOther |
                                                                    QFile::ExeOther));
                for (const QString& path :
                     {home->preferences(), home->preferencesFile(), file, file + "-wal", file + "-shm"})
                    ASSERT_TRUE(AsTheUser::give(path)) << path.toStdString();
                const UnwritableFolder documents(home->documents());
                ASSERT_TRUE(documents.ok());
                AsTheUser user;
                ASSERT_TRUE(user.ok());
                opened = startLikeMain(*app);
                if (opened) app->Event_Close();
                break;
            }
            case ImmutableDocuments: {
                const ImmutableFolder folder(home->documents());
                if (!folder.ok()) GTEST_SKIP() << "no folder can be made immutable here";
                opened = startLikeMain(*app);
                if (opened) app->Event_Close();
                break;
            }
            case Forced: {
                QStringList asked;
                files::Database::logRemovalHook() = [&](const QString& path) {
                    asked << path;
                    return EBUSY;
                };
                opened = startLikeMain(*app);
                if (opened) app->Event_Close();
                files::Database::logRemovalHook() = nullptr;
                EXPECT_EQ(asked, QStringList{file + "-wal"});
                break;
            }
        }
        EXPECT_FALSE(opened);
        const QString why =
            cause == Forced ? files::systemCause(EBUSY) : QString::fromUtf8("l'accès est refusé");
        EXPECT_EQ(ui->messages,
                  QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + file +
                              "\n\nLe fichier tient un journal à écriture anticipée (WAL) que Tavelor Pro "
                              "n'a pas pu remplacer par son journal habituel : le journal « " +
                              file + "-wal » ne peut pas être supprimé : " + why});
        EXPECT_EQ(ui->quitRequests, 1);
        EXPECT_TRUE(platform::Window::openWindows().isEmpty());
        EXPECT_TRUE(fileContent(file) == database) << "byte for byte";
        EXPECT_TRUE(fileContent(file + "-wal") == log) << "byte for byte";
        // Every patient is still there, in the file and its log.
        files::Database db;
        ASSERT_TRUE(db.connect(file));
        EXPECT_EQ(db.scalar("select Nom from Patients").toString(), "DUPONT");
    }
}

// Another program holds the user's database in Preferences in an exclusive transaction: the start
// waits for it as for any file, then says so, and makes no new one in Documents.
TEST_F(Startup, ABusyDatabaseIsWaitedForThenRefusedNotPassedOver)
{
    home->writePreferences("recherchemaj;non\n");
    const QString file = home->preferences() + "/TavelorProDB.rsd";
    {
        files::Database made;
        ASSERT_TRUE(made.create(file));
        ASSERT_TRUE(made.execute(databaseschema::createPatients) &&
                    made.execute(databaseschema::createGrilles));
        ASSERT_TRUE(made.commit());
    }
    // The locks SQLite takes for an exclusive transaction, in a process of their own.
    OtherProgramLock other(file, F_WRLCK, files::sqlitelocks::pendingByte, files::sqlitelocks::length);
    ASSERT_TRUE(other.held());
    const auto begin = std::chrono::steady_clock::now();
    const bool opened = startLikeMain(*app);
    const auto waited = std::chrono::steady_clock::now() - begin;
    other.release();
    EXPECT_FALSE(opened);
    EXPECT_GE(waited, std::chrono::milliseconds(files::Database::busyTimeoutMs * 9 / 10));
    EXPECT_EQ(ui->messages,
              QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + file +
                          "\n\nLe fichier ne peut pas être lu : un autre programme tient le fichier de "
                          "la base de données, et ne l'a pas libéré pendant l'attente"});
    EXPECT_EQ(ui->quitRequests, 1);
    EXPECT_FALSE(files::mayExist(home->databaseFile())) << "a new one made in Documents";
}

// A share that refuses SQLite's exclusive lock though nobody holds one (SMB turns no shared lock
// into an exclusive one): the start that makes the database says so with the file, and asks nobody
// to write to support.
TEST_F(Startup, ALockTheShareRefusesToEveryoneIsSaidAsSuch)
{
    home->writePreferences("recherchemaj;non\n");
    const RefusedExclusiveLock share;
    ASSERT_TRUE(share.ok());
    ui->answer("Créer une base vide");
    EXPECT_FALSE(startLikeMain(*app));
    EXPECT_EQ(
        ui->messages,
        QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + home->databaseFile() +
                    "\n\nLe fichier ne peut pas être écrit : le disque ou le partage réseau qui tient le "
                    "fichier refuse de le verrouiller pour y écrire, alors qu'aucun autre programme ne le "
                    "tient"});
    EXPECT_EQ(ui->quitRequests, 1);
    EXPECT_TRUE(platform::Window::openWindows().isEmpty());
}

// What the system answers the program's own lock is said for what it is: locks it cannot give, or
// a refusal with nobody in the way, are no second copy and no unreadable file; nobody is said to be
// out of the way where the system does not know it (an SMB client may answer from its cache), and a
// share's server that does not answer is said as such.
TEST_F(Startup, ALockTheSystemCannotGiveIsSaidAsSuch)
{
    constexpr std::uint32_t local = 0xEF53u;
    constexpr std::uint32_t smb = 0xFE534D42u;
    const QString untold =
        "Le disque ou le partage réseau qui tient le fichier refuse de le verrouiller, sans dire qui le "
        "tient : un autre exemplaire de Tavelor Pro l'a peut-être ouvert, sur cette machine ou sur une "
        "autre qui partage ce dossier. Fermez tout autre exemplaire de Tavelor Pro, puis relancez Tavelor "
        "Pro.";
    const struct {
        const char* what;
        int error;
        std::uint32_t system;
        QString problem;
    } answers[] = {
        {"no lock to give", ENOLCK, local,
         "Le fichier ne peut pas être verrouillé : le service des verrous du partage réseau qui le "
         "tient ne répond pas (" +
             files::systemCause(ENOLCK) +
             "). Vérifiez que le partage est joignable, puis relancez Tavelor Pro."},
        {"refused, the disk showing no holder", EACCES, local,
         "Le disque ou le partage réseau qui tient le fichier refuse de le verrouiller, alors "
         "qu'aucun autre programme ne le tient : Tavelor Pro ne peut pas y tenir ses patients à "
         "l'abri des autres exemplaires."},
        {"refused, the SMB client showing no holder", EAGAIN, smb, untold},
        {"the SMB server does not answer", EHOSTDOWN, smb,
         "Le serveur du partage réseau qui tient le fichier ne répond pas (" + files::systemCause(EHOSTDOWN) +
             "). Vérifiez que le partage est joignable (le réseau, le serveur), puis relancez Tavelor Pro."},
        {"an input-output error on a share", EIO, smb,
         "Le serveur du partage réseau qui tient le fichier ne répond pas (une erreur d'entrée-sortie). "
         "Vérifiez que le partage est joignable (le réseau, le serveur), puis relancez Tavelor Pro."},
        {"an input-output error on a local disk", EIO, local,
         "Le fichier ne peut pas être lu : " + files::systemCause(EIO)},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        freshStart();
        home->writePreferences("recherchemaj;non\n");
        ui->answer("Créer une base vide");
        files::FileLock::failureHook() = [&](const char* call) {
            return std::string(call) == "lock" ? a.error : 0;
        };
        files::fileSystemHook() = [&](std::uint32_t& type) {
            type = a.system;
            return 0;
        };
        const bool started = startLikeMain(*app);
        files::FileLock::failureHook() = nullptr;
        files::fileSystemHook() = nullptr;
        EXPECT_FALSE(started);
        EXPECT_EQ(ui->messages, QStringList{"Tavelor Pro ne peut pas utiliser la base de données " +
                                            home->databaseFile() + "\n\n" + a.problem});
        EXPECT_EQ(ui->quitRequests, 1);
    }
}

// A folder of the program's whose share's server does not answer (Samba stopped or reconnecting, the
// network cut) is said as such, with where it is and what to do, never as a folder that is not there:
// told by the system's answer, and by the file system statfs tells where that answer is a disk's too.
TEST_F(Startup, AFolderWhoseServerDoesNotAnswerIsSaidSoNeverMissing)
{
    constexpr std::uint32_t local = 0xEF53u;
    constexpr std::uint32_t nfs = 0x6969u;
    auto silent = [](const QString& what, const QString& folder, const QString& cause) {
        return what + " « " + folder + " » est sur un partage réseau dont le serveur ne répond pas (" +
               cause +
               "). Vérifiez que le partage est joignable (le réseau, le serveur), puis relancez Tavelor Pro.";
    };
    const QString noFolder = "Il n'y a pas de dossier de préférences sur cette machine";
    const struct {
        const char* what;
        bool preferences;  // else Documents
        int error;
        std::uint32_t system;
        bool said;  // as a server that does not answer
    } cases[] = {
        {"the preferences folder's server down", true, EHOSTDOWN, local, true},
        {"the preferences folder's connection refused", true, ECONNREFUSED, local, true},
        {"an input-output error on an NFS share", true, EIO, nfs, true},
        {"a time out on an NFS share", true, ETIMEDOUT, nfs, true},
        {"an input-output error on a local disk", true, EIO, local, false},
        {"the Documents folder's server down", false, EHOSTDOWN, local, true},
        {"the Documents folder's client reconnecting", false, EAGAIN, nfs, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        home->leaveEarlierStart("recherchemaj;non\n");
        const QString folder = c.preferences ? home->preferences() : home->documents();
        platform::Folders::lookHook() = [&](const QString& looked) { return looked == folder ? c.error : 0; };
        files::fileSystemHook() = [&](std::uint32_t& type) {
            type = c.system;
            return 0;
        };
        const bool started = startLikeMain(*app);
        platform::Folders::lookHook() = nullptr;
        files::fileSystemHook() = nullptr;
        EXPECT_FALSE(started);
        const QString what = c.preferences ? "Le dossier des préférences" : "Le dossier Documents";
        EXPECT_EQ(ui->messages,
                  QStringList{c.said ? silent(what, folder, files::systemCause(c.error)) : noFolder});
        EXPECT_EQ(ui->quitRequests, 1);
        EXPECT_TRUE(ui->questions.isEmpty()) << "asked before an empty database";
        EXPECT_TRUE(platform::Window::openWindows().isEmpty());
    }
}

// A file its user may not read (as an ordinary user: root reads everything) is the user's
// database all the same, in either folder.
TEST_F(Startup, AnUnreadableDatabaseIsRefusedWithItsReason)
{
    for (const bool inPreferences : {false, true}) {
        SCOPED_TRACE(inPreferences ? "in Preferences" : "in Documents");
        freshStart();
        home->writePreferences("recherchemaj;non\n");
        const QString file = inPreferences ? home->preferences() + "/TavelorProDB.rsd" : home->databaseFile();
        {
            files::Database made;
            ASSERT_TRUE(made.create(file));
            ASSERT_TRUE(made.execute(databaseschema::createPatients) &&
                        made.execute(databaseschema::createGrilles));
            ASSERT_TRUE(made.commit());
        }
        // The user's own home, where a new database could be made.
        ASSERT_TRUE(QFile::setPermissions(home->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner | QFile::ReadOther |
                                                            QFile::ExeOther));
        for (const QString& path : {home->preferences(), home->documents(), home->preferencesFile(), file})
            ASSERT_TRUE(AsTheUser::give(path)) << path.toStdString();
        ASSERT_TRUE(QFile::setPermissions(file, QFile::WriteOwner));
        const QByteArray before = fileContent(file);
        bool opened = false;
        {
            AsTheUser user;
            ASSERT_TRUE(user.ok());
            opened = startLikeMain(*app);
        }
        EXPECT_FALSE(opened);
        EXPECT_EQ(ui->messages,
                  QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + file +
                              "\n\nLe fichier ne peut pas être lu : " + files::systemCause(EACCES)});
        EXPECT_EQ(ui->quitRequests, 1);
        EXPECT_TRUE(platform::Window::openWindows().isEmpty());
        if (inPreferences) {
            EXPECT_FALSE(files::mayExist(home->databaseFile())) << "a new one made beside";
        }
        EXPECT_EQ(fileContent(file), before);
    }
}

TEST_F(Startup, AnEmptyFileGetsItsTablesAndExtraColumnsAreAllowed)
{
    {
        QFile empty(home->databaseFile());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(startApp());
    EXPECT_EQ(tablesOf(home->databaseFile()), (QStringList{"Grilles", "Patients"}));
    app->Event_Close();

    // Another tool's tables beside ours, extra columns and names in another case are fine.
    QFile::remove(home->databaseFile());
    {
        files::Database other;
        ASSERT_TRUE(other.create(home->databaseFile()));
        ASSERT_TRUE(
            other.execute("create table patients (idpat integer primary key, NOM, Prenom, Adresse, "
                          "Dossier, DateNaissance, Age, Telephone)"));
        ASSERT_TRUE(
            other.execute("create table Grilles (IDGrille integer primary key, IDPatient, Evaluateur, "
                          "DateEvaluation, GIR, GIRLettre, nefaitpas, spontanement, totalement, "
                          "correctement, habituellement, aucunpb, Note)"));
        ASSERT_TRUE(other.execute("create table Other (x)"));
        ASSERT_TRUE(other.commit());
    }
    app = std::make_unique<App>();
    ASSERT_TRUE(startApp());
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_FALSE(app->BaseAG->inTransaction());
}

TEST_F(Startup, ADatabaseTheProgramCannotUseIsRefusedWithItsFileAndProblem)
{
    const QString patients =
        "create table Patients (IDPat integer NOT NULL PRIMARY KEY, Nom text, Prenom text, Adresse text, "
        "Dossier text, DateNaissance date, Age integer)";
    const QString grilles =
        "create table Grilles (IDGrille integer NOT NULL PRIMARY KEY, IDPatient integer, Evaluateur text, "
        "DateEvaluation date, GIR integer, GIRLettre text, nefaitpas text, spontanement text, "
        "totalement text, correctement text, habituellement text, aucunpb text)";
    struct Case {
        const char* name;
        QStringList statements;
        bool readOnly;
        QString problem;
    };
    const Case cases[] = {
        {"read only",
         {patients, grilles},
         true,
         "Le fichier est en lecture seule : aucune grille ne pourrait y être enregistrée."},
        {"empty and read only",
         {},
         true,
         "Le fichier est en lecture seule : aucune grille ne pourrait y être enregistrée."},
        {"another tool's tables", {"create table Other (x)"}, false, "La table Patients est absente."},
        {"no Grilles", {patients}, false, "La table Grilles est absente."},
        {"no Patients", {grilles}, false, "La table Patients est absente."},
        {"a column missing",
         {patients, QString(grilles).replace("GIRLettre text, ", "")},
         false,
         "Il manque la colonne GIRLettre à la table Grilles."},
        {"columns missing",
         {"create table Patients (IDPat integer primary key, Nom, Prenom)", grilles},
         false,
         "Il manque les colonnes Adresse, Dossier, DateNaissance, Age à la table Patients."},
        // Keys that are not the row id would leave a new row without a number.
        {"IDPat not the row id",
         {QString(patients).replace("IDPat integer NOT NULL PRIMARY KEY", "IDPat int PRIMARY KEY"), grilles},
         false,
         "La colonne IDPat de la table Patients n'est pas déclarée « integer primary key » : une nouvelle "
         "ligne n'y recevrait pas de numéro."},
        // Declared as the row id is, and yet not the row id for SQLite.
        {"IDPat integer primary key desc",
         {QString(patients).replace("IDPat integer NOT NULL PRIMARY KEY", "IDPat integer PRIMARY KEY DESC"),
          grilles},
         false,
         "La colonne IDPat de la table Patients n'est pas déclarée « integer primary key » : une nouvelle "
         "ligne n'y recevrait pas de numéro."},
        {"IDGrille not a key",
         {patients, QString(grilles).replace("IDGrille integer NOT NULL PRIMARY KEY", "IDGrille integer")},
         false,
         "La colonne IDGrille de la table Grilles n'est pas déclarée « integer primary key » : une nouvelle "
         "ligne n'y recevrait pas de numéro."},
        // Types under which SQLite would change what the program writes.
        {"a text column declared integer",
         {QString(patients).replace("Nom text", "Nom integer"), grilles},
         false,
         "La colonne Nom de la table Patients est déclarée « INTEGER » : un texte fait de chiffres y serait "
         "changé en nombre (« 00789 » deviendrait 789)."},
        {"a number column declared text",
         {patients, QString(grilles).replace("GIR integer", "GIR varchar(1)")},
         false,
         "La colonne GIR de la table Grilles est déclarée « varchar(1) » : ses nombres n'y seraient pas "
         "gardés comme des nombres entiers."},
        {"a key of two columns",
         {QString(patients)
              .replace("IDPat integer NOT NULL PRIMARY KEY", "IDPat integer")
              .replace("Age integer)", "Age integer, primary key (IDPat, Nom))"),
          grilles},
         false,
         "La colonne IDPat de la table Patients n'est pas déclarée « integer primary key » : une nouvelle "
         "ligne n'y recevrait pas de numéro."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        home->writePreferences("recherchemaj;non\n");
        {
            files::Database made;
            ASSERT_TRUE(made.create(home->databaseFile()));
            for (const QString& sql : c.statements) ASSERT_TRUE(made.execute(sql));
            ASSERT_TRUE(made.commit());
        }
        const QByteArray before = fileContent(home->databaseFile());
        const QString file = home->databaseFile();
        if (c.readOnly)
            files::Database::readOnlyHook() = [file](const QString& path) { return path == file; };

        EXPECT_FALSE(startLikeMain(*app));
        EXPECT_EQ(ui->messages, QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + file +
                                            "\n\n" + c.problem});
        EXPECT_EQ(ui->quitRequests, 1);
        EXPECT_TRUE(platform::Window::openWindows().isEmpty());
        EXPECT_FALSE(app->BaseAG->isOpen());
        files::Database::readOnlyHook() = nullptr;
        EXPECT_EQ(fileContent(home->databaseFile()), before) << "the file is left as it was";
    }
}

TEST_F(Startup, AFileInAFolderThatCannotBeWrittenIsRefused)
{
    home->writePreferences("recherchemaj;non\n");
    ASSERT_TRUE(startApp());
    app->Event_Close();
    const QString file = home->databaseFile();
    const QByteArray before = fileContent(file);
    freshApp();

    // The file itself can be locked for writing; only its journal cannot be made.
    const NoJournal noJournal;
    EXPECT_FALSE(startLikeMain(*app));
    EXPECT_EQ(ui->messages, QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + file +
                                        "\n\nLe fichier ne peut pas être modifié : tentative d'écriture dans "
                                        "une base de données en lecture seule"});
    EXPECT_EQ(ui->quitRequests, 1);
    EXPECT_TRUE(platform::Window::openWindows().isEmpty());
    EXPECT_EQ(fileContent(file), before);
}

// A file beside the database that SQLite cannot open or make is named, not the database: a log its
// user may not read, a journal that the folder (immutable, by root only) cannot take.
TEST_F(Startup, AFileBesideTheDatabaseThatCannotBeOpenedOrMadeIsNamed)
{
    // A log left beside the file, which its user may not read.
    home->writePreferences("recherchemaj;non\n");
    QString file = home->databaseFile();
    sqlite3* made = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &made), SQLITE_OK);
    sqlite3_db_config(made, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const QByteArray sql = "PRAGMA journal_mode = WAL; " + databaseschema::createPatients.toUtf8() + "; " +
                           databaseschema::createGrilles.toUtf8() +
                           "; insert into Patients (Nom) values ('DUPONT')";
    ASSERT_EQ(sqlite3_exec(made, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(made);
    ASSERT_TRUE(QFile::exists(file + "-wal"));
    ASSERT_TRUE(QFile::setPermissions(home->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther));
    for (const QString& path : {home->preferences(), home->documents(), home->preferencesFile(), file,
                                file + "-wal", file + "-shm"}) {
        if (QFile::exists(path)) {
            ASSERT_TRUE(AsTheUser::give(path)) << path.toStdString();
        }
    }
    ASSERT_TRUE(QFile::setPermissions(file + "-wal", {}));
    QByteArray before = fileContent(file);
    bool started = true;
    {
        AsTheUser user;
        ASSERT_TRUE(user.ok());
        started = startLikeMain(*app);
    }
    EXPECT_FALSE(started);
    EXPECT_EQ(ui->messages,
              QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + file +
                          "\n\nLe fichier « " + file +
                          "-wal », qui accompagne la base de données, ne peut pas être ouvert : "
                          "l'accès est refusé."});
    EXPECT_EQ(fileContent(file), before);

    freshStart();
    home->writePreferences("recherchemaj;non\n");
    ASSERT_TRUE(startApp());
    app->Event_Close();
    file = home->databaseFile();
    before = fileContent(file);
    freshApp();
    {
        const ImmutableFolder folder(home->documents());
        if (!folder.ok()) GTEST_SKIP() << "no folder can be made immutable here";
        started = startLikeMain(*app);
    }
    EXPECT_FALSE(started);
    EXPECT_EQ(ui->messages,
              QStringList{"Tavelor Pro ne peut pas utiliser la base de données " + file +
                          "\n\nLe fichier « " + file +
                          "-journal », qui accompagne la base de données, ne peut pas être créé "
                          "dans son dossier : l'accès est refusé."});
    EXPECT_EQ(fileContent(file), before);
}

// Another program makes the file and its tables between this one's look for the file and its
// own creation: whatever it made is kept, rows included.
TEST_F(Startup, TwoCreatorsOnOneNewFileLoseNothing)
{
    // What the other program does, given the file's path, just before this one creates it.
    struct Case {
        const char* name;
        std::function<void(const QString&)> makeMeanwhile;
        bool starts;
    };
    const auto fill = [](files::Database& db) {
        return db.execute(databaseschema::createPatients) && db.execute(databaseschema::createGrilles) &&
               db.execute("insert into Patients (IDPat, Nom) values (7, 'DUPONT')");
    };
    std::thread committing;
    const Case cases[] = {
        {"made and filled before",
         [&](const QString& path) {
             files::Database other;
             ASSERT_TRUE(other.create(path));
             ASSERT_TRUE(fill(other));
             ASSERT_TRUE(other.commit());
         },
         true},
        {"still being made: this one waits for it",
         [&](const QString& path) {
             auto made = std::make_shared<std::promise<void>>();
             committing = std::thread([fill, made, path] {
                 files::Database other;
                 const bool filled = other.create(path) && fill(other);
                 made->set_value();
                 std::this_thread::sleep_for(std::chrono::milliseconds(500));
                 EXPECT_TRUE(filled && other.commit()) << other.errorMessage().toStdString();
             });
             made->get_future().wait();
         },
         true},
        {"another program's file, not a database",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(2048, 'x'));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        home->writePreferences("recherchemaj;non\n");
        ui->answer("Créer une base vide");
        const QString file = home->databaseFile();
        std::atomic<bool> done = false;
        files::Database::globalFailureHook() = [&](const QString& operation) {
            if (operation == "CREATE" && !done.exchange(true)) c.makeMeanwhile(file);
            return 0;
        };
        EXPECT_EQ(startLikeMain(*app), c.starts);
        if (committing.joinable()) committing.join();
        files::Database::globalFailureHook() = nullptr;
        ASSERT_TRUE(done);
        if (c.starts) {
            EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
            EXPECT_EQ(app->BaseAG->scalar("select Nom from Patients where IDPat = 7").toString(), "DUPONT");
            EXPECT_FALSE(app->BaseAG->inTransaction());
        } else {
            EXPECT_EQ(ui->messages,
                      QStringList{"Database Error\n\nUne petite erreur s'est produite lors de la "
                                  "création de la base de données."});
        }
        app->Event_Close();
        if (c.starts)
            EXPECT_EQ(tablesOf(file), (QStringList{"Grilles", "Patients"}));
        else
            EXPECT_EQ(fileContent(file), QByteArray(2048, 'x')) << "the other program's file is removed";
    }
}

TEST_F(Startup, ALockHeldBrieflyByAnotherProgramIsWaitedFor)
{
    ASSERT_TRUE(startApp());
    app->Event_Close();

    // Another program takes the whole file and lets it go well within the wait.
    std::promise<void> locked;
    const QByteArray path = home->databaseFile().toUtf8();
    std::thread other([&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    locked.get_future().wait();
    app = std::make_unique<App>();
    const bool started = startLikeMain(*app);
    other.join();
    EXPECT_TRUE(started);
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(ui->quitRequests, 0);
}

// Closing the lock's descriptor would drop the locks SQLite holds on the database: however the
// program ends, SQLite closes the file while the lock is still held.
TEST_F(Startup, TheDatabaseClosesWhileItsLockIsStillHeldHoweverTheProgramEnds)
{
    const struct {
        const char* way;
        bool started;
        std::function<void(std::unique_ptr<App>&)> end;
    } ways[] = {
        {"its close event", true, [](std::unique_ptr<App>& a) { a->Event_Close(); }},
        {"its App destroyed", true,
         [](std::unique_ptr<App>& a) {
             a.reset();
             a = std::make_unique<App>();
         }},
        {"a refusal at start-up", false, [](std::unique_ptr<App>& a) { EXPECT_FALSE(a->Event_Open()); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        freshStart();
        home->writePreferences("recherchemaj;non\n");
        {
            files::Database made;
            ASSERT_TRUE(made.create(home->databaseFile()));
            ASSERT_TRUE(made.execute(databaseschema::createPatients));
            if (w.started) {
                ASSERT_TRUE(made.execute(databaseschema::createGrilles));
            }
            ASSERT_TRUE(made.commit());
        }
        if (w.started) {
            ASSERT_TRUE(startLikeMain(*app));
        }
        int closes = 0;
        bool heldAtEachClose = true;
        {
            const SqliteCloses watch(home->databaseFile(), [&] {
                ++closes;
                heldAtEachClose = heldAtEachClose && lockedByAnotherProcess(home->databaseFile());
            });
            w.end(app);
        }
        EXPECT_GE(closes, 1);
        EXPECT_TRUE(heldAtEachClose) << "the lock went before SQLite closed the file";
        EXPECT_FALSE(lockedByAnotherProcess(home->databaseFile())) << "the lock outlives the program";
    }
}

TEST_F(Startup, AFailedFirstStartLeavesNothingThatBreaksTheNext)
{
    ui->answer("Non");
    files::Database::globalFailureHook() = [](const QString& sql) {
        return sql.startsWith("create table if not exists Grilles") ? 13 : 0;
    };
    EXPECT_FALSE(app->Event_Open());
    files::Database::globalFailureHook() = nullptr;
    ui->messages.clear();

    app = std::make_unique<App>();
    ASSERT_TRUE(app->Event_Open());
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(tablesOf(home->databaseFile()), (QStringList{"Grilles", "Patients"}));
}

TEST_F(Startup, AFailedPreferencesWriteIsReportedNotTakenForSuccess)
{
    files::FileReplacement::failureHook() = [](const QString&) { return true; };
    ui->answer("Non");
    EXPECT_FALSE(app->Event_Open());
    EXPECT_EQ(ui->messages, QStringList{"Tavelor Pro ne peut pas fonctionner sur ce disque car le fichier de "
                                        "préférence ne peut être créé.\rCause : une erreur d'entrée-sortie. "
                                        "L'ancien fichier est resté tel qu'il était."});
}

namespace {

// A Ui whose question runs a script while it shows, as another program could act meanwhile.
class QuestionUi : public ScriptedUi {
public:
    std::function<void()> whileAsked;
    QString ask(const platform::Question& question) override
    {
        if (whileAsked) whileAsked();
        return ScriptedUi::ask(question);
    }
};

}  // namespace

// A first start over the patients of an earlier one whose preferences are gone: the preferences
// name made a link or a second name of the patient file while the question shows is refused when
// the answer is written, and the program ends with the patient file as it was.
TEST_F(Startup, APreferencesFileSwappedWhileTheFirstQuestionShowsIsRefusedWhenWritten)
{
    const QString preferences = home->preferencesFile();
    const QString database = home->databaseFile();
    const struct {
        const char* what;
        std::function<bool()> swap;
    } cases[] = {
        {"a link to the patient file", [&] { return QFile::link(database, preferences); }},
        {"a second name of the patient file",
         [&] {
             return ::link(QFile::encodeName(database).constData(),
                           QFile::encodeName(preferences).constData()) == 0;
         }},
        {"a link to where its journal is made",
         [&] { return QFile::link(database + "-journal", preferences); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshApp();
        ASSERT_TRUE(startApp());
        app->Event_Close();
        ASSERT_TRUE(QFile::remove(preferences));
        ASSERT_TRUE(QFile::remove(database + "-journal") || !QFile::exists(database + "-journal"));
        const QByteArray patients = fileContent(database);
        freshApp();
        ui.reset();
        auto asking = std::make_unique<QuestionUi>();
        bool swapped = false;
        asking->whileAsked = [&] { swapped = QFile::remove(preferences) && c.swap(); };
        asking->answer("Oui");
        ui = std::move(asking);

        EXPECT_FALSE(app->Event_Open());
        EXPECT_TRUE(swapped);
        EXPECT_EQ(ui->messages, QStringList{"Le fichier des préférences « " + preferences +
                                            " » appartient à la base des patients : rien n'y a été écrit. "
                                            "Les préférences n'ont pas été enregistrées."});
        EXPECT_EQ(ui->quitRequests, 1);
        EXPECT_TRUE(fileContent(database) == patients) << "byte for byte";
        EXPECT_FALSE(QFile::exists(database + "-journal"));
        EXPECT_EQ(tablesOf(database), (QStringList{"Grilles", "Patients"}));
        // Not through the link: the next start writes a file of its own.
        QFile::remove(preferences);
    }
}

// A pipe in place of the preferences file is not waited on: it is read as an unreadable file is.
TEST_F(Startup, APipeAsThePreferencesFileIsNotWaitedOn)
{
    // In the home of a program that ran there.
    home->leaveEarlierStart("recherchemaj;non\n");
    ASSERT_TRUE(QFile::remove(home->preferencesFile()));
    const QByteArray pipe = QFile::encodeName(home->preferencesFile());
    ASSERT_EQ(::mkfifo(pipe.constData(), 0644), 0);
    // A start that waits on the pipe is let go after a while, by a writer that opens and closes it: a
    // while longer than a start takes on a busy machine, as a writer let in only while the start reads
    // the pipe without waiting would count as a wait.
    std::atomic<bool> started{false};
    bool waited = false;
    std::thread letGo([&] {
        for (int i = 0; i < 3000 && !started; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (started) return;
        const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        waited = fd >= 0;
        if (fd >= 0) ::close(fd);
    });
    const bool opened = app->Event_Open();
    started = true;
    letGo.join();
    EXPECT_FALSE(waited) << "the start waited on the pipe";
    EXPECT_TRUE(opened);
    EXPECT_EQ(app->majauto, "oui");
    EXPECT_TRUE(ui->questions.isEmpty());
    struct stat status {};
    ASSERT_EQ(::lstat(pipe.constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(Startup, SharedRoutines)
{
    ASSERT_TRUE(startApp());
    const std::pair<QString, QString> dates[] = {
        {"2015-03-07", "07/03/2015"},
        {"2015-03-07 00:00:00", "07/03/2015"},
        {"2015-03-07 13:45:10", "07/03/2015"},
        {"07/03/2015", "15//2/07/0"},
        {"", ""},
        {"2015-3-7", ""},
        {"2015-03-07 00:00:0", ""},
        {"2015-03-07 00:00:000", ""},
        {"2015-03-0", ""},
        {"2015-03-07x", ""},
    };
    for (const auto& [in, out] : dates) EXPECT_EQ(app->FrenchDate(in), out) << in.toStdString();

    // The database error is shown first, then the transaction rolled back when asked.
    ASSERT_TRUE(app->BaseAG->execute("insert into Patients (Nom) values (?)", {"A"}));
    EXPECT_FALSE(app->BaseAG->execute("insert into Nope values (1)"));
    app->DisplayDatabaseError(false);
    EXPECT_TRUE(app->BaseAG->inTransaction());
    app->DisplayDatabaseError(true);
    EXPECT_FALSE(app->BaseAG->inTransaction());
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages[0], "Erreur Base de données : 1\n\nno such table: Nope");
    EXPECT_EQ(app->BaseAG->scalar("select count(*) from Patients").toInt(), 0);
}

TEST_F(Startup, FilesMadeBeforeTheIndexGetItOnceAndKeepTheirTablesAndRows)
{
    // Each object of the file with its SQL, and every row of both tables.
    auto contents = [this] {
        files::Database db;
        QStringList all;
        if (!db.connect(home->databaseFile())) return QStringList{"<cannot connect>"};
        db.select("select type, name, tbl_name, sql from sqlite_master order by type, name", {},
                  [&](const files::Row& r) {
                      all << r.text(0) + "|" + r.text(1) + "|" + r.text(2) + "|" + r.text(3);
                  });
        for (const char* sql :
             {"select * from Patients order by IDPat", "select * from Grilles order by IDGrille"})
            db.select(sql, {}, [&](const files::Row& r) {
                QStringList cells;
                for (int c = 0; c < r.columnCount(); ++c) cells << r.text(c);
                all << cells.join('|');
            });
        return all;
    };
    const QString index =
        "index|GrillesParPatient|Grilles|CREATE INDEX GrillesParPatient on Grilles (IDPatient)";
    auto usesIndex = [this] {
        QString plan;
        app->BaseAG->select("explain query plan select IDGrille from Grilles where IDPatient = ?", {5},
                            [&](const files::Row& r) { plan += r.text(3); });
        return plan.contains("GrillesParPatient");
    };

    // A file as the program made it before, with another index of the user's own.
    {
        files::Database before;
        ASSERT_TRUE(before.create(home->databaseFile()));
        ASSERT_TRUE(before.execute(databaseschema::createPatients));
        ASSERT_TRUE(before.execute(databaseschema::createGrilles));
        ASSERT_TRUE(before.execute("create index ParNom on Patients (Nom)"));
        ASSERT_TRUE(before.execute("insert into Patients (IDPat, Nom) values (4294967301, 'DUPONT')"));
        ASSERT_TRUE(before.execute(
            "insert into Grilles (IDGrille, IDPatient, Evaluateur) values (7, 4294967301, 'Martin')"));
        ASSERT_TRUE(before.commit());
    }
    const QStringList made = contents();
    ASSERT_FALSE(made.contains(index));

    ASSERT_TRUE(startApp());
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_FALSE(app->BaseAG->inTransaction());
    EXPECT_TRUE(usesIndex());
    app->Event_Close();
    QStringList expected = made;
    expected.insert(expected.indexOf(QRegularExpression("^index\\|ParNom.*")), index);
    EXPECT_EQ(contents(), expected) << "the index added, nothing else changed";

    // The next start finds it and leaves the file byte for byte as it was.
    const QByteArray bytes = fileContent(home->databaseFile());
    app = std::make_unique<App>();
    ASSERT_TRUE(startApp());
    EXPECT_TRUE(ui->messages.isEmpty());
    app->Event_Close();
    EXPECT_EQ(fileContent(home->databaseFile()), bytes);

    // A file made now has it from the start.
    QFile::remove(home->databaseFile());
    app = std::make_unique<App>();
    ui->answer("Créer une base vide");
    ASSERT_TRUE(startApp());
    EXPECT_TRUE(usesIndex());
    EXPECT_TRUE(contents().contains(index));
}

// A crash's journal of an older copy brought back beside the database while the program runs (a
// restore, a synchronisation) is refused, both files left as they are. Its first page's change counter
// is the file's: a start that judged it alone would play it and take the patients back. The next start
// refuses the file again, says why, and leaves both byte for byte as they were.
TEST_F(Startup, AJournalRefusedWhileTheProgramRanIsRefusedAtTheNextStart)
{
    ASSERT_TRUE(startApp());
    const QString database = home->databaseFile();
    ASSERT_TRUE(app->BaseAG->execute("insert into Patients (Nom) values ('DUPONT'), ('DURAND')"));
    ASSERT_TRUE(app->BaseAG->commit());
    // The older copy, as the file is now, and a transaction on it cut short.
    const QString older = home->path() + "/older.rsd";
    ASSERT_TRUE(QFile::copy(database, older));
    ASSERT_TRUE(hotjournal::killedInATransaction(older, "delete from Patients"));
    ASSERT_TRUE(QFile::copy(older + "-journal", database + "-journal"));
    ASSERT_EQ(files::CrashJournal::look(app->BaseAG->lock(), database).verdict,
              files::CrashJournal::Verdict::Belongs)
        << "a journal a start would play";
    EXPECT_FALSE(app->BaseAG->scalar("select count(*) from Patients").isValid()) << "read through it";
    EXPECT_TRUE(app->BaseAG->failedOnMovedFile());
    app->Event_Close();
    const QByteArray file = fileContent(database);
    const QByteArray journal = fileContent(database + "-journal");
    ASSERT_FALSE(journal.isEmpty());

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the next start" : "the start after");
        freshApp();
        ui->messages.clear();
        EXPECT_FALSE(app->Event_Open());
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_TRUE(ui->messages.first().contains("« " + files::realPath(database) + "-journal »") &&
                    ui->messages.first().contains("pendant que Tavelor Pro l'utilisait"))
            << ui->messages.first().toStdString();
        EXPECT_EQ(fileContent(database), file) << "the file was changed";
        EXPECT_EQ(fileContent(database + "-journal"), journal) << "the journal was played or changed";
    }
}
