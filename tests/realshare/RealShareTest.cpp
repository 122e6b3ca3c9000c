#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "app/App.h"
#include "app/MovedDatabase.h"
#include "files/Database.h"
#include "files/FailedWrite.h"
#include "files/FileLock.h"
#include "files/KeptCopy.h"
#include "files/LockWatch.h"
#include "patients/EvaluationSave.h"
#include "patients/StoredColumns.h"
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
// The call of the second copy's lock that its system answers with a failure: "lock", refused as for
// another holder; "holder", the question who holds it, unanswered.
const char* const secondCopyFails = "REALSHARE_SECOND_COPY_FAILS";
// Set when the case that starts a second copy judges what it said, which it prints as it is refused.
const char* const secondCopyReports = "REALSHARE_SECOND_COPY_REPORTS";
const QString secondCopySaid = "[ SAID     ] ";

// The program's folders in `home`, by whichever mount it is reached.
void useHome(const QString& home)
{
    platform::Folders::overridePreferences(home + "/config");
    platform::Folders::overrideDocuments(home + "/Documents");
}

// A home where the program ran before and looks for no newer version: its folders and preferences.
bool makeHome(const QString& path)
{
    const QDir home(path);
    if (!home.mkpath("config") || !home.mkpath("Documents")) return false;
    QFile preferences(home.filePath("config/tavelorpro.pref"));
    return preferences.open(QIODevice::WriteOnly) && preferences.write("recherchemaj;non\n") == 17;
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
        lock.l_start = off_t(files::FileLock::offset);
        lock.l_len = 1;
        if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) report(GetFailed);
        if (lock.l_type == F_UNLCK) report(SeenFree);
        lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = off_t(files::FileLock::offset);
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
        ASSERT_TRUE(makeHome(dir_->path()));
        useHome(dir_->path());
        ui = std::make_unique<ScriptedUi>();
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
        // A start that finds no database, where the program ran before and noted none, is told to
        // make one on the share.
        const auto documents = platform::Folders::documents();
        const auto preferences = platform::Folders::preferences();
        if (documents && preferences && !QFileInfo::exists(*documents + "/TavelorProDB.rsd") &&
            QFileInfo::exists(*preferences + "/tavelorpro.pref") &&
            !QFileInfo::exists(*preferences + "/tavelorpro.base"))
            ui->answer("Créer une base vide");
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
    // The program started again in a new home, `name`, inside the one it had: what home() and
    // database() name from then on.
    bool startInNewHome(const QString& name)
    {
        if (!makeHome(home(share.mine) + "/" + name)) return false;
        relative_ += "/" + name;
        restart();
        useHome(home(share.mine));
        return start();
    }
    // Another copy of the program started on the home through `root`, in a process of its own (this
    // program again, running only RealShareSecondCopy): "" when it was refused as it should be. Where
    // `fails` names a call of its lock, the system answers it with a failure there. Where `said` is
    // given, it is told what the copy said as it was refused, for the caller to judge.
    QString secondCopyOn(const QString& root, const char* fails = nullptr, QString* said = nullptr) const
    {
        QProcess other;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(secondCopyHome, home(root));
        if (fails) environment.insert(secondCopyFails, fails);
        if (said) environment.insert(secondCopyReports, "1");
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
        const QString output = QString::fromUtf8(other.readAll());
        if (said) {
            for (const QString& line : output.split('\n')) {
                if (line.startsWith(secondCopySaid)) *said = line.mid(secondCopySaid.size());
            }
        }
        if (other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0) return {};
        return QString("the second copy through %1 (status %2):\n%3")
            .arg(root)
            .arg(other.exitCode())
            .arg(output);
    }
    void serverLetsTheLockGo(bool anotherCopyFirst);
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
// the file, say, for reading or writing) leaves the lock at the server, and the program goes on
// saving. The SMB client closes a handle at the server only a moment later (its closetimeo): the
// lock is watched well past that.
TEST_F(RealShareHome, TheLockStaysAtTheServerWhenAnotherDescriptorCloses)
{
    ASSERT_TRUE(start());
    ASSERT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed);
    qint64 closeDelay = 0;
    {
        QFile mounts("/proc/mounts");
        ASSERT_TRUE(mounts.open(QIODevice::ReadOnly));
        for (const QByteArray& line : mounts.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 4 || fields[1] != QFile::encodeName(share.mine)) continue;
            for (const QByteArray& option : fields[3].split(',')) {
                if (option.startsWith("closetimeo=")) closeDelay = option.mid(11).toLongLong() * 1000;
            }
        }
    }
    for (const int flags : {O_RDONLY, O_WRONLY, O_RDWR}) {
        SCOPED_TRACE(flags);
        const int fd = ::open(QFile::encodeName(database(share.mine)).constData(), flags | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        char header[16] = {};
        if (flags != O_WRONLY) {
            EXPECT_EQ(::pread(fd, header, sizeof header, 0), ssize_t(sizeof header));
        }
        ::close(fd);
        QElapsedTimer sinceClose;
        sinceClose.start();
        do {
            expectLockHeld("after another descriptor closed");
        } while (!HasFailure() && sinceClose.elapsed() < closeDelay + 5000);
        rowDone(QString("%1, a descriptor opened with flags %2 closed").arg(share.name).arg(flags));
    }
    EXPECT_EQ(savePatient(*app->BaseAG, "DURAND").end, evaluationsave::Outcome::End::Committed);
    expectLockHeld("after a save that followed");
}

// Run by the cases above in a process of their own, on the home they name: a copy started there
// is refused with the French message and opens nothing. Where a call of its lock is made to fail, it
// is refused and says why, for the case that started it to judge.
TEST(RealShareSecondCopy, IsRefused)
{
    const QString home = qEnvironmentVariable(secondCopyHome);
    if (home.isEmpty()) GTEST_SKIP() << "started by RealShareHome's cases only";
    const std::string fails = qEnvironmentVariable(secondCopyFails).toStdString();
    if (!fails.empty()) {
        files::FileLock::failureHook() = [fails](const char* call) {
            if (call != fails) return 0;
            return fails == "lock" ? EACCES : EIO;
        };
    }
    useHome(home);
    ScriptedUi ui;
    App app;
    EXPECT_FALSE(app.Event_Open());
    files::FileLock::failureHook() = nullptr;
    ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join('|').toStdString();
    std::printf("%s%s\n", qPrintable(secondCopySaid),
                qPrintable(QString(ui.messages.first()).replace('\n', ' ')));
    if (!qEnvironmentVariableIsSet(secondCopyReports)) {
        EXPECT_TRUE(ui.messages.first().contains("déjà ouvert par un autre exemplaire"))
            << ui.messages.first().toStdString();
    }
    EXPECT_FALSE(app.BaseAG->isOpen());
    app.Event_Close();
    platform::Folders::clearOverrides();
}

// ---- Another machine puts another file in the database's place, moves it, or writes into it ----

namespace {

// Each message of a file no longer the one opened (replaced, moved, removed) says so in these words.
const QString movedWords = "depuis que Tavelor Pro l'a ouvert";

QByteArray contentThrough(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// As a synchronisation tool or an editor does through another machine's mount: a copy written
// beside the file, then renamed over it. What it put in place.
QByteArray replaceByRename(const QString& file)
{
    const QByteArray placed = contentThrough(file);
    const QString copy = QFileInfo(file).path() + "/.TavelorProDB.rsd.sync";
    QFile beside(copy);
    if (placed.isEmpty() || !beside.open(QIODevice::WriteOnly) || beside.write(placed) != placed.size())
        return {};
    beside.close();
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()) != 0) return {};
    return placed;
}

// Bytes changed in place through another machine's mount at `at`, the size kept: a descriptor of its
// own, written and closed.
bool writeInPlace(const QString& file, qsizetype at, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), off_t(at)) == bytes.size();
    return ::close(fd) == 0 && written;
}

// The time the server gives a file's last write, asked anew.
std::optional<std::pair<qint64, quint32>> writeTime(const QString& file)
{
    struct statx status {};
    if (::statx(AT_FDCWD, QFile::encodeName(file).constData(), AT_STATX_FORCE_SYNC, STATX_MTIME, &status) !=
        0)
        return std::nullopt;
    return std::make_pair(qint64(status.stx_mtime.tv_sec), quint32(status.stx_mtime.tv_nsec));
}

// The program's next read and save are refused, each saying what happened in French; nothing
// reaches the file another machine sees under `file`, which holds `placed`.
void expectRefusedLeaving(files::Database& db, const QString& file, const QByteArray& placed)
{
    EXPECT_FALSE(db.scalar("select count(*) from Patients").isValid()) << "the read was served";
    EXPECT_TRUE(db.failedOnMovedFile());
    EXPECT_TRUE(lostDatabaseMessage(db, moveddatabase::nothingShown).contains(movedWords))
        << db.errorMessage().toStdString();
    const auto saved = savePatient(db, "DURAND");
    EXPECT_EQ(saved.end, evaluationsave::Outcome::End::Stopped) << "the save was reported done";
    EXPECT_TRUE(saved.message.contains(movedWords)) << saved.message.toStdString();
    EXPECT_EQ(contentThrough(file), placed) << "the file another machine sees was written";
}

}  // namespace

TEST_F(RealShareHome, AFileRenamedOverTheDatabaseIsNeitherReadNorWritten)
{
    ASSERT_TRUE(start());
    ASSERT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed);
    const QString file = database(share.other);
    const QByteArray placed = replaceByRename(file);
    ASSERT_FALSE(placed.isEmpty()) << "the other machine could not replace the file";
    expectRefusedLeaving(*app->BaseAG, file, placed);
    restart();
    ASSERT_TRUE(start());
    EXPECT_EQ(app->BaseAG->scalar("select count(*) from Patients").toInt(), 1);
}

TEST_F(RealShareHome, ADatabaseMovedAsideIsNeitherReadNorWritten)
{
    ASSERT_TRUE(start());
    ASSERT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed);
    const QString file = database(share.other);
    const QString aside = QFileInfo(file).path() + "/ancien.rsd";
    const QByteArray before = contentThrough(file);
    ASSERT_EQ(::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()), 0);
    expectRefusedLeaving(*app->BaseAG, aside, before);
    EXPECT_FALSE(QFileInfo::exists(file)) << "a file was made under the name";
}

// Another machine's write that keeps the size, within the same second as the program's save but a
// later tick of the server's clock: the time of last write tells it to the tick. (Within the very
// tick of the save it cannot tell, as the README says.) A busy machine may take more than the second
// over the save and the write: they are tried again, in a new home once the write was made; a write
// in a later second must be seen all the same.
TEST_F(RealShareHome, AWriteInPlaceWithinTheSecondOfASaveIsSeen)
{
    ASSERT_TRUE(start());
    const int attempts = 5;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(savePatient(*app->BaseAG, "MARTIN").end, evaluationsave::Outcome::End::Committed);
        const QString file = database(share.other);
        // Where the other machine writes, found before the second begins: a name of that save, which a
        // later save leaves where it is.
        const qsizetype at = contentThrough(file).indexOf("MARTIN");
        ASSERT_GE(at, 0);
        bool written = false;
        for (int save = 0; save < 4 && !written; ++save) {
            // At the start of a second, so that the save and the write share it.
            while (QDateTime::currentMSecsSinceEpoch() % 1000 > 50) QThread::msleep(5);
            ASSERT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed);
            const auto saved = writeTime(file);
            ASSERT_TRUE(saved);
            // The second of the save is over before the write: nothing written, the save made again.
            if (QDateTime::currentSecsSinceEpoch() != saved->first) continue;
            ASSERT_TRUE(writeInPlace(file, at, "MARTIX"));
            written = true;
            const auto changed = writeTime(file);
            ASSERT_TRUE(changed);
            // Within the very tick of the save, which the program cannot tell: tried again.
            if (*changed <= *saved) {
                rowDone(QString("%1, attempt %2: the write came within the tick of the save")
                            .arg(share.name)
                            .arg(attempt));
                break;
            }
            expectRefusedLeaving(*app->BaseAG, file, contentThrough(file));
            EXPECT_TRUE(contentThrough(file).contains("MARTIX"));
            if (changed->first == saved->first) return;
            rowDone(QString("%1, attempt %2: the write came %3 s after the save")
                        .arg(share.name)
                        .arg(attempt)
                        .arg(changed->first - saved->first));
        }
        if (!written)
            rowDone(QString("%1, attempt %2: no save left time to write").arg(share.name).arg(attempt));
        ui->messages.clear();
        ASSERT_TRUE(startInNewHome(QString("again%1").arg(attempt)));
    }
    GTEST_SKIP() << "the save and the write never shared a second in " << attempts << " attempts";
}

// The database removed, or replaced by a rename, while the program holds it, by this machine or by
// another one: the content the program alone still holds is kept whole, at the database's name when
// it is free, else beside it, and the message says where.
TEST_F(RealShareHome, AFileRemovedOrRenamedOverIsKeptWhole)
{
    auto readAll = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // What each share was seen to do. NFS hides a file its own client removes under a name of its
    // own and frees the name; the server frees a file another machine removes, which no descriptor
    // reads any more (ESTALE): the content cannot be kept, and the message says why. SMB keeps the
    // name of a file removed while open until the last close, and refuses to rename another file over
    // one the program holds through the same mount, yet leaves it removed. Another machine's removal or
    // rename over it is seen as a change at once (the server has no file under the name), but the held
    // file still shows its name and a link, as after a move by another machine, where nothing may be
    // made under the name: there it is refused without a copy, and those cases are not run.
    enum class Kept { AtItsName, Beside, Unreadable };
    const bool smb = share.name == "smb";
    struct Case {
        const char* what;
        QString root;
        bool renamedOver;
        Kept kept;
    };
    QList<Case> cases = {
        {"removed by this machine", share.mine, false, smb ? Kept::Beside : Kept::AtItsName},
        {"renamed over by this machine", share.mine, true, Kept::Beside},
    };
    if (!smb) cases.append({"removed by another machine", share.other, false, Kept::Unreadable});
    if (!smb) cases.append({"renamed over by another machine", share.other, true, Kept::Unreadable});
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A home of its own for each.
        const QString name = QString("held%1").arg(++number);
        const QString mine = home(share.mine) + "/" + name;
        ASSERT_TRUE(makeHome(mine));
        restart();
        useHome(mine);
        ASSERT_TRUE(start());
        for (const char* nom : {"DUPONT", "DURAND", "MARTIN", "MOREAU", "LEROY"})
            ASSERT_EQ(savePatient(*app->BaseAG, nom).end, evaluationsave::Outcome::End::Committed);
        const QString database = mine + "/Documents/TavelorProDB.rsd";
        const QByteArray held = readAll(database);
        ASSERT_FALSE(held.isEmpty());
        const QByteArray theirs =
            QFile::encodeName(home(c.root) + "/" + name + "/Documents/TavelorProDB.rsd");
        bool renamed = false;
        if (c.renamedOver) {
            const int fd = ::open((theirs + ".new").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0) << std::strerror(errno);
            ASSERT_EQ(::write(fd, "une autre version", 17), 17);
            ::close(fd);
            renamed = ::rename((theirs + ".new").constData(), theirs.constData()) == 0;
            // SMB refuses a rename over the file the program holds through the same mount, yet leaves
            // that file removed (with no link, under its name until the last close).
            if (!renamed) std::printf("%s, %s: %s\n", qPrintable(share.name), c.what, std::strerror(errno));
            ASSERT_TRUE(renamed || smb) << std::strerror(errno);
        } else {
            ASSERT_EQ(::unlink(theirs.constData()), 0) << std::strerror(errno);
        }
        // Another machine's change shows once the client's attribute cache runs out (a few seconds):
        // the program's next read after that meets it.
        QElapsedTimer waited;
        waited.start();
        while (app->BaseAG->scalar("select count(*) from Patients").isValid() && waited.elapsed() < 30000)
            QThread::msleep(500);
        ASSERT_TRUE(app->BaseAG->failedOnMovedFile()) << "not seen after 30 s";
        const QString said = lostDatabaseMessage(*app->BaseAG, moveddatabase::nothingShown);
        rowDone(QString("%1, %2: %3").arg(share.name, c.what, said));
        ui->messages.clear();
        restart();
        EXPECT_TRUE(ui->messages.isEmpty()) << "said once: " << ui->messages.join('|').toStdString();
        const QStringList kept =
            QDir(mine + "/Documents").entryList({"TavelorProDB (conservé le *).rsd"}, QDir::Files);
        if (c.kept == Kept::AtItsName) {
            EXPECT_TRUE(said.contains("réécrit à sa place")) << said.toStdString();
            EXPECT_EQ(readAll(database), held) << "the content held, byte for byte, at its name";
            EXPECT_TRUE(kept.isEmpty());
        } else if (c.kept == Kept::Beside) {
            ASSERT_EQ(kept.size(), 1);
            const QString copy = mine + "/Documents/" + kept.first();
            EXPECT_TRUE(said.contains(copy)) << said.toStdString();
            EXPECT_EQ(readAll(copy), held) << "the content held, byte for byte, beside";
        } else {
            EXPECT_TRUE(said.contains("ne peut plus être lu") && said.contains(files::systemCause(ESTALE)))
                << said.toStdString();
            EXPECT_TRUE(kept.isEmpty());
        }
        if (renamed) {
            EXPECT_EQ(readAll(database), "une autre version") << "the file in place untouched";
        }
    }
}

// ---- A lock the server let go: a restart, a connection cut, a lock manager's failover, a lease lost

namespace {

using Check = files::FileLock::Check;

// A command of the guest's servers, run as root by bash: its status, -1 when it did not end.
int onTheServer(const QString& command)
{
    QProcess bash;
    bash.setProcessChannelMode(QProcess::ForwardedChannels);
    bash.start("bash", {"-c", command});
    if (!bash.waitForFinished(60000)) {
        bash.kill();
        bash.waitForFinished();
        return -1;
    }
    return bash.exitStatus() == QProcess::NormalExit ? bash.exitCode() : -1;
}

// The answers of the program's watch on its lock, its events run until they are `enough` or `ms` have
// passed.
QList<Check> answersUntil(const App& app, const std::function<bool(const QList<Check>&)>& enough, int ms)
{
    QList<Check> answers;
    const files::LockWatch* watch = app.lockWatch();
    if (!watch) return answers;
    QEventLoop loop;
    QObject::connect(watch, &files::LockWatch::answered, &loop, [&](Check answer) {
        answers << answer;
        if (enough(answers)) loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return answers;
}

// The first `count` answers.
QList<Check> lockAnswers(const App& app, int count, int ms)
{
    return answersUntil(
        app, [count](const QList<Check>& answers) { return answers.size() >= count; }, ms);
}

// The answers until the watch gives `wanted`: a client still reconnecting to its server answers
// nothing certain first.
QList<Check> answersUntil(const App& app, Check wanted, int ms)
{
    return answersUntil(
        app, [wanted](const QList<Check>& answers) { return answers.last() == wanted; }, ms);
}

// Every smbd ended and Samba started again, as an update or a restart of the server does.
const char* const smbRestart =
    "pkill -x smbd; while pgrep -x smbd >/dev/null; do sleep 0.1; done; smbd -D; "
    "until : 2>/dev/null >/dev/tcp/127.0.0.1/445; do sleep 0.1; done";

// Samba started where it is not running, once it listens.
const char* const smbStart =
    "pgrep -x smbd >/dev/null || smbd -D; until : 2>/dev/null >/dev/tcp/127.0.0.1/445; do sleep 0.1; done";

// Samba away for 15 s: every smbd ended, and started again in the background.
const char* const smbStop =
    "pkill -x smbd; while pgrep -x smbd >/dev/null; do sleep 0.1; done; (sleep 15; smbd -D) >/dev/null 2>&1 "
    "&";

// Only this machine's connection, the one to 127.0.0.1, ended at the server (a network's drop, a
// laptop's sleep): the smbd serving it.
const char* const smbCut =
    "kill $(ss -Htnp state established '( sport = :445 )' | "
    "awk '$3 == \"127.0.0.1:445\"' | grep -o 'pid=[0-9]*' | cut -d= -f2)";

// A command run on the server from any thread, as the program's calls into the share are made in
// threads of their own: its status.
int onTheServerFromAnyThread(const QString& command)
{
    QString quoted = command;
    quoted.replace("'", "'\\''");
    const int status = std::system(QString("bash -c '%1'").arg(quoted).toLocal8Bit().constData());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The watch's question held in its thread before its first call into the share, until let go: what
// the test does meanwhile comes before the program asks the server anything by itself. The looks asked
// after it, each in a thread of its own too, are not held. The calls into the share are noted by name. A
// thread may outlive the object with a copy of the hook: what the hook touches outlives it too.
class HeldQuestion {
public:
    HeldQuestion() : state_(std::make_shared<State>())
    {
        files::FileLock::failureHook() = [state = state_](const char* call) {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->calls += std::string(call) + " ";
            if (std::string(call) != "probe" || state->asked) return 0;
            state->asked = true;
            state->changed.wait(lock, [&] { return state->let; });
            return 0;
        };
    }
    ~HeldQuestion()
    {
        letGo();
        files::FileLock::failureHook() = nullptr;
    }
    HeldQuestion(const HeldQuestion&) = delete;
    HeldQuestion& operator=(const HeldQuestion&) = delete;
    // The program's events run until its watch asks, or 30 s.
    bool waitAsked()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            {
                const std::lock_guard<std::mutex> lock(state_->mutex);
                if (state_->asked) return true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        }
        return false;
    }
    void letGo()
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        state_->let = true;
        state_->changed.notify_all();
    }
    // The calls into the share made so far, by name, and forgotten.
    std::string calls()
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        return std::exchange(state_->calls, std::string());
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::string calls;
        bool asked = false;
        bool let = false;
    };
    std::shared_ptr<State> state_;
};

std::string said(const QList<Check>& answers)
{
    std::string text;
    for (const Check answer : answers)
        text += answer == Check::Held ? "held " : answer == Check::Lost ? "lost " : "unknown ";
    return text.empty() ? "no answer" : text;
}

}  // namespace

// The server lets the program's lock go and says nothing (Samba restarted or this machine's
// connection cut, NFSv3's lock manager dropping the export's locks): within seconds of the server
// being back the program holds its lock again, a second copy is refused and saves go on; when
// another copy took the lock first, the program says its lock was lost and writes nothing more. The
// SMB client reconnects by itself and goes on granting the lock from its cache, even where another
// machine took it at the server (only the flush through the handle finds it: without it, the cases of
// another copy first on SMB fail); Samba keeps the handle of a connection cut for a while, its lock
// with it, unless another machine asks for the file meanwhile. The events with another copy first, or
// without: two cases, each well within the time a run of the tests on a share has.
void RealShareHome::serverLetsTheLockGo(bool anotherCopyFirst)
{
    struct Event {
        const char* what;
        const char* command;
        bool anotherCopyFirst;
        enum { Held, Lost } then;
    };
    QList<Event> events;
    if (share.name == "smb") {
        events = {{"Samba restarted", smbRestart, false, Event::Held},
                  {"Samba restarted, another copy first", smbRestart, true, Event::Lost},
                  {"this machine's connection cut", smbCut, false, Event::Held},
                  {"this machine's connection cut, another copy first", smbCut, true, Event::Lost}};
    } else if (share.name == "nfs3") {
        events = {{"the export's locks dropped", "echo /srv/nfs > /proc/fs/nfsd/unlock_filesystem", false,
                   Event::Held},
                  {"the export's locks dropped, another copy first",
                   "echo /srv/nfs > /proc/fs/nfsd/unlock_filesystem", true, Event::Lost}};
    } else {
        GTEST_SKIP() << "SMB and NFSv3: NFSv4 reclaims its locks itself";
    }
    for (const Event& event : events) {
        if (event.anotherCopyFirst != anotherCopyFirst) continue;
        SCOPED_TRACE(event.what);
        QElapsedTimer took;
        took.start();
        restart();
        ASSERT_TRUE(start());
        ASSERT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed);
        // Just after an answer, no question is under way: the server's act and another copy's lock
        // come before the next.
        ASSERT_EQ(said(lockAnswers(*app, 1, 20000)), "held ");
        ASSERT_EQ(onTheServer(event.command), 0);
        files::FileLock anotherCopy;
        if (event.anotherCopyFirst) {
            ASSERT_EQ(anotherCopy.take(database(share.other)), files::FileLock::Outcome::Held)
                << "the server kept the program's lock";
        }
        // Lost, or held again once the server is back and asked again after that. Nothing opens the file
        // through the other mount before: Samba would give up the handle it keeps for this machine.
        QList<Check> answers =
            answersUntil(*app, event.then == Event::Held ? Check::Held : Check::Lost, 30000);
        if (event.then == Event::Lost) {
            EXPECT_EQ(said(answers.mid(answers.size() - 1)), "lost ") << said(answers);
            const QByteArray before = contentThrough(database(share.other));
            const auto saved = savePatient(*app->BaseAG, "DURAND");
            EXPECT_EQ(saved.end, evaluationsave::Outcome::End::Stopped);
            EXPECT_TRUE(saved.message.contains("a perdu le verrou")) << saved.message.toStdString();
            EXPECT_FALSE(app->BaseAG->scalar("select count(*) from Patients").isValid())
                << "read after the loss";
            EXPECT_EQ(contentThrough(database(share.other)), before) << "written after the loss";
            rowDone(QString("%1, %2: %3 ms").arg(share.name, event.what).arg(took.elapsed()));
            continue;
        }
        answers += lockAnswers(*app, 1, 20000);
        EXPECT_EQ(said(answers.mid(answers.size() - 2)), "held held ") << said(answers);
        const QString refused = secondCopyOn(share.other);
        EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
        const int patients = app->BaseAG->scalar("select count(*) from Patients").toInt();
        EXPECT_EQ(savePatient(*app->BaseAG, "DURAND").end, evaluationsave::Outcome::End::Committed);
        EXPECT_EQ(app->BaseAG->scalar("select count(*) from Patients").toInt(), patients + 1);
        EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
        rowDone(QString("%1, %2: %3 ms").arg(share.name, event.what).arg(took.elapsed()));
    }
}

TEST_F(RealShareHome, ALockTheServerLetGoIsTakenBack) { serverLetsTheLockGo(false); }

TEST_F(RealShareHome, ALockTheServerLetGoToAnotherCopyIsSaidLost) { serverLetsTheLockGo(true); }

// The server came back (Samba restarted or this machine's connection cut, NFSv3's locks dropped, the
// NFS server restarted) and the database was removed through this machine's own mount at once, before
// the program took its lock back: at once, or once the client reconnected. The watch's question is held
// until then, so that the program asks the server nothing by itself before the removal. The next
// action refuses the file, and the content is kept wherever it can still be read (NFS's client keeps a
// file its own machine removes while open under a hidden name); where it cannot (no handle of the
// program left at the SMB server, the file gone there), the program says so, and nothing is left of the
// file at the server. Never an empty file under the name.
TEST_F(RealShareHome, ADatabaseRemovedAsTheServerComesBackIsKeptOrSaidLostTruly)
{
    struct Event {
        const char* what;
        const char* command;
    };
    QList<Event> events;
    if (share.name == "smb") {
        events = {{"Samba restarted", smbRestart}, {"this machine's connection cut", smbCut}};
    } else if (share.name == "nfs3") {
        events = {{"the export's locks dropped", "echo /srv/nfs > /proc/fs/nfsd/unlock_filesystem"}};
    } else {
        events = {{"the NFS server restarted", "rpc.nfsd 0 && rpc.nfsd 8"}};
    }
    const bool smb = share.name == "smb";
    int number = 0;
    for (const Event& event : events) {
        for (const bool reconnected : {false, true}) {
            const std::string what =
                std::string(event.what) + (reconnected ? ", the client reconnected" : ", at once");
            SCOPED_TRACE(what);
            const QString name = QString("removed%1").arg(++number);
            const QString mine = home(share.mine) + "/" + name;
            ASSERT_TRUE(makeHome(mine));
            restart();
            useHome(mine);
            ASSERT_TRUE(start());
            for (const char* nom : {"DUPONT", "DURAND", "MARTIN"})
                ASSERT_EQ(savePatient(*app->BaseAG, nom).end, evaluationsave::Outcome::End::Committed);
            const QString database = mine + "/Documents/TavelorProDB.rsd";
            const QByteArray held = contentThrough(database);
            ASSERT_FALSE(held.isEmpty());
            ASSERT_EQ(said(lockAnswers(*app, 1, 20000)), "held ");
            HeldQuestion question;
            ASSERT_TRUE(question.waitAsked()) << "the watch asked nothing";
            ASSERT_EQ(onTheServer(event.command), 0);
            if (reconnected) {
                // A request of this machine to the server: the client reconnects for it.
                ASSERT_FALSE(contentThrough(mine + "/config/tavelorpro.pref").isEmpty());
            }
            ASSERT_EQ(::unlink(QFile::encodeName(database).constData()), 0) << std::strerror(errno);
            question.calls();
            EXPECT_FALSE(app->BaseAG->scalar("select count(*) from Patients").isValid())
                << "read after the removal";
            EXPECT_TRUE(files::isRefused(app->BaseAG->fileState()));
            const QString message = lostDatabaseMessage(*app->BaseAG, moveddatabase::nothingShown);
            const files::KeptCopy kept = app->BaseAG->keptCopy();
            rowDone(QString("%1, %2: %3 (calls: %4)")
                        .arg(share.name, QString::fromStdString(what), message,
                             QString::fromStdString(question.calls())));
            question.letGo();
            if (!kept.path.isEmpty()) {
                EXPECT_EQ(contentThrough(kept.path), held) << "the content held, byte for byte";
            } else {
                // Said lost only where nothing of it is left to read: never on NFS.
                EXPECT_TRUE(smb) << "not kept: " << kept.problem.toStdString();
                EXPECT_TRUE(kept.unreadable) << kept.problem.toStdString();
                EXPECT_TRUE(message.contains("ne peut plus être lu") &&
                            message.contains("n'a pas pu le conserver"))
                    << message.toStdString();
                // The share's own folder at the server (guest-init.sh): nothing of the file is left.
                const QString atTheServer = home("/srv/smb") + "/" + name + "/Documents";
                ASSERT_TRUE(QFileInfo(atTheServer).isDir()) << atTheServer.toStdString();
                for (const QString& file : QDir(atTheServer).entryList(QDir::Files | QDir::Hidden)) {
                    EXPECT_NE(contentThrough(atTheServer + "/" + file), held)
                        << "the content is still at the server: " << file.toStdString();
                }
            }
            // The watch's question ends before the program does.
            lockAnswers(*app, 1, 30000);
            ui->messages.clear();
            restart();
            if (QFileInfo::exists(database)) {
                EXPECT_EQ(contentThrough(database), held) << "another file made under the name";
            }
        }
    }
}

// Samba restarted, then again, or away 15 s, while the program takes its lock back (at the take-back's
// lock, relock and unlock calls, and at the reopen's name check: forced through the calls' seam, in
// the thread each call is made in), and no other copy holds the lock: it is taken back, never said
// lost, held at the server as another machine finds it, and saves go on.
TEST_F(RealShareHome, ALockTakenBackWhileTheServerRestartsAgainIsNeverSaidLost)
{
    if (share.name != "smb") GTEST_SKIP() << "SMB only: a server that forgets the handles of its clients";
    const struct {
        const char* call;
        const char* command;
        const char* what;
    } moments[] = {
        {"lock", smbRestart, "Samba restarted at the lock"},
        {"relock", smbRestart, "Samba restarted at the lock asked again"},
        {"unlock", smbRestart, "Samba restarted at the letting go"},
        {"name", smbRestart, "Samba restarted at the name check"},
        {"lock", smbStop, "Samba away 15 s from the lock"},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.what);
        QElapsedTimer took;
        took.start();
        restart();
        ASSERT_TRUE(start());
        ASSERT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed);
        ASSERT_EQ(said(lockAnswers(*app, 1, 20000)), "held ");
        // What the hook touches outlives the case: a call may linger in its thread.
        struct Seen {
            std::atomic<bool> opened{false};
            std::atomic<bool> acted{false};
            std::mutex mutex;
            std::string calls;
        };
        const auto seen = std::make_shared<Seen>();
        std::atomic<bool>& acted = seen->acted;
        files::FileLock::failureHook() = [seen, took, call = std::string(moment.call),
                                          command = QString(moment.command)](const char* made) {
            const std::string name = made;
            if (name == "open") seen->opened = true;
            if (!seen->opened) return 0;
            {
                const std::lock_guard<std::mutex> lock(seen->mutex);
                seen->calls += QString("%1@%2 ").arg(made).arg(took.elapsed()).toStdString();
            }
            if (name == call && !seen->acted.exchange(true)) onTheServerFromAnyThread(command);
            return 0;
        };
        ASSERT_EQ(onTheServer(smbRestart), 0);
        QList<Check> answers = answersUntil(
            *app,
            [&](const QList<Check>& got) {
                return got.last() == Check::Lost || (acted && got.size() >= 2 && got.last() == Check::Held &&
                                                     got[got.size() - 2] == Check::Held);
            },
            180000);
        files::FileLock::failureHook() = nullptr;
        EXPECT_TRUE(acted) << "the take-back never reached its call";
        EXPECT_FALSE(answers.contains(Check::Lost)) << said(answers);
        EXPECT_FALSE(app->BaseAG->lock().lost());
        EXPECT_EQ(lockFoundThrough(database(share.other)), "") << "the lock is not held at the server";
        EXPECT_EQ(savePatient(*app->BaseAG, "DURAND").end, evaluationsave::Outcome::End::Committed);
        EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
        // A second copy, on this machine (a double click) or another, while the first holds its lock
        // again: refused, and never said free of other holders; this machine's client may know the
        // first copy's lock from its cache only.
        QStringList seconds;
        for (const QString& root : {share.mine, share.other}) {
            QString words;
            const QString refused = secondCopyOn(root, nullptr, &words);
            EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
            EXPECT_TRUE(words.contains("déjà ouvert par un autre exemplaire") ||
                        (root == share.other && words.contains("sans dire qui le tient")))
                << root.toStdString() << ": " << words.toStdString();
            seconds << words;
        }
        const std::lock_guard<std::mutex> lock(seen->mutex);
        rowDone(QString("%1: %2, %3 ms; calls: %4; second copies: %5")
                    .arg(moment.what, QString::fromStdString(said(answers)))
                    .arg(took.elapsed())
                    .arg(QString::fromStdString(seen->calls), seconds.join(" | ")));
    }
}

// NFS: another machine removes the database in the seconds after the server restarted, and the session
// ends (a logout) before the program asks the server anything more (the watch's question held). What
// it held and could not keep is recorded as it ends, and told by the next start, as the server tells
// it: the client's copy of the file's attributes still shows it whole under its name.
TEST_F(RealShareHome, ADatabaseAnotherMachineRemovesAfterTheServerRestartedIsToldAtTheNextStart)
{
    if (share.name == "smb") GTEST_SKIP() << "NFS: another machine's removal frees the file at the server";
    ASSERT_TRUE(start());
    for (const char* nom : {"DUPONT", "DURAND", "MARTIN"})
        ASSERT_EQ(savePatient(*app->BaseAG, nom).end, evaluationsave::Outcome::End::Committed);
    const QString file = database(share.mine);
    ASSERT_EQ(onTheServer("rpc.nfsd 0 && rpc.nfsd 8"), 0);
    // Twelve seconds of the program's events: its watch asks the server again meanwhile.
    const QList<Check> answers = answersUntil(
        *app, [](const QList<Check>&) { return false; }, 12000);
    {
        HeldQuestion question;
        ASSERT_TRUE(question.waitAsked()) << "the watch asked nothing";
        question.calls();
        ASSERT_EQ(::unlink(QFile::encodeName(database(share.other)).constData()), 0) << std::strerror(errno);
        QElapsedTimer removed;
        removed.start();
        while (removed.elapsed() < 4000) QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        app->EndOfSession();
        closeAllWindows();
        app->Event_Close();
        EXPECT_EQ(question.calls(), "") << "the program asked the server between the removal and the end";
    }
    EXPECT_TRUE(ui->messages.isEmpty())
        << "said as the session ends: " << ui->messages.join('|').toStdString();
    ui->messages.clear();
    app = std::make_unique<App>();
    const bool keptAtItsName = QFileInfo::exists(file);
    if (!keptAtItsName) ui->answer("Quitter");
    EXPECT_EQ(app->Event_Open(), keptAtItsName);
    ASSERT_EQ(ui->messages.size(), 1)
        << "the next start says only: "
        << (ui->questions.isEmpty() ? "nothing" : ui->questions.first().message.toStdString());
    EXPECT_TRUE(ui->messages.first().contains("« " + file + " »") &&
                ui->messages.first().contains("supprimé"))
        << ui->messages.first().toStdString();
    std::printf("%s: watch %s; next start: %s\n", qPrintable(share.name), said(answers).c_str(),
                qPrintable(ui->messages.first()));
}

// A second copy whose lock is refused while its system names no holder is told free of other holders
// only where a server said so. The copy this program runs holds the database, and the second copy's
// question who holds it goes unanswered (made to fail in its process): this machine's own list of locks
// names the first copy through this machine's mount; through another machine's, nothing names it. With
// no copy running, the lock refused (made to fail) where the system names no holder: the NFS server's
// word is the server's, the SMB client's may come from its cache.
TEST_F(RealShareHome, ALockRefusedIsSaidFreeOfHoldersOnlyWhereTheServerSaysSo)
{
    const QString copy = "déjà ouvert par un autre exemplaire";
    const QString untold = "refuse de le verrouiller, sans dire qui le tient";
    const QString free = "refuse de le verrouiller, alors qu'aucun autre programme ne le tient";
    const bool smb = share.name == "smb";
    // The NFS client may list its locks or not; the SMB client was seen to.
    const struct {
        const char* what;
        bool firstCopy;
        QString root;
        const char* fails;
        QStringList said;  // any of them
    } rows[] = {
        {"a copy running, asked through this machine's mount", true, share.mine, "holder",
         smb ? QStringList{copy} : QStringList{copy, untold}},
        {"a copy running, asked through another machine's mount", true, share.other, "holder", {untold}},
        {"no copy running, the lock refused", false, share.mine, "lock", {smb ? untold : free}},
    };
    ASSERT_TRUE(start());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.firstCopy) restart();
        // Another machine sharing the home finds there the note of the database used last, under this
        // machine's mount of the share, which the guest's mounts tell apart by their names only.
        if (row.root == share.other) QFile::remove(home(share.mine) + "/config/tavelorpro.base");
        QString said;
        const QString refused = secondCopyOn(row.root, row.fails, &said);
        EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
        EXPECT_TRUE(std::any_of(row.said.cbegin(), row.said.cend(), [&](const QString& words) {
            return said.contains(words);
        })) << said.toStdString();
        rowDone(QString("%1, %2: %3").arg(share.name, row.what, said));
    }
}

// The configuration folder on the share while Samba is stopped, and at once when it is back, its
// client reconnecting: a start says that the folder's server does not answer, naming the folder, or
// starts; it never says that a folder or a file is not there, nor asks before making a new database.
TEST_F(RealShareHome, AStartWhileTheServerDoesNotAnswerSaysSo)
{
    if (share.name != "smb") GTEST_SKIP() << "SMB: a server stopped, whose client answers at once";
    ASSERT_TRUE(start());
    restart();
    // Samba runs again whatever the case meets.
    struct Started {
        ~Started() { onTheServer(smbStart); }
    } started;
    const QString folder = home(share.mine) + "/config";
    const struct {
        const char* what;
        const char* command;
        bool answers;
    } rows[] = {
        {"Samba stopped", "pkill -x smbd; while pgrep -x smbd >/dev/null; do sleep 0.1; done", false},
        {"Samba started again, its client reconnecting", smbStart, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(onTheServer(row.command), 0);
        ui->messages.clear();
        const bool opened = app->Event_Open();
        const QString said = ui->messages.join('|');
        for (const char* missing :
             {"Il n'y a pas de dossier", "introuvable", "ne trouve pas", "ne peut être créé"})
            EXPECT_FALSE(said.contains(missing)) << said.toStdString();
        if (!row.answers) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(said,
                      "Le dossier des préférences « " + folder +
                          " » est sur un partage réseau dont le serveur ne répond pas (" +
                          files::systemCause(EHOSTDOWN) +
                          "). Vérifiez que le partage est joignable (le réseau, le serveur), puis relancez "
                          "Tavelor Pro.");
        } else if (!opened) {
            EXPECT_TRUE(said.contains("dont le serveur ne répond pas")) << said.toStdString();
        }
        rowDone(QString("%1: %2").arg(row.what, opened ? "started" : said));
        ui->messages.clear();
        restart();
    }
}

// NFSv4: the server revokes the client's state (its lease given up, as after a cut longer than the
// lease where another client asked for the lock): the read through the lock's descriptor fails, the
// program says its lock was lost and writes nothing.
TEST_F(RealShareHome, ALeaseTheNfs4ServerRevokedIsSaidLost)
{
    if (share.name != "nfs4") GTEST_SKIP() << "NFSv4 only";
    ASSERT_TRUE(start());
    ASSERT_EQ(savePatient(*app->BaseAG, "DUPONT").end, evaluationsave::Outcome::End::Committed);
    const QByteArray before = contentThrough(database(share.server));
    ASSERT_EQ(onTheServer("for client in /proc/fs/nfsd/clients/*/ctl; do echo expire > $client; done"), 0);
    const QList<Check> answers = lockAnswers(*app, 1, 30000);
    EXPECT_EQ(said(answers), "lost ");
    const int flags = ::fcntl(app->BaseAG->lock().descriptor(), F_GETFL);
    EXPECT_FALSE(flags & O_DIRECT) << "direct reads left on the lock's descriptor";
    const auto saved = savePatient(*app->BaseAG, "DURAND");
    EXPECT_EQ(saved.end, evaluationsave::Outcome::End::Stopped);
    EXPECT_TRUE(saved.message.contains("a perdu le verrou")) << saved.message.toStdString();
    EXPECT_EQ(contentThrough(database(share.server)), before) << "written after the loss";
}

// A true first start makes the preferences file empty, asks, then writes the answer over it; a
// later rewrite replaces it too. Samba refuses a rename over a file the client holds open.
TEST_F(RealShareHome, TheFirstStartWritesThePreferencesAndARewriteReplacesThem)
{
    const QString preferences = home(share.mine) + "/config/tavelorpro.pref";
    ASSERT_TRUE(QFile::remove(preferences));
    ui->answer("Non");
    ASSERT_TRUE(start());
    EXPECT_EQ(ui->questions.size(), 1);
    auto content = [&] {
        QFile file(preferences);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    };
    EXPECT_EQ(content(), "recherchemaj;non\n");

    app->majauto = "oui";
    const files::WriteOutcome rewritten = app->WritePreferences();
    EXPECT_TRUE(rewritten.isWritten()) << std::strerror(rewritten.error);
    EXPECT_EQ(content(), "recherchemaj;oui\n");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
}
