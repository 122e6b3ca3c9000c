#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

#include "files/RunRecord.h"
#include "support/AsTheUser.h"
#include "support/TestFiles.h"

// The record of what runs kept or refused (tavelorpro.garde): read, it tells what it is; one that cannot be
// read is never taken for an empty one, nor written over; two writers at once lose nothing of each other's.
namespace {

files::RecordedJournal journalNumbered(int n)
{
    files::RecordedJournal journal;
    journal.journal = QStringLiteral("/documents/base %1.rsd-journal").arg(n);
    journal.database = QStringLiteral("/documents/base %1.rsd").arg(n);
    journal.device = 1;
    journal.inode = quint64(n);
    journal.size = 512;
    journal.header = QByteArray(16, char(n));
    return journal;
}

// A folder of the test's that the user the test meets the file system as may write.
class UsersFolder {
public:
    UsersFolder()
    {
        ok_ = QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                     QFileDevice::ExeOther) &&
              QDir(dir_.path()).mkdir("config") && AsTheUser::give(path());
    }
    bool ok() const { return ok_; }
    QString path() const { return dir_.filePath("config"); }
    QString record() const { return QDir(path()).filePath("tavelorpro.garde"); }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

// Whether `done` comes true within a long deadline, looked at every millisecond: what it waits for is an
// event, never a length of time.
bool comesTrue(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000) QThread::msleep(1);
    return done();
}

}  // namespace

// Each way a record may be unusable is told as such, with why; a change to it is not written, and what
// stands at its name is left byte for byte, mode and kind as they were: what it held may be read again
// once the user has seen to it. A change that would take a record past its size is not written either.
TEST(RunRecord, ARecordThatCannotBeReadIsToldWhyAndNeverWrittenOver)
{
    using State = files::RecordRead::State;
    // A whole record, to cut short.
    QByteArray whole;
    {
        QTemporaryDir dir;
        const files::RunRecordFile record(dir.filePath("garde"), {});
        for (int n = 0; n < 3; ++n) ASSERT_TRUE(record.noteJournal(journalNumbered(n)).isWritten());
        whole = contentOf(record.path());
        ASSERT_EQ(files::RecordRead::of(record.path()).state, State::Read);
    }
    QByteArray large = "{\"copies\": [], \"journals\": [], \"note\": \"";
    large += QByteArray(int(files::runRecordLimit), 'x') + "\"}";
    // Within a journal's room of its limit.
    QByteArray almostFull;
    {
        files::RunRecord full;
        full.journals << journalNumbered(0);
        const qsizetype each = full.bytes().size() - files::RunRecord().bytes().size();
        while (full.bytes().size() + each < files::runRecordLimit)
            for (qsizetype n = (files::runRecordLimit - full.bytes().size()) / each / 2 + 1; n > 0; --n)
                full.journals << journalNumbered(int(full.journals.size()));
        almostFull = full.bytes();
        ASSERT_LE(almostFull.size(), files::runRecordLimit);
    }
    enum class Made { File, Folder, Unreadable };
    const struct {
        const char* name;
        Made made;
        QByteArray bytes;
        State state;
    } cases[] = {
        {"cut short", Made::File, whole.left(whole.size() / 2), State::NotARecord},
        {"cut to nothing", Made::File, QByteArray(), State::NotARecord},
        {"another program's text", Made::File, "recherchemaj;oui\n", State::NotARecord},
        {"another program's JSON", Made::File, "{\"fenetres\": [1, 2]}", State::NotARecord},
        {"past its size limit", Made::File, large, State::TooLarge},
        {"a folder at its name", Made::Folder, {}, State::NotAFile},
        {"unreadable by its user", Made::Unreadable, whole, State::Unreadable},
        {"a change taking it past its size limit", Made::File, almostFull, State::Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsersFolder folder;
        ASSERT_TRUE(folder.ok());
        const QString path = folder.record();
        if (c.made == Made::Folder) {
            ASSERT_TRUE(QDir().mkdir(path));
            ASSERT_TRUE(QFile(path + "/garde d'avant").open(QIODevice::WriteOnly));
        } else {
            ASSERT_NO_FATAL_FAILURE(write(path, c.bytes, c.made == Made::Unreadable ? 0000 : 0600));
            ASSERT_TRUE(AsTheUser::give(path));
        }
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        AsTheUser user;
        ASSERT_TRUE(user.ok());

        const files::RecordRead read = files::RecordRead::of(path);
        EXPECT_EQ(read.state, c.state);
        if (c.state != State::Read) {
            EXPECT_TRUE(read.record.copies.isEmpty() && read.record.journals.isEmpty());
        }
        if (c.made == Made::Unreadable) {
            EXPECT_EQ(read.error, EACCES);
        }
        if (c.made == Made::Folder) {
            EXPECT_TRUE(read.folder);
        }

        const files::RunRecordFile record(path, {});
        // A journal the size of the most a record may lack; and a lost database, small.
        files::RecordedJournal big = journalNumbered(100000);
        big.header = QByteArray(2048, 'j');
        EXPECT_FALSE(record.noteJournal(big).isWritten());
        if (c.state != State::Read) {
            EXPECT_FALSE(record.noteLost("/documents/base.rsd", "le disque est plein").isWritten());
        }
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (c.made == Made::Folder) {
            EXPECT_TRUE(QFile::exists(path + "/garde d'avant"));
        } else {
            EXPECT_EQ(after.st_size, before.st_size);
        }
    }
}

// Two writers at the same moment, each with a description of the record's files of its own (threads, as
// two processes are): the second to come waits for the first, and reads what the first wrote. The moment
// is forced: the second starts once the first has read the record and before it writes it.
TEST(RunRecord, TwoWritersAtOnceLoseNothingOfEachOther)
{
    enum class Writers { TwoNotes, TwoStartsNaming };
    for (const Writers writers : {Writers::TwoNotes, Writers::TwoStartsNaming}) {
        SCOPED_TRACE(writers == Writers::TwoNotes ? "two notes" : "two starts naming what an ended run kept");
        QTemporaryDir dir;
        const QString path = dir.filePath("tavelorpro.garde");
        const QString copy = dir.filePath("base (conservé).rsd");
        if (writers == Writers::TwoStartsNaming) {
            // Kept by a run that has ended, and never said.
            QFile file(copy);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.write(QByteArray(4096, 'b')) == 4096 && file.flush());
            const files::RunRecordFile ended(path, {});
            ASSERT_TRUE(ended.noteCopy(dir.filePath("base.rsd"), copy, QString(), file.handle()).isWritten());
            ASSERT_TRUE(ended.noteWhole(copy, file.handle()).isWritten());
        }
        const auto first = std::make_shared<files::RecordRun>();
        const auto second = std::make_shared<files::RecordRun>();
        std::atomic<bool> waiting = false;
        std::atomic<bool> secondDone = false;
        int named = 0;
        std::atomic<int> secondNamed = 0;
        std::thread other;
        const std::thread::id firstThread = std::this_thread::get_id();
        auto write = [&](const std::shared_ptr<files::RecordRun>& run, int n) {
            const files::RunRecordFile record(path, {}, run);
            if (writers == Writers::TwoNotes)
                return record.noteJournal(journalNumbered(n)).isWritten() ? 0 : -1;
            return int(record.takeUnsaid().copies.size());
        };
        files::RunRecordFile::hook() = [&](const char* moment) {
            if (std::string(moment) == "waiting") waiting = true;
            if (std::string(moment) != "read" || std::this_thread::get_id() != firstThread ||
                other.joinable())
                return;
            other = std::thread([&] {
                secondNamed = write(second, 2);
                secondDone = true;
            });
            ASSERT_TRUE(comesTrue([&] { return waiting || secondDone; }));
        };
        named = write(first, 1);
        other.join();
        files::RunRecordFile::hook() = nullptr;
        EXPECT_TRUE(waiting) << "the second did not wait for the first";

        const files::RecordRead read = files::RecordRead::of(path);
        ASSERT_EQ(read.state, files::RecordRead::State::Read);
        if (writers == Writers::TwoNotes) {
            EXPECT_EQ(named, 0);
            EXPECT_EQ(secondNamed, 0);
            EXPECT_EQ(read.record.journals.size(), 2) << "a note lost";
            continue;
        }
        EXPECT_EQ(named + secondNamed, 1) << "named by both starts, or by none";
        ASSERT_EQ(read.record.copies.size(), 1);
        EXPECT_TRUE(read.record.copies.first().shown);
    }
}

// Two programs noting at once, each its own sixty: all hundred and twenty are there.
TEST(RunRecord, TwoProcessesNotingAtOnceKeepEveryNote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tavelorpro.garde");
    constexpr int each = 60;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        if (children[c] == 0) {
            ::close(go[1]);
            char start;
            if (::read(go[0], &start, 1) != 1) ::_exit(2);
            const files::RunRecordFile record(path, {}, std::make_shared<files::RecordRun>());
            for (int n = 0; n < each; ++n) {
                if (!record.noteJournal(journalNumbered(c * each + n)).isWritten()) ::_exit(3);
            }
            ::_exit(0);
        }
        ASSERT_GT(children[c], 0);
    }
    ::close(go[0]);
    // Both let go at once.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    ::close(go[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a note not written";
    }
    const files::RecordRead read = files::RecordRead::of(path);
    ASSERT_EQ(read.state, files::RecordRead::State::Read);
    EXPECT_EQ(read.record.journals.size(), 2 * each);
}

// A run is told still running by the lock it holds while it runs, from another description of the file
// (as another process, another machine): once it ends, however it ends, it is not.
TEST(RunRecord, ARunIsToldRunningByWhatTheSystemSaysOfIt)
{
    QTemporaryDir dir;
    const QString lockFile = files::RunRecordFile::lockPathOf(dir.filePath("tavelorpro.garde"));
    const files::RecordRun me;
    // Another run of this process, which holds its lock, then ends.
    auto other = std::make_unique<files::RecordRun>();
    const files::RunMark otherMark = other->mark();
    EXPECT_FALSE(files::stillRuns(otherMark, lockFile, me.mark())) << "running before it wrote anything";
    other->hold(lockFile);
    EXPECT_TRUE(files::stillRuns(otherMark, lockFile, me.mark()));
    other.reset();
    EXPECT_FALSE(files::stillRuns(otherMark, lockFile, me.mark()));
    EXPECT_TRUE(files::stillRuns(me.mark(), lockFile, me.mark()));

    // Another process, running, then killed: told by its lock, and where it holds none, by itself.
    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "holding its lock" : "with no lock (a folder where none can be made)");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            files::RecordRun run;
            if (locks) run.hold(lockFile);
            const QByteArray id = run.mark().id.toLatin1();
            if (::write(ready[1], id.constData(), size_t(id.size())) != id.size()) ::_exit(2);
            ::close(ready[1]);
            ::pause();
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        ::close(ready[1]);
        char id[64] = {};
        ASSERT_GT(::read(ready[0], id, sizeof id - 1), 0);
        ::close(ready[0]);
        files::RunMark run = me.mark();
        run.id = QString::fromLatin1(id);
        run.pid = child;
        // The child's start, as the system tells it; its boot is this machine's.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
        const QByteArray fields = stat.readAll();
        run.started = fields.mid(fields.lastIndexOf(')') + 2).split(' ').value(19).toULongLong();
        EXPECT_TRUE(files::stillRuns(run, lockFile, me.mark()));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_FALSE(files::stillRuns(run, lockFile, me.mark())) << "running once killed";
    }
}
