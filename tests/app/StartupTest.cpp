#include "app/App.h"
#include "patients/RechercheW.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "platform/Window.h"
#include "support/AppFixture.h"

#include <QFile>

namespace {

QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList tablesOf(const QString& path)
{
    platform::Database db;
    QStringList names;
    if (!db.connect(path)) return {"<cannot connect>"};
    db.select("select name from sqlite_master where type = 'table' order by name", {},
              [&](const platform::Row& r) { names << r.text(0); });
    return names;
}

// Starts as main does: the patient-file window opens only after a good Open event.
bool startLikeMain(App& app)
{
    if (!app.Event_Open()) return false;
    RechercheW::Instance();
    return true;
}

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
        EXPECT_EQ(q.message, "Voulez-vous vérifier si une nouvelle version d'Tavelor Pro est disponible à chaque lancement ?");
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
    };
    for (const auto& [content, expected] : cases) {
        SCOPED_TRACE(content.toStdString());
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
        bool databaseUntouched;
    };
    const QString createMessage =
        "Tavelor Pro ne peut pas fonctionner sur ce disque car le fichier de préférence ne peut être créé.";
    const Case cases[] = {
        {"no preferences folder",
         [](TestHome&) { platform::Folders::overridePreferences(std::optional<QString>()); },
         "Il n'y a pas de dossier de préférences sur cette machine", true},
        {"locked preferences file",
         [](TestHome& h) {
             h.writePreferences("recherchemaj;non\n");
             platform::TextFile::hooks().isLocked = [](const QString&) { return true; };
         },
         "Tavelor Pro ne peut fonctionner sur un disque protégé en écriture", true},
        {"preferences file cannot be created",
         [](TestHome&) { platform::TextFile::hooks().failCreate = [](const QString&) { return true; }; },
         createMessage, true},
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
         "Il n'y a pas de dossier Document ni Préférence sur cette machine", true},
        {"database file cannot be created",
         [](TestHome& h) {
             h.writePreferences("recherchemaj;non\n");
             platform::Database::globalFailureHook() = [](const QString& op) { return op == "CREATE" ? 14 : 0; };
         },
         "Database Error\n\nUne petite erreur s'est produite lors de la création de la base de données.", true},
        {"Patients cannot be created",
         [](TestHome& h) {
             h.writePreferences("recherchemaj;non\n");
             platform::Database::globalFailureHook() = [](const QString& sql) {
                 return sql.startsWith("create table Patients") ? 13 : 0;
             };
         },
         "Une erreur est survenue, Création table patients : database or disk is full\rVeuillez envoyer le "
         "message d'erreur ci-dessus à support@tavelorpro.example",
         true},
        {"Grilles cannot be created",
         [](TestHome& h) {
             h.writePreferences("recherchemaj;non\n");
             platform::Database::globalFailureHook() = [](const QString& sql) {
                 return sql.startsWith("create table Grilles") ? 13 : 0;
             };
         },
         "Une erreur est survenue, Création table grilles : database or disk is full\rVeuillez envoyer le "
         "message d'erreur ci-dessus à support@tavelorpro.example",
         true},
        {"existing database cannot be connected",
         [](TestHome& h) {
             h.writePreferences("recherchemaj;non\n");
             QFile f(h.databaseFile());
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(2048, 'x'));
         },
         "Erreur Base de données : 26\n\nfile is not a database", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshHome();
        ui.reset();
        ui = std::make_unique<ScriptedUi>();
        freshApp();
        c.arrange(*home);
        EXPECT_FALSE(startLikeMain(*app));
        EXPECT_EQ(ui->messages, QStringList{c.message});
        EXPECT_EQ(ui->quitRequests, 1);
        EXPECT_TRUE(platform::Window::openWindows().isEmpty());
        EXPECT_TRUE(ui->questions.isEmpty());
        if (c.databaseUntouched) {
            EXPECT_FALSE(QFile::exists(home->databaseFile())) << "no database file left behind";
        }
        if (app->BaseAG) {
            EXPECT_FALSE(app->BaseAG->isOpen()) << "the database is closed before the end";
        }
        platform::Database::globalFailureHook() = nullptr;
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

TEST_F(Startup, AnExistingFileIsUsedAsFoundButAnEmptyOneGetsItsTables)
{
    {
        QFile empty(home->databaseFile());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(startApp());
    EXPECT_EQ(tablesOf(home->databaseFile()), (QStringList{"Grilles", "Patients"}));
    app->Event_Close();

    // A database with tables of its own is not examined.
    QFile::remove(home->databaseFile());
    {
        platform::Database other;
        ASSERT_TRUE(other.create(home->databaseFile()));
        ASSERT_TRUE(other.execute("create table Other (x)"));
        ASSERT_TRUE(other.commit());
    }
    app = std::make_unique<App>();
    ASSERT_TRUE(startApp());
    EXPECT_EQ(tablesOf(home->databaseFile()), QStringList{"Other"});
}

TEST_F(Startup, AFailedFirstStartLeavesNothingThatBreaksTheNext)
{
    home->writePreferences("recherchemaj;non\n");
    platform::Database::globalFailureHook() = [](const QString& sql) {
        return sql.startsWith("create table Grilles") ? 13 : 0;
    };
    EXPECT_FALSE(app->Event_Open());
    platform::Database::globalFailureHook() = nullptr;
    ui->messages.clear();

    app = std::make_unique<App>();
    ASSERT_TRUE(app->Event_Open());
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(tablesOf(home->databaseFile()), (QStringList{"Grilles", "Patients"}));
}

TEST_F(Startup, AFailedPreferencesWriteIsReportedNotTakenForSuccess)
{
    platform::TextFile::hooks().failWrite = [](const QString&) { return true; };
    ui->answer("Non");
    EXPECT_FALSE(app->Event_Open());
    EXPECT_EQ(ui->messages,
              QStringList{"Tavelor Pro ne peut pas fonctionner sur ce disque car le fichier de préférence ne peut être créé."});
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
    for (const auto& [in, out] : dates)
        EXPECT_EQ(app->FrenchDate(in), out) << in.toStdString();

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
