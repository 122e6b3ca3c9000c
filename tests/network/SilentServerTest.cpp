#include <dlfcn.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cerrno>

#include "NetworkRules.h"
#include "app/App.h"
#include "files/Database.h"
#include "files/FailedWrite.h"
#include "patients/EvaluationSave.h"
#include "support/AppFixture.h"
#include "support/SavedPatient.h"
#include "support/TestFiles.h"

// The share's server stops answering while the program writes (Samba restarted, the network cut): the
// system answers SQLite's flush of the file with an error, and the user is told that the share's
// server did not answer rather than of a disk's input/output error.

namespace {

// The system's answer to the flushes of the database through SQLite's own descriptors, 0 for the real
// one. The server answers the program's lock as before: it stopped answering during the commit.
std::atomic<int> flushAnswer{0};
QByteArray flushedFile;
int lockDescriptor = -1;

bool sqlitesDatabase(int fd)
{
    char target[4096];
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), target, sizeof target);
    return fd != lockDescriptor && length > 0 && QByteArray(target, int(length)) == flushedFile;
}

int flushed(const char* call, int fd)
{
    if (const int forced = flushAnswer.load(); forced && sqlitesDatabase(fd)) {
        errno = forced;
        return -1;
    }
    using Flush = int (*)(int);
    static const auto real = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, call));
    return real(fd);
}

}  // namespace

// SQLite's flushes reach these before the C library's: the test program's own definitions are seen by
// the libraries (ENABLE_EXPORTS).
extern "C" int fsync(int fd) { return flushed("fsync", fd); }
extern "C" int fdatasync(int fd) { return flushed("fdatasync", fd); }

namespace {

class SilentServer : public AppFixture {
protected:
    ~SilentServer() override
    {
        flushAnswer = 0;
        tavelor_network_rules(nullptr, nullptr);
    }
};

}  // namespace

TEST_F(SilentServer, ASaveTheSharesServerDidNotAnswerSaysSoAndWritesNothing)
{
    const QString local = QStringLiteral("erreur d'entrée-sortie sur le disque");
    const QString server =
        QStringLiteral("le serveur du partage réseau qui tient le fichier ne répond pas (");
    const struct {
        const char* where;
        const char* rules;  // none: the local disk
        int answer;
        QString cause;
    } cases[] = {
        {"a local disk, an input/output error", nullptr, EIO, local},
        {"an NFS share, an input/output error", "nfs", EIO, server + "une erreur d'entrée-sortie)"},
        {"an NFS share, the server timed out", "nfs", ETIMEDOUT,
         server + files::systemCause(ETIMEDOUT) + ")"},
        {"an SMB share, a handle the server forgot", "smb", EBADF, server + files::systemCause(EBADF) + ")"},
        {"an SMB share, reconnecting", "smb-nobrl", EAGAIN, server + files::systemCause(EAGAIN) + ")"},
        // What no silence of a server explains stays the disk's.
        {"an SMB share, a disk full", "smb", ENOSPC, "le disque est plein"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        tavelor_network_rules(nullptr, nullptr);
        freshStart();
        home->leaveEarlierStart("recherchemaj;non\n");
        tavelor_network_rules(c.rules, QFile::encodeName(home->path()).constData());
        ASSERT_TRUE(startApp()) << ui->messages.join('|').toStdString();
        files::Database& db = *app->BaseAG;
        ASSERT_EQ(savePatient(db, "DUPONT").end, evaluationsave::Outcome::End::Committed);
        const QByteArray before = contentOf(home->databaseFile());

        flushedFile = QFile::encodeName(home->databaseFile());
        lockDescriptor = db.lock().descriptor();
        flushAnswer = c.answer;
        const evaluationsave::Outcome refused = savePatient(db, "DURAND");
        flushAnswer = 0;
        EXPECT_EQ(refused.end, evaluationsave::Outcome::End::Stopped);
        EXPECT_EQ(refused.message, "L'évaluation n'a pas été enregistrée\rCause : " + c.cause +
                                       ". Elle reste ouverte avec son codage, et peut encore être imprimée.");
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(contentOf(home->databaseFile()), before);
        // The program's own rollback is no other program's write: the next save is made.
        EXPECT_EQ(savePatient(db, "MARTIN").end, evaluationsave::Outcome::End::Committed)
            << db.errorMessage().toStdString();
    }
}
