#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <optional>

#include "NetworkRules.h"
#include "app/App.h"
#include "patients/EvaluationSave.h"
#include "patients/StoredColumns.h"
#include "platform/Database.h"
#include "platform/Window.h"
#include "support/AppFixture.h"
#include "support/HardLink.h"
#include "support/OtherHome.h"
#include "support/RunningProgram.h"

// The program on a home kept on a network share: this test program and the copies of the program
// it starts give the home's folder the rules Linux applies on such a share.
namespace {

struct Share {
    const char* name;
    const char* rules;  // none: the local disk
};

const Share shares[] = {
    {"a local disk", nullptr},
    {"an NFS share", "nfs"},
    {"an SMB share", "smb"},
};

class NetworkHome : public AppFixture {
protected:
    ~NetworkHome() override { tavelor_network_rules(nullptr, nullptr); }

    // A new home on the share, its preferences written, the share's rules given to this program.
    void homeOn(const Share& share)
    {
        tavelor_network_rules(nullptr, nullptr);
        freshStart();
        home->writePreferences("recherchemaj;non\n");
        tavelor_network_rules(share.rules, QFile::encodeName(home->path()).constData());
    }
    // What a copy of the program started on the share needs to meet its rules.
    QProcessEnvironment onTheShare(const Share& share) const
    {
        QProcessEnvironment environment;
        if (!share.rules) return environment;
        environment.insert("LD_PRELOAD", NETWORK_RULES_LIBRARY);
        environment.insert("TAVELOR_TEST_NETWORK_RULES", share.rules);
        environment.insert("TAVELOR_TEST_NETWORK_FOLDER", home->path());
        return environment;
    }
};

// A new patient and an evaluation, written by the program's own save.
evaluationsave::Outcome savePatient(platform::Database& db, const QString& nom)
{
    evaluationsave::Fields fields;
    fields.nom = nom;
    fields.prenom = "Jean";
    fields.dateEvaluation = "02/03/2024";
    fields.gir = "4";
    return evaluationsave::save(db, 0, 0, fields, [] {
        storedcolumns::SixChaines boxes;
        boxes.fill(storedcolumns::blank());
        return boxes;
    });
}

}  // namespace

TEST_F(NetworkHome, TheProgramMakesWritesAndReadsItsDatabaseOnEveryShare)
{
    for (const Share& share : shares) {
        SCOPED_TRACE(share.name);
        homeOn(share);
        if (!startApp()) {
            ADD_FAILURE() << ui->messages.join('|').toStdString();
            continue;
        }
        EXPECT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed)
            << ui->messages.join('|').toStdString();
        app->Event_Close();

        freshApp();
        if (!startApp()) {
            ADD_FAILURE() << ui->messages.join('|').toStdString();
            continue;
        }
        EXPECT_EQ(app->BaseAG->scalar("select Nom from Patients").toString(), "DUPONT");
        EXPECT_EQ(savePatient(*app->BaseAG, "DURAND").end, evaluationsave::Outcome::End::Committed);
        EXPECT_EQ(app->BaseAG->scalar("select count(*) from Grilles").toInt(), 2);
        EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
        app->Event_Close();
    }
}

// A second copy on the share, from this login or another sharing the home (another machine's, say),
// by the file's name or another name of it, leaves the database to the first.
TEST_F(NetworkHome, ASecondCopyOnTheShareLeavesTheDatabaseToTheFirst)
{
    for (const Share& share : shares) {
        SCOPED_TRACE(share.name);
        homeOn(share);
        const QString database = home->databaseFile();
        RunningProgram first(*home, onTheShare(share));
        if (!first.waitForTheUser() || !first.hasOpen(database)) {
            ADD_FAILURE() << "the first copy never got to its window";
            continue;
        }

        EXPECT_FALSE(startApp());
        if (ui->messages.size() != 1) {
            ADD_FAILURE() << ui->messages.join('|').toStdString();
            continue;
        }
        EXPECT_TRUE(ui->messages.first().contains("déjà ouvert par un autre exemplaire"))
            << ui->messages.first().toStdString();
        EXPECT_FALSE(app->BaseAG->isOpen());

        const OtherHome other(home->path());
        ASSERT_TRUE(hardLink(database, other.database()));
        {
            RunningProgram second(other.path(), other.preferences(), onTheShare(share));
            EXPECT_TRUE(second.waitForTheUser()) << "the second copy ended without a word";
            EXPECT_FALSE(second.hasOpen(database)) << "the second copy works on the first one's database";
        }
        EXPECT_TRUE(first.running());
        EXPECT_TRUE(first.hasOpen(database));

        // Once the first ends, the database is free.
        first.kill();
        freshApp();
        ui->messages.clear();
        EXPECT_TRUE(startApp()) << ui->messages.join('|').toStdString();
        app->Event_Close();
    }
}
