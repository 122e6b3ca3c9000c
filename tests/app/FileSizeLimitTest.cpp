#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArrayList>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <cstring>

#include "support/AppFixture.h"
#include "support/BuiltFile.h"
#include "support/ProcessState.h"

// The real program, started under a file-size limit as some hosted desktops set one.
namespace {

// Whether a signal is in a set of a process's status ("SigIgn:\t0000000000001000").
bool inSignalSet(const QByteArray& status, const QByteArray& set, int signal)
{
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith(set + ':')) continue;
        return (line.mid(set.size() + 1).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// The program started in its own process, with a home of its own and no file allowed to grow
// beyond `limit` bytes; the signal such a write raises is at its default, so it kills unless
// the program itself handles it.
class Program {
public:
    Program(const TestHome& home, rlim_t limit)
    {
        const QByteArray binary = QFile::encodeName(builtFile("TAVELORPRO_BINARY", TAVELORPRO_BINARY));
        const QDir base(home.path());
        base.mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(base.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArrayList environment{
            "HOME=" + QFile::encodeName(home.path()),
            "XDG_CONFIG_HOME=" + QFile::encodeName(home.preferences()),
            "XDG_CACHE_HOME=" + QFile::encodeName(base.filePath(QStringLiteral("cache"))),
            "XDG_DATA_HOME=" + QFile::encodeName(base.filePath(QStringLiteral("data"))),
            "XDG_RUNTIME_DIR=" + QFile::encodeName(base.filePath(QStringLiteral("runtime"))),
            "PATH=" + qgetenv("PATH"),
            "QT_QPA_PLATFORM=offscreen",
        };
        // Made before the fork: the child only calls what is safe between fork and exec.
        std::vector<char*> envp;
        for (const QByteArray& e : environment) envp.push_back(const_cast<char*>(e.constData()));
        envp.push_back(nullptr);
        char* const argv[] = {const_cast<char*>(binary.constData()), nullptr};
        rlimit fileSize{};
        getrlimit(RLIMIT_FSIZE, &fileSize);
        fileSize.rlim_cur = limit;

        pid_ = fork();
        if (pid_ == 0) {
            setrlimit(RLIMIT_FSIZE, &fileSize);
            signal(SIGXFSZ, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
    }
    ~Program() { stop(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0; }
    // How it handles a signal, as its status says: "ignored", "caught" or "default".
    QString handles(int signal) const
    {
        const QByteArray status = fileContent(QStringLiteral("/proc/%1/status").arg(pid_));
        if (inSignalSet(status, "SigIgn", signal)) return QStringLiteral("ignored");
        return inSignalSet(status, "SigCgt", signal) ? QStringLiteral("caught") : QStringLiteral("default");
    }
    // Whether its main thread sleeps in its event loop, waiting for the user.
    bool waitsForTheUser() const { return sleepsInPoll(pid_); }
    // Whether it has ended, collecting how.
    bool ended()
    {
        if (ended_ || pid_ <= 0) return true;
        if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
        return ended_;
    }
    // Ends it if it still runs; then returns how it ended.
    int stop()
    {
        if (!ended()) {
            kill(pid_, SIGTERM);
            if (waitpid(pid_, &status_, 0) == pid_) ended_ = true;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

std::string howItEnded(int status)
{
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
    return "still running";
}

// Watches a folder for a file that is made and then removed again.
class FileComesAndGoes {
public:
    FileComesAndGoes(const QString& folder, const QString& name) : name_(QFile::encodeName(name))
    {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE | IN_DELETE);
    }
    ~FileComesAndGoes()
    {
        if (fd_ >= 0) close(fd_);
    }
    FileComesAndGoes(const FileComesAndGoes&) = delete;
    FileComesAndGoes& operator=(const FileComesAndGoes&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Waits at most `milliseconds` for news; true once the file has come and gone.
    bool wait(int milliseconds)
    {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, milliseconds) <= 0) return gone_;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if (e->len && name_ == e->name) {
                    if (e->mask & IN_CREATE) made_ = true;
                    if ((e->mask & IN_DELETE) && made_) gone_ = true;
                }
                at += sizeof(inotify_event) + e->len;
            }
        }
        return gone_;
    }

private:
    int fd_ = -1;
    QByteArray name_;
    bool made_ = false;
    bool gone_ = false;
};

using FileSizeLimit = AppFixture;

}  // namespace

// The first write past the limit fails like a write on a full disk: the program rolls back and
// says so, and is not killed: its message waits for the user.
TEST_F(FileSizeLimit, AWritePastTheLimitAtStartUpIsRefusedWithAMessageNotAKill)
{
    const struct {
        const char* what;
        bool existingDatabase;
    } cases[] = {
        {"the write check of an existing database", true},
        {"the tables given to the empty file an interrupted first start left", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshHome();
        freshApp();
        if (c.existingDatabase) {
            ASSERT_TRUE(startApp());
            app->Event_Close();
        } else {
            // A first start stopped once it had made the file: a start with no question makes the
            // tables, the writes of a new database.
            home->writePreferences("recherchemaj;non\n");
            QFile made(home->databaseFile());
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        const QByteArray before = fileContent(home->databaseFile());
        const QString journal = home->databaseFile() + QStringLiteral("-journal");

        // The database's journal is made by the first write and removed by the rollback that
        // follows a failed one; the message then waits for the user.
        FileComesAndGoes rolledBack(home->documents(), QFileInfo(journal).fileName());
        ASSERT_TRUE(rolledBack.ok());
        Program program(*home, 2048);
        ASSERT_TRUE(program.started());
        QElapsedTimer timer;
        timer.start();
        while (!program.ended() && !rolledBack.wait(100) && timer.elapsed() < 30000) {
        }
        ASSERT_TRUE(program.ended() || rolledBack.wait(0)) << "the program never wrote its database";
        // Then it says so and waits for the user.
        while (!program.ended() && !program.waitsForTheUser() && timer.elapsed() < 30000) {
            QThread::msleep(10);
        }
        ASSERT_FALSE(program.ended()) << howItEnded(program.stop());
        EXPECT_TRUE(program.waitsForTheUser()) << "still busy after 30 s";
        // Caught, not ignored: the programs it starts get the signal's default back.
        EXPECT_EQ(program.handles(SIGXFSZ), "caught");
        const int status = program.stop();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << howItEnded(status);
        EXPECT_FALSE(QFile::exists(journal)) << "a partial journal is left beside the database";
        if (c.existingDatabase) {
            EXPECT_EQ(fileContent(home->databaseFile()), before);
        }
    }
}
