#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <optional>
#include <string>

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

// The rules the tests give a share hold, in this program and in another that loads them: without
// them, the tests below would prove nothing of a share.
TEST_F(NetworkHome, TheSharesRulesHold)
{
    const struct {
        Share share;
        const char* type;  // the file system statfs names
    } cases[] = {{shares[1], "6969"}, {shares[2], "fe534d42"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share.name);
        homeOn(c.share);
        const QString file = home->path() + "/file";
        const QByteArray name = QFile::encodeName(file);
        {
            QFile made(file);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write("content");
        }
        QProcess other;
        other.setProcessEnvironment(onTheShare(c.share));
        other.start("stat", {"--file-system", "--format=%t", file});
        ASSERT_TRUE(other.waitForFinished());
        EXPECT_EQ(other.readAllStandardOutput().trimmed(), c.type);

        const int reader = ::open(name.constData(), O_RDONLY);
        const int writer = ::open(name.constData(), O_RDWR);
        ASSERT_GE(reader, 0);
        ASSERT_GE(writer, 0);
        char byte = 0;
        if (c.share.rules == std::string("nfs")) {
            // An exclusive flock needs the file open for writing, and meets POSIX locks.
            EXPECT_EQ(::flock(reader, LOCK_EX | LOCK_NB), -1);
            EXPECT_EQ(errno, EBADF);
            ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
            struct flock posix {};
            posix.l_type = F_RDLCK;
            posix.l_whence = SEEK_SET;
            EXPECT_EQ(::fcntl(reader, F_SETLK, &posix), -1);
        } else {
            // A locked range refuses reads through any other descriptor.
            ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
            EXPECT_EQ(::pread(reader, &byte, 1, 0), -1);
            EXPECT_EQ(errno, EACCES);
            EXPECT_EQ(::pread(writer, &byte, 1, 0), 1);
            ASSERT_EQ(::flock(writer, LOCK_UN), 0);
            struct flock range {};
            range.l_type = F_WRLCK;
            range.l_whence = SEEK_SET;
            range.l_start = 2;
            range.l_len = 1;
            ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &range), 0);
            EXPECT_EQ(::pread(reader, &byte, 1, 0), 1) << "outside the range";
            EXPECT_EQ(::pread(reader, &byte, 1, 2), -1);
        }
        ::close(reader);
        ::close(writer);
    }
}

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
