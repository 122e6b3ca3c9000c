#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/App.h"
#include "patients/EvaluationSave.h"
#include "patients/StoredColumns.h"
#include "platform/Database.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/Window.h"
#include "realshare/RealShare.h"
#include "support/SavedPatient.h"
#include "support/ScriptedUi.h"

// A home on a real NFS or SMB share, run by this program in the guest that serves and mounts it
// (run-guest.sh): the program's start, saves and lock as they reach the server, and a second copy
// from another machine's mount of the same folder.
namespace {

const char* const secondCopyHome = "REALSHARE_SECOND_COPY_HOME";

// The program's folders in `home`, by whichever mount it is reached.
void useHome(const QString& home)
{
    platform::Folders::overridePreferences(home + "/config");
    platform::Folders::overrideDocuments(home + "/Documents");
}

void closeAllWindows()
{
    for (platform::Window* w : platform::Window::openWindows()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// What another process finds of the program's lock through `path`: "" when it is held there. Asked
// from a child process: a process never finds its own locks in its way, and a descriptor of this one
// closed on the file would drop the locks SQLite holds here.
std::string lockFoundThrough(const QString& path)
{
    enum Found { Held, NoFile, GetFailed, SeenFree, Granted, SetFailed };
    const QByteArray name = QFile::encodeName(path);
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        auto report = [&](Found found) {
            const int said[2] = {found, errno};
            ::_exit(::write(pipe[1], said, sizeof said) == sizeof said ? 0 : 1);
        };
        // Waits for an NFSv4 server to take back the delegation its client holds.
        const int fd = ::open(name.constData(), O_RDWR);
        if (fd < 0) report(NoFile);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = off_t(platform::FileLock::offset);
        lock.l_len = 1;
        if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) report(GetFailed);
        if (lock.l_type == F_UNLCK) report(SeenFree);
        lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = off_t(platform::FileLock::offset);
        lock.l_len = 1;
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) report(Granted);
        report(errno == EAGAIN || errno == EACCES ? Held : SetFailed);
    }
    ::close(pipe[1]);
    int said[2] = {-1, 0};
    const bool read = child > 0 && ::read(pipe[0], said, sizeof said) == sizeof said;
    ::close(pipe[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    if (!read) return "the probe ended without a word";
    const std::string error = std::strerror(said[1]);
    switch (said[0]) {
        case Held:
            return {};
        case NoFile:
            return "the file cannot be opened: " + error;
        case GetFailed:
            return "F_OFD_GETLK failed: " + error;
        case SeenFree:
            return "F_OFD_GETLK finds no lock";
        case Granted:
            return "F_OFD_SETLK grants it to another process";
        default:
            return "F_OFD_SETLK failed: " + error;
    }
}

class RealShareHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (share.name.isEmpty()) GTEST_SKIP() << "runs in the guest only: tests/realshare/run-guest.sh";
        dir_.emplace(share.mine + "/home-XXXXXX");
        ASSERT_TRUE(dir_->isValid()) << dir_->errorString().toStdString();
        relative_ = QDir(share.mine).relativeFilePath(dir_->path());
        const QDir home(dir_->path());
        ASSERT_TRUE(home.mkpath("config") && home.mkpath("Documents"));
        QFile preferences(home.filePath("config/tavelorpro.pref"));
        ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
        preferences.write("recherchemaj;non\n");
        preferences.close();
        useHome(dir_->path());
        ui = std::make_unique<ScriptedUi>();
        // Each case begins with a start that finds no database and is told to make one on the share.
        ui->answer("Créer une base vide");
        app = std::make_unique<App>();
    }
    void TearDown() override
    {
        closeAllWindows();
        if (app) app->Event_Close();
        app.reset();
        ui.reset();
        platform::Folders::clearOverrides();
    }

    // The home's folder through one mount of the share, or the server's own folder.
    QString home(const QString& root) const { return root + "/" + relative_; }
    QString database(const QString& root) const { return home(root) + "/Documents/TavelorProDB.rsd"; }

    bool start()
    {
        const bool started = app->Event_Open();
        EXPECT_TRUE(started) << ui->messages.join('|').toStdString();
        return started;
    }
    void restart()
    {
        closeAllWindows();
        app->Event_Close();
        app.reset();
        app = std::make_unique<App>();
    }
    // Another copy of the program started on the home through `root`, in a process of its own (this
    // program again, running only RealShareSecondCopy): "" when it was refused as it should be.
    QString secondCopyOn(const QString& root) const
    {
        QProcess other;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(secondCopyHome, home(root));
        other.setProcessEnvironment(environment);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=RealShareSecondCopy.*", "--gtest_color=no"});
        // The guest is slow to start a program: a deadline that holds on a busy machine.
        if (!other.waitForFinished(120000)) {
            other.kill();
            other.waitForFinished();
            return "the second copy did not end within 120 s";
        }
        if (other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0) return {};
        return QString("the second copy through %1 (status %2):\n%3")
            .arg(root)
            .arg(other.exitCode())
            .arg(QString::fromUtf8(other.readAll()));
    }
    void expectLockHeld(const char* when)
    {
        QStringList roots{share.other};
        if (!share.server.isEmpty()) roots << share.server;
        for (const QString& root : roots) {
            EXPECT_EQ(lockFoundThrough(database(root)), "")
                << "the program's lock " << when << ", probed through " << root.toStdString();
        }
    }

    const RealShare& share = RealShare::current();
    std::unique_ptr<ScriptedUi> ui;
    std::unique_ptr<App> app;

private:
    std::optional<QTemporaryDir> dir_;
    QString relative_;
};

}  // namespace

TEST_F(RealShareHome, TheFirstStartMakesTheDatabaseAndASaveOutlivesARestart)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
    EXPECT_GT(QFileInfo(database(share.other)).size(), 0) << "no database seen through the other mount";
    const auto saved = savePatient(*app->BaseAG, "DUPONT");
    EXPECT_EQ(saved.end, evaluationsave::Outcome::End::Committed) << saved.errText.toStdString();

    restart();
    ASSERT_TRUE(start());
    EXPECT_EQ(app->BaseAG->scalar("select Nom from Patients").toString(), "DUPONT");
    EXPECT_EQ(savePatient(*app->BaseAG, "DURAND").end, evaluationsave::Outcome::End::Committed);
    EXPECT_EQ(app->BaseAG->scalar("select count(*) from Grilles").toInt(), 2);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
}

// Through another machine's mount and on the server itself, a second copy leaves the database to
// the first, which keeps working.
TEST_F(RealShareHome, ASecondCopyOnTheShareLeavesTheDatabaseToTheFirst)
{
    ASSERT_TRUE(start());
    QStringList roots{share.other};
    if (!share.server.isEmpty()) roots << share.server;
    for (const QString& root : roots) {
        const QString refused = secondCopyOn(root);
        EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
    }
    EXPECT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
}

// Each save makes a journal and removes it, reads the file and writes it: none of it lets the
// program's lock go at the server.
TEST_F(RealShareHome, TheLockStaysAtTheServerThroughSaves)
{
    ASSERT_TRUE(start());
    expectLockHeld("once started");
    for (const char* nom : {"DUPONT", "DURAND", "MARTIN"}) {
        const auto saved = savePatient(*app->BaseAG, nom);
        EXPECT_EQ(saved.end, evaluationsave::Outcome::End::Committed)
            << nom << ": " << saved.errText.toStdString();
    }
    EXPECT_EQ(app->BaseAG->scalar("select count(*) from Patients").toInt(), 3);
    EXPECT_FALSE(QFileInfo::exists(database(share.mine) + "-journal"));
    expectLockHeld("after three saves");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
}

// Another descriptor of the file opened and closed in the program's process (a library looking at
// the file, say) leaves the lock at the server, and the program goes on saving.
TEST_F(RealShareHome, TheLockStaysAtTheServerWhenAnotherDescriptorCloses)
{
    ASSERT_TRUE(start());
    ASSERT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed);
    const int fd = ::open(QFile::encodeName(database(share.mine)).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char header[16] = {};
    EXPECT_EQ(::pread(fd, header, sizeof header, 0), ssize_t(sizeof header));
    ::close(fd);
    // The SMB client closes a handle at the server a moment later (closetimeo, 1 s by default): the
    // lock must hold through that too.
    QElapsedTimer sinceClose;
    sinceClose.start();
    do {
        expectLockHeld("after another descriptor closed");
    } while (!HasFailure() && sinceClose.elapsed() < 4000);
    EXPECT_EQ(savePatient(*app->BaseAG, "DURAND").end, evaluationsave::Outcome::End::Committed);
    expectLockHeld("after a save that followed");
}

// Run by the cases above in a process of their own, on the home they name: a copy started there
// is refused with the French message and opens nothing.
TEST(RealShareSecondCopy, IsRefused)
{
    const QString home = qEnvironmentVariable(secondCopyHome);
    if (home.isEmpty()) GTEST_SKIP() << "started by RealShareHome's cases only";
    useHome(home);
    ScriptedUi ui;
    App app;
    EXPECT_FALSE(app.Event_Open());
    ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join('|').toStdString();
    EXPECT_TRUE(ui.messages.first().contains("déjà ouvert par un autre exemplaire"))
        << ui.messages.first().toStdString();
    EXPECT_FALSE(app.BaseAG->isOpen());
    app.Event_Close();
    platform::Folders::clearOverrides();
}
