#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "files/FileWriting.h"
#include "files/KeptFile.h"
#include "files/WriteOutcome.h"

namespace files {

// A run of the program as the system knows it: a mark drawn at its start, whose lock it holds in the
// record's lock file while it runs (seen from any machine sharing the folder), and this machine's boot,
// its process and when that process started (seen here where no lock can be had).
struct RunMark {
    QString id;
    QString boot;
    qint64 pid = 0;
    quint64 started = 0;

    bool isSet() const { return !id.isEmpty(); }
    bool operator==(const RunMark&) const = default;
};

// A copy of a database the program kept itself, or a database it held and could not keep.
struct RecordedCopy {
    // The run that kept it, or could not.
    RunMark run;
    // The database it was.
    QString from;
    // The copy, and the name it has until whole where the file system makes no file without a name;
    // both empty when nothing could be kept.
    QString path;
    QString unfinished;
    // The copy as the system knows it: a file put under its name since is not it.
    quint64 device = 0;
    quint64 inode = 0;
    // What it held once whole (its size and a digest of its first bytes), taken before it had its name:
    // a file written over it, or made anew at its name with its inode, is not it. None (-1) until then.
    qint64 size = -1;
    QByteArray start;
    // Why nothing could be kept.
    QString problem;
    // Said to the user in a message.
    bool shown = false;

    bool kept() const { return !path.isEmpty(); }
};

// A crash's journal the program refused to play into the file it held: found again beside the same
// file, it is refused again.
struct RecordedJournal {
    QString journal;
    // The file it was found beside, as the system knows it.
    QString database;
    quint64 device = 0;
    quint64 inode = 0;
    // The journal itself: its length and first bytes (its header holds a number drawn for each).
    qint64 size = 0;
    QByteArray header;
};

// What runs of the program kept or refused, remembered in the configuration folder so that a later
// start names it or refuses it again, whatever then stands at the database's name.
struct RunRecord {
    QList<RecordedCopy> copies;
    QList<RecordedJournal> journals;

    QByteArray bytes() const;
};

// The record as a read of its file found it: read (an empty one where there is no file), or why it
// cannot be used. One that cannot be is never written over: what it holds may still be read once
// the user has seen to it.
struct RecordRead {
    enum class State {
        Missing,       // no file: nothing was ever recorded there
        Read,          // `record` holds it
        Unreadable,    // it could not be opened or read: `error` says why
        NotAFile,      // a folder (`folder`) or another thing that is no regular file
        NotARecord,    // cut short, or something else than a record
        TooLarge,      // past the size a record may have
        ServerSilent,  // the share that holds it did not answer (`error`)
    };
    State state = State::Missing;
    int error = 0;
    bool folder = false;
    RunRecord record;

    bool usable() const { return state == State::Missing || state == State::Read; }
    static RecordRead of(const QString& file);
};

// The size past which a record is not read, nor written.
constexpr qint64 runRecordLimit = 1 << 20;

// Where a copy stands now, judged by the file under each of its names and what it holds.
enum class CopyNow { Gone, Whole, Unfinished };
CopyNow copyNow(const RecordedCopy& copy);

// What a journal at `journal` beside the file of `database` (a descriptor) would be recorded as; none
// when there is no journal there, or no file.
std::optional<RecordedJournal> journalBeside(const QString& journal, int database);
// Whether the two name the same journal beside the same file.
bool sameJournal(const RecordedJournal& a, const RecordedJournal& b);

// This run of the program: its mark, and the lock that tells it still runs, taken in the record's lock
// file before its first entry is written and held until the run ends, however it ends.
class RecordRun {
public:
    RecordRun();
    ~RecordRun() = default;
    RecordRun(const RecordRun&) = delete;
    RecordRun& operator=(const RecordRun&) = delete;

    const RunMark& mark() const { return mark_; }
    void hold(const QString& lockFile);

private:
    RunMark mark_;
    std::mutex mutex_;
    Descriptor lock_;
};

// Whether the run that wrote an entry still runs, as the system says: its lock in `lockFile` held, or,
// on this machine, its process still there with the same start; `mine` is this run.
bool stillRuns(const RunMark& run, const QString& lockFile, const RunMark& mine);

// The record's file, written the moment something is learnt: a session that ends right after still
// leaves it. Read again before each change, under a lock of the system's held by one writer at a time
// (in a file beside it that is never replaced), so that nothing another run wrote is lost; written
// whole, in place of the old one. Never written over the files the program keeps (`kept`).
class RunRecordFile {
public:
    RunRecordFile() = default;
    RunRecordFile(const QString& path, QList<KeptFile> kept, std::shared_ptr<RecordRun> run = {})
        : path_(path), kept_(std::move(kept)), run_(std::move(run))
    {
    }

    QString path() const { return path_; }
    // The file whose locks order the writers and tell which runs still run.
    QString lockPath() const { return lockPathOf(path_); }
    static QString lockPathOf(const QString& record);
    bool isSet() const { return !path_.isEmpty(); }
    // Changes it as `change` does, and writes it when `change` answers true. A record that cannot be
    // read is not written over (failed, with why it cannot be read: its errno, else EIO); nor is one
    // that would grow past its limit (EFBIG).
    WriteOutcome update(const std::function<bool(RunRecord&)>& change) const;

    // A copy of `from` about to have a name (CopyNaming); those of it that never had one, of runs that
    // have ended, are dropped.
    WriteOutcome noteCopy(const QString& from, const QString& path, const QString& unfinished, int fd) const;
    // That copy whole, before it has its name: what it holds.
    WriteOutcome noteWhole(const QString& path, int fd) const;
    // `from` held with no name left, and not kept: why.
    WriteOutcome noteLost(const QString& from, const QString& problem) const;
    // A journal refused beside the file held.
    WriteOutcome noteJournal(const RecordedJournal& journal) const;
    // This run told the user what became of `from`: the copy at `copy` (none when empty) is said, and
    // what it could not keep of it is dropped.
    WriteOutcome noteSaid(const QString& from, const QString& copy) const;

    // What runs that have ended kept or could not keep and never said, chosen and marked said at once,
    // under the writers' lock: two starts at once never both take one. A copy gone since is dropped.
    struct Unsaid {
        QList<RecordedCopy> copies;
        QList<CopyNow> now;
        // Whether they could be marked said.
        WriteOutcome marked;
    };
    Unsaid takeUnsaid() const;

    // Tests meet the writers here: at "read", the record read under the writers' lock and not written
    // yet; at "waiting", another writer holding the lock.
    static std::function<void(const char* moment)>& hook();

private:
    RunMark mine() const;

    QString path_;
    QList<KeptFile> kept_;
    std::shared_ptr<RecordRun> run_;
};

}  // namespace files
