#include "files/RunRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>

#include "files/FileReplacement.h"
#include "files/FileSystem.h"
#include "files/RealPath.h"
#include "files/SameFile.h"

namespace files {

namespace {

// Enough of a journal to tell it from another: its header, and the start of the first page it saved.
constexpr qint64 journalHeaderBytes = 1024;
// Enough of a copy to tell it from another file of its size: its header and first pages.
constexpr qint64 copyStartBytes = 65536;
// How long a writer waits for another to finish: each writes a few kilobytes.
constexpr int writersWaitMs = 10000;

QString number(quint64 n) { return QString::number(n); }
quint64 numberOf(const QJsonValue& value) { return value.toString().toULongLong(); }

// Reads up to `length` bytes from the start of the file.
QByteArray firstBytes(int fd, qint64 length)
{
    QByteArray bytes(int(length), '\0');
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    bytes.truncate(int(done));
    return bytes;
}

QByteArray startOf(int fd)
{
    return QCryptographicHash::hash(firstBytes(fd, copyStartBytes), QCryptographicHash::Sha256);
}

// Whether the file at `path` is the copy: the file the system made it, and, `whole`, what it held then.
bool isCopy(const QString& path, const RecordedCopy& copy, bool whole)
{
    if (path.isEmpty()) return false;
    const Descriptor fd(::open(QFile::encodeName(path).constData(),
                               O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat status {};
    if (!fd.ok() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        quint64(status.st_dev) != copy.device || quint64(status.st_ino) != copy.inode)
        return false;
    if (!whole) return true;
    return copy.size >= 0 && qint64(status.st_size) == copy.size && startOf(fd.get()) == copy.start;
}

QJsonObject runObject(const RunMark& run)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), run.id);
    o.insert(QStringLiteral("boot"), run.boot);
    o.insert(QStringLiteral("pid"), number(quint64(run.pid)));
    o.insert(QStringLiteral("started"), number(run.started));
    return o;
}

RunMark runOf(const QJsonObject& o)
{
    RunMark run;
    run.id = o.value(QStringLiteral("id")).toString();
    run.boot = o.value(QStringLiteral("boot")).toString();
    run.pid = qint64(numberOf(o.value(QStringLiteral("pid"))));
    run.started = numberOf(o.value(QStringLiteral("started")));
    return run;
}

QString thisBoot()
{
    static const QString boot = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
    }();
    return boot;
}

// When the process started, in clock ticks after the boot, as the system tells; 0 when it is not there.
quint64 startOfProcess(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray stat = file.readAll();
    // Its name, in parentheses, may hold spaces and parentheses: the fields count from the last one.
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0) return 0;
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    // The 22nd field, the 3rd being the first after the name.
    return fields.size() > 19 ? fields[19].toULongLong() : 0;
}

// The byte of the lock file a run holds while it runs; the writers hold byte 0.
off_t runByte(const RunMark& run) { return off_t(1 + run.id.toULongLong(nullptr, 16) % 0x7ffffff0); }

flock lockOf(short type, off_t start)
{
    flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = 1;
    return lock;
}

int openRegular(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One writer of the record at a time, across processes and machines: a lock of the system's on the first
// byte of the lock file, each holder through a description of the file of its own. Where that file is
// missing, it is made only by a writer that `make`s it; where it cannot be made, the record's own file is
// locked, as long as its name still leads to it; where neither can be had, or the file system keeps no
// locks, the writer goes on alone.
class WritersLock {
public:
    WritersLock(const QString& lockFile, const QString& record, bool make)
    {
        QElapsedTimer waited;
        waited.start();
        bool said = false;
        for (;;) {
            bool ofRecord = false;
            fd_ = Descriptor(openRegular(lockFile, make ? O_RDWR | O_CREAT : O_RDWR));
            if (!fd_.ok() && make) {
                fd_ = Descriptor(openRegular(record, O_RDWR));
                ofRecord = true;
            }
            if (!fd_.ok()) return;
            flock lock = lockOf(F_WRLCK, 0);
            const int error = ::fcntl(fd_.get(), F_OFD_SETLK, &lock) == 0 ? 0 : errno;
            if (error == 0) {
                if (!ofRecord || stillNamed(record)) return;
                fd_ = Descriptor();
                continue;
            }
            if (error != EAGAIN && error != EACCES && error != EINTR) {
                // No locks here: nothing to wait for.
                fd_ = Descriptor();
                return;
            }
            fd_ = Descriptor();
            if (waited.elapsed() > writersWaitMs) {
                busy_ = true;
                return;
            }
            if (!said && error != EINTR) {
                said = true;
                if (const auto& hook = RunRecordFile::hook()) hook("waiting");
            }
            QThread::msleep(2);
        }
    }

    // Another writer held it past the wait.
    bool busy() const { return busy_; }
    bool held() const { return fd_.ok(); }

private:
    bool stillNamed(const QString& record) const
    {
        struct stat named {};
        struct stat held {};
        return ::stat(QFile::encodeName(record).constData(), &named) == 0 && ::fstat(fd_.get(), &held) == 0 &&
               sameFile(named, held);
    }

    Descriptor fd_;
    bool busy_ = false;
};

}  // namespace

RecordRead RecordRead::of(const QString& file)
{
    using State = RecordRead::State;
    RecordRead found;
    auto failed = [&](int error) {
        found.error = error;
        // A silent errno is a disk's fault on this machine's own disks, its server's silence on a share,
        // which then answers no question about its file system either.
        found.state =
            serverSilence(error) && fileSystemOf(QFileInfo(file).absolutePath()) != FileSystem::Local
                ? State::ServerSilent
                : State::Unreadable;
        return found;
    };
    const Descriptor fd(
        ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.ok()) {
        if (errno == ENOENT) return found;
        return failed(errno);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return failed(errno);
    if (!S_ISREG(status.st_mode)) {
        found.state = State::NotAFile;
        found.folder = S_ISDIR(status.st_mode);
        return found;
    }
    if (status.st_size > runRecordLimit) {
        found.state = State::TooLarge;
        return found;
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(errno);
        if (n == 0) break;
        bytes.append(buffer, n);
        if (bytes.size() > runRecordLimit) {
            found.state = State::TooLarge;
            return found;
        }
    }
    // Cut short (a full disk, a crash of a write in place) or written by another program: what it holds
    // cannot be known, and it is not taken for an empty one.
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    if (!root.value(QStringLiteral("copies")).isArray() ||
        !root.value(QStringLiteral("journals")).isArray()) {
        found.state = State::NotARecord;
        return found;
    }
    found.state = State::Read;
    RunRecord& record = found.record;
    for (const QJsonValue& value : root.value(QStringLiteral("copies")).toArray()) {
        const QJsonObject o = value.toObject();
        RecordedCopy copy;
        copy.run = runOf(o.value(QStringLiteral("run")).toObject());
        copy.from = o.value(QStringLiteral("from")).toString();
        copy.path = o.value(QStringLiteral("path")).toString();
        copy.unfinished = o.value(QStringLiteral("unfinished")).toString();
        copy.device = numberOf(o.value(QStringLiteral("device")));
        copy.inode = numberOf(o.value(QStringLiteral("inode")));
        if (o.contains(QStringLiteral("size"))) {
            copy.size = qint64(numberOf(o.value(QStringLiteral("size"))));
            copy.start = QByteArray::fromHex(o.value(QStringLiteral("start")).toString().toLatin1());
        }
        copy.problem = o.value(QStringLiteral("problem")).toString();
        copy.shown = o.value(QStringLiteral("shown")).toBool();
        if (!copy.from.isEmpty()) record.copies.append(copy);
    }
    for (const QJsonValue& value : root.value(QStringLiteral("journals")).toArray()) {
        const QJsonObject o = value.toObject();
        RecordedJournal journal;
        journal.journal = o.value(QStringLiteral("journal")).toString();
        journal.database = o.value(QStringLiteral("database")).toString();
        journal.device = numberOf(o.value(QStringLiteral("device")));
        journal.inode = numberOf(o.value(QStringLiteral("inode")));
        journal.size = qint64(numberOf(o.value(QStringLiteral("size"))));
        journal.header = QByteArray::fromHex(o.value(QStringLiteral("header")).toString().toLatin1());
        if (!journal.journal.isEmpty()) record.journals.append(journal);
    }
    return found;
}

QByteArray RunRecord::bytes() const
{
    QJsonArray copyList;
    for (const RecordedCopy& copy : copies) {
        QJsonObject o;
        if (copy.run.isSet()) o.insert(QStringLiteral("run"), runObject(copy.run));
        o.insert(QStringLiteral("from"), copy.from);
        if (copy.kept()) {
            o.insert(QStringLiteral("path"), copy.path);
            if (!copy.unfinished.isEmpty()) o.insert(QStringLiteral("unfinished"), copy.unfinished);
            o.insert(QStringLiteral("device"), number(copy.device));
            o.insert(QStringLiteral("inode"), number(copy.inode));
            if (copy.size >= 0) {
                o.insert(QStringLiteral("size"), number(quint64(copy.size)));
                o.insert(QStringLiteral("start"), QString::fromLatin1(copy.start.toHex()));
            }
        } else {
            o.insert(QStringLiteral("problem"), copy.problem);
        }
        o.insert(QStringLiteral("shown"), copy.shown);
        copyList.append(o);
    }
    QJsonArray journalList;
    for (const RecordedJournal& journal : journals) {
        QJsonObject o;
        o.insert(QStringLiteral("journal"), journal.journal);
        o.insert(QStringLiteral("database"), journal.database);
        o.insert(QStringLiteral("device"), number(journal.device));
        o.insert(QStringLiteral("inode"), number(journal.inode));
        o.insert(QStringLiteral("size"), number(quint64(journal.size)));
        o.insert(QStringLiteral("header"), QString::fromLatin1(journal.header.toHex()));
        journalList.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("copies"), copyList);
    root.insert(QStringLiteral("journals"), journalList);
    return QJsonDocument(root).toJson();
}

CopyNow copyNow(const RecordedCopy& copy)
{
    if (!copy.kept()) return CopyNow::Gone;
    if (isCopy(copy.path, copy, true)) return CopyNow::Whole;
    if (isCopy(copy.unfinished, copy, false)) return CopyNow::Unfinished;
    return CopyNow::Gone;
}

std::optional<RecordedJournal> journalBeside(const QString& journal, int database)
{
    struct stat file {};
    if (database < 0 || ::fstat(database, &file) != 0) return std::nullopt;
    const Descriptor fd(
        ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!fd.ok() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    RecordedJournal found;
    found.journal = journal;
    found.device = quint64(file.st_dev);
    found.inode = quint64(file.st_ino);
    found.size = qint64(status.st_size);
    found.header = firstBytes(fd.get(), qMin<qint64>(status.st_size, journalHeaderBytes));
    return found;
}

bool sameJournal(const RecordedJournal& a, const RecordedJournal& b)
{
    return a.journal == b.journal && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.header == b.header;
}

RecordRun::RecordRun()
{
    mark_.id = QString::number(QRandomGenerator::system()->generate64(), 16);
    mark_.boot = thisBoot();
    mark_.pid = qint64(::getpid());
    mark_.started = startOfProcess(mark_.pid);
}

void RecordRun::hold(const QString& lockFile)
{
    const std::lock_guard<std::mutex> guard(mutex_);
    if (lock_.ok()) return;
    Descriptor fd(openRegular(lockFile, O_RDWR | O_CREAT));
    flock lock = lockOf(F_WRLCK, runByte(mark_));
    // Where it cannot be had, its process tells on this machine that it still runs.
    if (fd.ok() && ::fcntl(fd.get(), F_OFD_SETLK, &lock) == 0) lock_ = std::move(fd);
}

bool stillRuns(const RunMark& run, const QString& lockFile, const RunMark& mine)
{
    if (!run.isSet()) return false;
    if (run.id == mine.id) return true;
    const Descriptor fd(openRegular(lockFile, O_RDONLY));
    flock probe = lockOf(F_WRLCK, runByte(run));
    if (fd.ok() && ::fcntl(fd.get(), F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) return true;
    // Another run of this very process has ended: one runs at a time.
    return !run.boot.isEmpty() && run.boot == thisBoot() && run.pid != qint64(::getpid()) &&
           run.started != 0 && startOfProcess(run.pid) == run.started;
}

QString RunRecordFile::lockPathOf(const QString& record) { return record + QStringLiteral("-verrou"); }

std::function<void(const char* moment)>& RunRecordFile::hook()
{
    static std::function<void(const char* moment)> hook;
    return hook;
}

RunMark RunRecordFile::mine() const { return run_ ? run_->mark() : RunMark(); }

WriteOutcome RunRecordFile::update(const std::function<bool(RunRecord&)>& change) const
{
    if (path_.isEmpty()) return WriteOutcome::written();
    // The lock file is made only for a change to write: a start that finds nothing to change leaves the
    // folder as it was. Once it is made, all is read and changed again under its lock.
    for (const bool make : {false, true}) {
        const WritersLock lock(lockPath(), path_, make);
        if (lock.busy()) return WriteOutcome::failed(EAGAIN, WriteOutcome::OldFile::Kept);
        RecordRead read = RecordRead::of(path_);
        if (!read.usable())
            return WriteOutcome::failed(read.error ? read.error : EIO, WriteOutcome::OldFile::Kept);
        const bool writing = make || lock.held();
        if (const auto& hook = RunRecordFile::hook(); hook && writing) hook("read");
        if (!change(read.record)) return WriteOutcome::written();
        if (!writing) continue;
        const QByteArray bytes = read.record.bytes();
        const auto old = read.state == RecordRead::State::Missing ? WriteOutcome::OldFile::None
                                                                  : WriteOutcome::OldFile::Kept;
        if (bytes.size() > runRecordLimit) return WriteOutcome::failed(EFBIG, old);
        // Before an entry of this run can be read: a start that reads it must see that the run still runs.
        if (run_) run_->hold(lockPath());
        return FileReplacement(path_, kept_).commit(bytes);
    }
    return WriteOutcome::written();
}

WriteOutcome RunRecordFile::noteCopy(const QString& from, const QString& path, const QString& unfinished,
                                     int fd) const
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) return WriteOutcome::failed(errno, WriteOutcome::OldFile::Kept);
    const RunMark me = mine();
    return update([&](RunRecord& record) {
        record.copies.removeIf([&](const RecordedCopy& copy) {
            return copy.from == from && copy.kept() && !copy.shown && copyNow(copy) == CopyNow::Gone &&
                   (copy.run == me || !stillRuns(copy.run, lockPath(), me));
        });
        RecordedCopy copy;
        copy.run = me;
        copy.from = from;
        copy.path = path;
        copy.unfinished = unfinished;
        copy.device = quint64(status.st_dev);
        copy.inode = quint64(status.st_ino);
        record.copies.append(copy);
        return true;
    });
}

WriteOutcome RunRecordFile::noteWhole(const QString& path, int fd) const
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) return WriteOutcome::failed(errno, WriteOutcome::OldFile::Kept);
    const QByteArray start = startOf(fd);
    const RunMark me = mine();
    return update([&](RunRecord& record) {
        for (RecordedCopy& copy : record.copies) {
            if (copy.run == me && copy.path == path && copy.device == quint64(status.st_dev) &&
                copy.inode == quint64(status.st_ino)) {
                copy.size = qint64(status.st_size);
                copy.start = start;
                return true;
            }
        }
        return false;
    });
}

WriteOutcome RunRecordFile::noteLost(const QString& from, const QString& problem) const
{
    const RunMark me = mine();
    return update([&](RunRecord& record) {
        RecordedCopy lost;
        lost.run = me;
        lost.from = from;
        lost.problem = problem;
        record.copies.append(lost);
        return true;
    });
}

WriteOutcome RunRecordFile::noteJournal(const RecordedJournal& journal) const
{
    return update([&](RunRecord& record) {
        for (const RecordedJournal& known : record.journals) {
            if (sameJournal(known, journal)) return false;
        }
        record.journals.append(journal);
        return true;
    });
}

WriteOutcome RunRecordFile::noteSaid(const QString& from, const QString& copy) const
{
    const RunMark me = mine();
    return update([&](RunRecord& record) {
        const qsizetype before = record.copies.size();
        record.copies.removeIf(
            [&](const RecordedCopy& c) { return c.run == me && c.from == from && !c.kept() && !c.shown; });
        bool changed = record.copies.size() != before;
        for (RecordedCopy& c : record.copies) {
            if (c.run == me && c.from == from && c.kept() && c.path == copy && !c.shown) {
                c.shown = true;
                changed = true;
            }
        }
        return changed;
    });
}

RunRecordFile::Unsaid RunRecordFile::takeUnsaid() const
{
    Unsaid unsaid;
    const RunMark me = mine();
    unsaid.marked = update([&](RunRecord& record) {
        // Chosen anew by whoever takes the lock: a start that waited sees what the other marked.
        unsaid.copies.clear();
        unsaid.now.clear();
        const QByteArray before = record.bytes();
        QList<RecordedCopy> left;
        for (RecordedCopy copy : record.copies) {
            // A running copy's are its own to say: it may still, at its user's next action.
            if (stillRuns(copy.run, lockPath(), me)) {
                left << copy;
                continue;
            }
            const CopyNow now = copyNow(copy);
            // A copy gone (moved, removed, replaced by the user) is nothing more to name.
            if (copy.kept() && now == CopyNow::Gone) continue;
            if (!copy.shown) {
                copy.shown = true;
                unsaid.copies << copy;
                unsaid.now << now;
            }
            // A content lost, once said, is nothing more to name either.
            if (copy.kept()) left << copy;
        }
        record.copies = left;
        record.journals.removeIf([](const RecordedJournal& journal) { return !mayExist(journal.journal); });
        return record.bytes() != before;
    });
    return unsaid;
}

}  // namespace files
