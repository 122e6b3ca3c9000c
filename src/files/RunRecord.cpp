#include "files/RunRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>

#include "files/FileReplacement.h"
#include "files/FileWriting.h"

namespace files {

namespace {

// Enough of a journal to tell it from another: its header, and the start of the first page it saved.
constexpr qint64 journalHeaderBytes = 1024;
// A record is a few lines per copy: anything much larger is not one.
constexpr qint64 recordBytes = 1 << 20;

QString number(quint64 n) { return QString::number(n); }
quint64 numberOf(const QJsonValue& value) { return value.toString().toULongLong(); }

bool isFile(const QString& path, quint64 device, quint64 inode)
{
    struct stat status {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
           S_ISREG(status.st_mode) && quint64(status.st_dev) == device && quint64(status.st_ino) == inode;
}

}  // namespace

std::optional<RunRecord> RunRecord::read(const QString& file)
{
    const Descriptor fd(::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.ok()) return errno == ENOENT ? std::optional<RunRecord>(RunRecord()) : std::nullopt;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(buffer, n);
        if (bytes.size() > recordBytes) return std::nullopt;
    }
    // Anything else than a record (cut short by a full disk on another system, written by hand) holds
    // nothing to keep.
    RunRecord record;
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    for (const QJsonValue& value : root.value(QStringLiteral("copies")).toArray()) {
        const QJsonObject o = value.toObject();
        RecordedCopy copy;
        copy.from = o.value(QStringLiteral("from")).toString();
        copy.path = o.value(QStringLiteral("path")).toString();
        copy.unfinished = o.value(QStringLiteral("unfinished")).toString();
        copy.device = numberOf(o.value(QStringLiteral("device")));
        copy.inode = numberOf(o.value(QStringLiteral("inode")));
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
    return record;
}

QByteArray RunRecord::bytes() const
{
    QJsonArray copyList;
    for (const RecordedCopy& copy : copies) {
        QJsonObject o;
        o.insert(QStringLiteral("from"), copy.from);
        if (copy.kept()) {
            o.insert(QStringLiteral("path"), copy.path);
            if (!copy.unfinished.isEmpty()) o.insert(QStringLiteral("unfinished"), copy.unfinished);
            o.insert(QStringLiteral("device"), number(copy.device));
            o.insert(QStringLiteral("inode"), number(copy.inode));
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
    if (isFile(copy.path, copy.device, copy.inode)) return CopyNow::Whole;
    if (isFile(copy.unfinished, copy.device, copy.inode)) return CopyNow::Unfinished;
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
    QByteArray header(int(qMin<qint64>(status.st_size, journalHeaderBytes)), '\0');
    qint64 done = 0;
    while (done < header.size()) {
        const ssize_t n = ::pread(fd.get(), header.data() + done, size_t(header.size() - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    header.truncate(int(done));
    RecordedJournal found;
    found.journal = journal;
    found.device = quint64(file.st_dev);
    found.inode = quint64(file.st_ino);
    found.size = qint64(status.st_size);
    found.header = header;
    return found;
}

bool sameJournal(const RecordedJournal& a, const RecordedJournal& b)
{
    return a.journal == b.journal && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.header == b.header;
}

WriteOutcome RunRecordFile::update(const std::function<bool(RunRecord&)>& change) const
{
    if (path_.isEmpty()) return WriteOutcome::written();
    std::optional<RunRecord> record = RunRecord::read(path_);
    if (!record) return WriteOutcome::failed(EIO, WriteOutcome::OldFile::Kept);
    if (!change(*record)) return WriteOutcome::written();
    return FileReplacement(path_, kept_).commit(record->bytes());
}

void RunRecordFile::noteCopy(const QString& from, const QString& path, const QString& unfinished,
                             int fd) const
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) return;
    update([&](RunRecord& record) {
        record.copies.removeIf([&](const RecordedCopy& copy) {
            return copy.from == from && copy.kept() && !copy.shown && copyNow(copy) == CopyNow::Gone;
        });
        RecordedCopy copy;
        copy.from = from;
        copy.path = path;
        copy.unfinished = unfinished;
        copy.device = quint64(status.st_dev);
        copy.inode = quint64(status.st_ino);
        record.copies.append(copy);
        return true;
    });
}

void RunRecordFile::noteLost(const QString& from, const QString& problem) const
{
    update([&](RunRecord& record) {
        RecordedCopy lost;
        lost.from = from;
        lost.problem = problem;
        record.copies.append(lost);
        return true;
    });
}

void RunRecordFile::noteJournal(const RecordedJournal& journal) const
{
    update([&](RunRecord& record) {
        for (const RecordedJournal& known : record.journals) {
            if (sameJournal(known, journal)) return false;
        }
        record.journals.append(journal);
        return true;
    });
}

}  // namespace files
