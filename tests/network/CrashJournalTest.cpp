#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "NetworkRules.h"
#include "app/App.h"
#include "files/Database.h"
#include "files/SameFile.h"
#include "support/AppFixture.h"
#include "support/SavedPatient.h"
#include "support/TestFiles.h"

// The journal a save cut short leaves beside the database is played by SQLite into whatever file is
// under the name at the next start: only into the file it belongs to.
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

// Where a copy of the program saving a patient is killed.
enum class Moment {
    // At its last step: the database written whole, its journal about to be removed.
    LastStep,
    // Before the journal is marked as synced: its pages never reached the database.
    JournalNotSynced,
};

Moment killedAt;
std::string killedJournal;
sqlite3_syscall_ptr realUnlink, realPwrite, realPwrite64;

bool isJournal(int fd)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(killedJournal.c_str(), &named) == 0 &&
           files::sameFile(opened, named);
}
int dyingUnlink(const char* path)
{
    if (killedAt == Moment::LastStep && killedJournal == path) ::raise(SIGKILL);
    return reinterpret_cast<int (*)(const char*)>(realUnlink)(path);
}
// SQLite marks the journal synced by writing its count of pages over the header's first 12 bytes.
template <typename Offset>
ssize_t dyingPwrite(sqlite3_syscall_ptr real, int fd, const void* buffer, size_t length, Offset offset)
{
    if (killedAt == Moment::JournalNotSynced && length == 12 && offset == 0 && isJournal(fd))
        ::raise(SIGKILL);
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, Offset)>(real)(fd, buffer, length, offset);
}
ssize_t dyingPwrite32(int fd, const void* b, size_t n, off_t at)
{
    return dyingPwrite(realPwrite, fd, b, n, at);
}
ssize_t dyingPwrite64(int fd, const void* b, size_t n, off64_t at)
{
    return dyingPwrite(realPwrite64, fd, b, n, at);
}

class CrashJournalHome : public AppFixture {
protected:
    ~CrashJournalHome() override { tavelor_network_rules(nullptr, nullptr); }

    void homeOn(const Share& share)
    {
        tavelor_network_rules(nullptr, nullptr);
        freshStart();
        home->writePreferences("recherchemaj;non\n");
        tavelor_network_rules(share.rules, QFile::encodeName(home->path()).constData());
    }

    // The program's own saves, each in a start of its own.
    void saved(const QStringList& names)
    {
        freshApp();
        ASSERT_TRUE(startApp()) << ui->messages.join('|').toStdString();
        for (const QString& name : names)
            ASSERT_EQ(savePatient(*app->BaseAG, name).end, evaluationsave::Outcome::End::Committed);
        app->Event_Close();
    }

    // A copy of the program killed in its save of `name`, at `moment`.
    void killedInSave(const QString& name, Moment moment)
    {
        const QString database = home->databaseFile();
        const pid_t child = ::fork();
        if (child == 0) {
            files::Database db;
            if (db.hold(database) != files::FileLock::Outcome::Held || !db.connect(database)) ::_exit(2);
            killedAt = moment;
            killedJournal =
                QFile::encodeName(QFileInfo(database).canonicalFilePath() + "-journal").toStdString();
            sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
            realUnlink = vfs->xGetSystemCall(vfs, "unlink");
            realPwrite = vfs->xGetSystemCall(vfs, "pwrite");
            realPwrite64 = vfs->xGetSystemCall(vfs, "pwrite64");
            vfs->xSetSystemCall(vfs, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&dyingUnlink));
            vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&dyingPwrite32));
            vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&dyingPwrite64));
            savePatient(db, name);
            ::_exit(4);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);
        ASSERT_TRUE(QFile::exists(database + "-journal"));
    }

    QStringList patients()
    {
        QStringList names;
        app->BaseAG->select("select Nom from Patients order by Nom", {},
                            [&](const files::Row& row) { names << row.text(0); });
        return names;
    }
};

}  // namespace

// A save killed at its last step, then a backup of the day before copied into place: the start
// refuses the file, names it and the journal, and leaves both as they are. Moved aside as the message
// says, the journal lets the backup open as it was.
TEST_F(CrashJournalHome, ACrashsJournalIsNotPlayedIntoABackupPutInItsPlace)
{
    for (const Share& share : shares) {
        SCOPED_TRACE(share.name);
        homeOn(share);
        const QString database = home->databaseFile();
        saved({"MARTIN", "MOREAU"});
        // Where SQLite keeps it, and where the message names it.
        const QString journal = QFileInfo(database).canonicalFilePath() + "-journal";
        const QByteArray backup = contentOf(database);
        saved({"DUPONT"});
        killedInSave("DURAND", Moment::LastStep);
        const QByteArray journalBytes = contentOf(journal);
        write(database, backup, 0644);

        freshApp();
        EXPECT_FALSE(startApp());
        EXPECT_EQ(ui->messages.size(), 1);
        const QString message = ui->messages.value(0);
        EXPECT_TRUE(message.contains(database)) << message.toStdString();
        EXPECT_TRUE(message.contains("« " + journal + " »")) << message.toStdString();
        EXPECT_TRUE(message.contains("déplacez le journal dans un autre dossier")) << message.toStdString();
        EXPECT_EQ(contentOf(database), backup);
        EXPECT_EQ(contentOf(journal), journalBytes);
        EXPECT_EQ(QDir(home->path() + "/Documents").entryList(QDir::Files | QDir::Hidden).size(), 2);

        ASSERT_TRUE(QFile::rename(journal, home->path() + "/journal-mis-de-côté"));
        freshApp();
        ASSERT_TRUE(startApp()) << ui->messages.join('|').toStdString();
        EXPECT_EQ(patients(), QStringList({"MARTIN", "MOREAU"}));
        EXPECT_EQ(app->BaseAG->scalar("pragma integrity_check").toString(), "ok");
        app->Event_Close();
    }
}

// The same crash with the file left in place: the start rolls the save back, asking nothing, as
// after any crash; and a save killed before its journal was synced, which never reached the file.
TEST_F(CrashJournalHome, ACrashsJournalIsPlayedIntoItsOwnFileAskingNothing)
{
    for (const Moment moment : {Moment::LastStep, Moment::JournalNotSynced}) {
        for (const Share& share : shares) {
            SCOPED_TRACE(share.name);
            SCOPED_TRACE(moment == Moment::LastStep ? "at its last step" : "before its journal was synced");
            homeOn(share);
            const QString database = home->databaseFile();
            saved({"DUPONT"});
            killedInSave("DURAND", moment);

            freshApp();
            ASSERT_TRUE(startApp()) << ui->messages.join('|').toStdString();
            EXPECT_TRUE(ui->messages.isEmpty());
            EXPECT_EQ(patients(), QStringList({"DUPONT"}));
            EXPECT_EQ(app->BaseAG->scalar("pragma integrity_check").toString(), "ok");
            EXPECT_FALSE(QFile::exists(database + "-journal"));
            app->Event_Close();
        }
    }
}

// A save killed before its journal was synced: SQLite writes the journal's mark and count of pages
// only then, so the journal starts with zeros, and SQLite plays none of it into any file. Beside
// another file (a backup put back), the start opens that file as it is, asking nothing.
TEST_F(CrashJournalHome, AJournalNeverSyncedLeavesAnotherFileAsItIs)
{
    for (const Share& share : shares) {
        SCOPED_TRACE(share.name);
        homeOn(share);
        const QString database = home->databaseFile();
        saved({"MARTIN"});
        const QString journal = QFileInfo(database).canonicalFilePath() + "-journal";
        const QByteArray backup = contentOf(database);
        saved({"DUPONT"});
        killedInSave("DURAND", Moment::JournalNotSynced);
        EXPECT_EQ(contentOf(journal).left(12), QByteArray(12, '\0'));
        EXPECT_GT(contentOf(journal).size(), 512);
        write(database, backup, 0644);

        freshApp();
        ASSERT_TRUE(startApp()) << ui->messages.join('|').toStdString();
        EXPECT_TRUE(ui->messages.isEmpty());
        EXPECT_EQ(patients(), QStringList({"MARTIN"}));
        EXPECT_EQ(app->BaseAG->scalar("pragma integrity_check").toString(), "ok");
        app->Event_Close();
    }
}
