#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "files/FileLock.h"
#include "files/FileStamp.h"
#include "files/FileSystem.h"
#include "files/HeldFile.h"
#include "files/KeptCopy.h"
#include "files/RunRecord.h"
#include "files/WritesByOthers.h"

struct sqlite3;
struct sqlite3_stmt;

namespace files {

// One row of a result, read by column position or by name.
class Row {
public:
    Row(sqlite3_stmt* statement) : statement_(statement) {}
    int columnCount() const;
    QString text(int column) const;
    qint64 integer(int column) const;
    bool isNull(int column) const;
    QVariant value(int column) const;

private:
    sqlite3_stmt* statement_;
};

// A crash's journal refused beside the file held (a restore bringing an old one back), and how the program
// made sure that no later start plays it.
struct RefusedJournal {
    enum class Fate {
        None,           // none refused
        Noted,          // in the record, which later starts read
        SetAside,       // the record could not take it: under a name SQLite never reads, `setAside`
        Gone,           // the record could not take it, and it was gone when it was to be set aside
        NotRemembered,  // neither: `noted` and `setAsideError` say why
    };
    Fate fate = Fate::None;
    QString journal;
    QString setAside;
    WriteOutcome noted = WriteOutcome::written();
    int setAsideError = 0;
};

// One connection to an SQLite file. Like the toolkit this program was first drawn for,
// it opens a transaction by itself before the first change after each commit or
// rollback; nothing else sends BEGIN. Values always travel as bound parameters.
//
// The file it works on is the one it left: each statement run outside a transaction, and each
// commit, first looks whether the file was replaced, moved or removed, or written by another program
// since this connection's own last transaction, and runs nothing once it was, ever again. Another
// program's write while this connection's own transaction ends (its commit, its rollback, the look
// after them) is seen too, on this machine, and never taken in as its own.
//
// What the file is to this connection, as the one decision of it (Database::decide) last left it.
enum class FileState {
    Opening,     // being opened: nothing to compare with yet
    Ours,        // the file this connection left, as it left it
    Unreadable,  // its attributes could not be read just now: that operation failed, the next looks again
    Changed,     // replaced, moved, removed or written by another program: refused until a restart
    WrittenDuringSave,  // written by another program while this connection committed: refused until a restart
    LockLost,  // the share let the lock go, and another machine may have written it: refused likewise
};
// Whether nothing more is read from or written into the file in that state, ever.
bool isRefused(FileState state);
//
// It may also hold the file's lock (hold(), before the connection), which it lets go only after
// the connection has closed: closing the lock's descriptor first would drop the locks SQLite holds
// on the file. Where the share refuses to raise a lock (SMB, passing locks to its server), SQLite's
// own locking cannot write: a connection made there while the lock is held takes no lock of its own.
//
// A file held that has no name left (removed, or replaced by another under its name) is kept the
// moment that is decided, and at every end of the connection: its content, held by this connection
// alone, is written whole as a new file (KeptCopy.h).
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Takes the lock on the file, made empty when missing, before anything opens it.
    FileLock::Outcome hold(const QString& path);
    const FileLock& lock() const { return lock_; }
    // Where the content of a file held with no name left is kept when its own folder cannot take it
    // (gone, refused), in this order.
    void keepIn(const QStringList& fallbacks) { keepFolders_ = fallbacks; }
    // Where a copy kept, a file that could not be kept and a journal refused are noted the moment they
    // are, for the next start.
    void recordIn(RunRecordFile record) { record_ = std::move(record); }
    // What became of the file held once it was no longer this connection's own, as decided: where it
    // went, where its content was kept. Asking writes nothing.
    const KeptCopy& keptCopy() const { return kept_; }
    // The journal refused beside the file, where one was, and what became of it. Asking writes nothing.
    const RefusedJournal& refusedJournal() const { return refusedJournal_; }
    // The record where this connection notes what it kept or refused.
    const RunRecordFile& record() const { return record_; }
    // A round of the watch's, between transactions: a file held with no name left is found, refused and
    // kept at once, with no statement; a connection a take-back closed and could not open again is
    // opened again (reopenIfPending() alone).
    void watchRound();
    void reopenIfPending();
    // Takes in what the server answered when asked for the lock again (FileLock::question()): once
    // it is lost, nothing more is read or written, and the next statement says so. A lock whose handle
    // the server forgot is taken back between two transactions (openAgain()). What the answer came to:
    // held, lost, or unknown until the next question.
    FileLock::Check noteLockAnswer(FileLock::Check answer, unsigned taking);
    // Opens an existing file and reads its schema, so that a file that is not a
    // database fails here rather than at its first query.
    bool connect(const QString& path);
    // Creates a new empty database file and connects to it.
    bool create(const QString& path);
    bool isOpen() const { return db_ != nullptr; }
    // Keeps the content of a file held with no name left, closes the connection, then lets the lock
    // go.
    void close();
    QString path() const { return path_; }
    // Whether the file connected is no longer under its name: replaced, moved or removed since it
    // was opened, as SQLite sees it or, with the lock held, as the lock's file shows it.
    bool fileMoved();
    // Whether the file is still the one this connection left: under its name and written by no one
    // else since its own last transaction. Once it is not, it never is again; false then, with the
    // error set as for a statement refused.
    bool checkFile();
    // The file's state as the last look left it.
    FileState fileState() const { return state_; }

    // A statement that returns no rows.
    bool execute(const QString& sql, const QVariantList& params = {});
    // A statement whose rows are handed one by one to onRow.
    bool select(const QString& sql, const QVariantList& params, const std::function<void(const Row&)>& onRow);
    // The first column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    bool commit();
    void rollback();  // no-op without an open transaction
    bool inTransaction() const;

    // The names of a table's columns; empty when there is no such table.
    QStringList columns(const QString& table);
    // The column that SQLite itself takes for the table's row id (an "integer primary key", as
    // SQLite reads the declaration), by its declared name; empty when it has none (another kind of
    // key, a table without row ids, a view, no such table) or when its name is "rowid" or columns
    // hide all three names of the row id. Empty with the error set when SQLite could not tell (a
    // busy file, no memory).
    QString rowIdColumn(const QString& table);
    // The file was opened read only (SQLite falls back to it for a write-protected file).
    bool isReadOnly() const;
    // Whether the connection may write: false, with the error set, for a file opened read
    // only, one whose write lock cannot be had, or one whose journal cannot be made. Writes
    // a change it rolls back, so the file stays as it was; call it with no transaction open.
    bool checkWritable();
    // Puts a file kept in a write-ahead log (with a -wal and a -shm beside it) back in the rollback
    // journal; false, with the error set, when it stays in the log (another program has it open,
    // or the log could not be removed): its header must name the rollback journal and no -wal may
    // be left. Call it with no transaction open.
    bool useRollbackJournal();

    bool error() const { return errorCode_ != 0; }
    int errorCode() const { return errorCode_; }
    // SQLite's words in French for the common result codes, SQLite's own for the rest.
    QString errorMessage() const { return errorMessage_; }
    // The last error came from a file no longer the one opened (replaced, moved, removed, or written
    // by another program): nothing was written or read, and nothing will be until the program opens
    // the file now in its place.
    bool failedOnMovedFile() const { return movedFile_; }
    // The last error came after a commit SQLite made: another program wrote the file meanwhile, so what
    // was committed may be in the file or written over. The file is refused from then on.
    bool failedAfterCommit() const { return afterCommit_; }
    // The last error's cause lies outside the program (the disk, the share, its locks, a limit of
    // the system), and the message names it: the user can act on it, support cannot.
    bool failedOutside() const { return outside_; }
    // The file beside the database (its journal, its log) that the last error is about, when it is
    // about one: SQLite could not open or make it.
    QString failedFile() const { return failedFile_; }
    // The last error as a sentence: `whatFailed` ("Le fichier ne peut pas être lu : ") then the
    // message, or the message alone when it names another file than the database.
    QString errorAbout(const QString& whatFailed) const;
    qint64 lastInsertId() const;

    // Tests force failures here: return a non-zero SQLite code to make the statement
    // fail with it before it runs.
    std::function<int(const QString& sql)> failureHook;
    // The system's answer (an errno) behind the failure failureHook forces, told as SQLite's own are.
    int failureErrno = 0;
    // The same for every connection, also consulted when a file is connected ("CONNECT")
    // or created ("CREATE").
    static std::function<int(const QString& sql)>& globalFailureHook();
    // Tests make a file read only here (they run as root, where permissions stop nothing):
    // a file for which it returns true is connected read only.
    static std::function<bool(const QString& path)>& readOnlyHook();
    // Tests land another program's write inside a commit here: at "commit" while SQLite commits (its
    // commit hook, before it writes the file), at "committed" once it has committed and let the file
    // go, before the file is looked at again; at "rolled back" likewise after a rollback.
    static std::function<void(const char* moment)>& commitHook();
    // Tests make a write-ahead log that cannot be removed here (they run as root, on file systems
    // that may keep no immutable flag): a non-zero errno is the system's answer to its removal.
    static std::function<int(const QString& log)>& logRemovalHook();
    // Tests count SQLite's waits for another program's lock here: on a connection opened while it is
    // set, each wait calls it once and ends at once, as a wait that ran out.
    static std::function<void()>& busyHook();
    // How long a statement waits for another program's lock before reporting it.
    static constexpr int busyTimeoutMs = 5000;
    // For this connection only, once connected (tests that hold a lock on purpose).
    void setBusyTimeout(int milliseconds);

private:
    // Before any statement or check: a connection a take-back closed is opened again, a lock whose handle
    // the server forgot is taken back; false, with the error set, when the connection cannot be used.
    bool ready();
    bool prepare(const QString& sql, const QVariantList& params, sqlite3_stmt** statement);
    bool beginIfNeeded(sqlite3_stmt* statement);
    void setError(int code, const QString& message);
    void clearError();
    void takeError(int code);
    // Runs SQL that returns no rows; its failure, where `say`, is the last error, in SQLite's words.
    bool run(const char* sql, bool say = true);
    // An error SQLite answered, told by its cause where the system can say it.
    void takeSqliteError(int code, const QString& sqliteText);
    // What the system answered a call on the file (an errno), said by its cause where it is not the
    // program's: a disk full or refused, a share's server that does not answer.
    void takeSystemError(int error);
    // Whether that answer, on the file system the file was opened on, is a share's server not answering.
    bool serverSilent(int error) const;
    // `mayPlayJournal`: SQLite may play a crash's journal it finds beside the file (journalguard).
    bool openFile(const QString& path, int flags, bool mayPlayJournal);
    // What a connection just opened is given before anything is read: its guard against journals, its
    // hooks, the watch of other programs' writes, its wait for their locks.
    void setUpConnection();
    // The connection a take-back closed opened again, by the road's deadline (FileLock::Road); false,
    // with the error set, when it could not be.
    bool openConnectionAgain();
    // The journal the file's header names: 1 the rollback journal, 2 the write-ahead log; 0 when
    // it cannot be read.
    int headerJournal() const;
    void closeConnection();
    // The same on a take-back's road: SQLite lets go of its descriptors by the road's deadline.
    void closeConnectionByDeadline();
    // Where the server forgot the lock's handle (FileLock::forgotten()), every descriptor of the file
    // it knew is closed, for the SMB client hands its locks to the server through whichever handle of
    // the file it picks; the lock is taken back, and the file opened again if it is the one this
    // connection's last transaction left. Otherwise it is refused for good.
    FileLock::Check openAgain();
    // Opens again, after a take-back, the file held, as this connection's last transaction left it;
    // false, with the error set, when it cannot be now (tried again later) or is refused.
    bool reopen();
    // Before a statement or a check outside a transaction: the lock taken back where the server forgot
    // its handle; false, with the error set, when it could not be.
    bool takeBackIfForgotten();
    // The one decision of what the file is: every road that finds something sets it here, and here
    // only is a file refused. Refusing a file held with no name left keeps its content.
    void decide(FileState state);
    // The look at the file that every statement, commit and check makes first; its verdict goes to
    // decide(). Drains what was seen of other programs' writes: within a transaction of this connection
    // any counts; between two, the file's stamp judges. A file another program holds is waited for
    // here, once: the operation then fails, busy.
    FileState look();
    // The end of this connection's own transaction (`committed` when SQLite committed it): the file as
    // it left it is what the next one must meet, unless another program wrote it since the last look.
    void settle(bool committed);
    // Makes SQLite undo now a commit of this connection's that failed half way; false when it cannot
    // yet, with the error set where `say`.
    bool finishOwnRollback(bool say);
    // What look() and settle() ask first. A database in memory has no file to look at.
    bool inMemory() const;
    // A file refused for good: what became of it is decided again, as it may have gone on.
    bool stillRefused();
    // Whether there is anything to judge the file by; where not, SQLite's count of other connections'
    // commits is taken anew.
    bool judged();
    // Whether this connection wrote pages into the file before its commit (a long transaction), which
    // change its size and time too; `reset` counts anew from now.
    bool pagesSpilled(bool reset);
    // Refuses to run anything, with the error set, unless the look finds the file this connection left.
    bool refuseUnlessOurs();
    // The errors said of the file's state, as decided.
    void sayRefused();
    void sayUnreadable();
    void sayNotOpen();
    // The action of refusing a file held with no name left: its content kept (KeptCopy.h), once, with no
    // transaction open; what became of it noted in kept_.
    void keepIfRemoved();
    // The file held has no name the user can reach, whatever its name shows.
    bool heldFileRemoved() const;
    std::optional<FileStamp> stampNow() const;
    // Whether another SQLite connection committed into the file since it was opened, as SQLite tells
    // by the header it reads again; false when it cannot tell, none when the file could not be read for
    // it (another program holds it past the wait, a journal refused).
    // `sayBusy`: the error set when another program holds the file past the wait.
    std::optional<bool> committedByAnother(bool sayBusy);
    // Whether the journal the guard refused (journalguard::takeRefused()) is this connection's file's.
    bool foreignJournal(const QString& refused) const;
    // Notes the journal refused beside the file held, so that no later start plays it either; where the
    // record cannot take it, sets it aside.
    void recordRefusedJournal();
    // A database held at the end of the process (an exit the toolkit makes when the display goes) keeps
    // what it holds first.
    static void keepAllAtExit();

    FileLock lock_;
    sqlite3* db_ = nullptr;
    QString path_;
    int errorCode_ = 0;
    QString errorMessage_;
    bool movedFile_ = false;
    bool afterCommit_ = false;
    FileState state_ = FileState::Opening;
    // What the next look must meet: nothing before the file is open, nor for an empty file, which
    // another program may still be making; the file's stamp; or a stamp the last end of a transaction
    // could not take, which the next look takes (until then any write by another program counts).
    struct Expected {
        enum class Kind { Nothing, Stamp, Pending };
        Kind kind = Kind::Nothing;
        FileStamp stamp;
        // The stamp taken now, none when the system could not tell.
        void take(const std::optional<FileStamp>& now);
        bool judged() const { return kind != Kind::Nothing; }
        bool differsFrom(const FileStamp& now) const { return kind == Kind::Stamp && now != stamp; }
    };
    Expected expected_;
    // Why the last look could not read the file's attributes (an errno); 0 when it failed and said why
    // itself (another program held the file past the wait, the program's own rollback failed).
    int lookError_ = 0;
    // This connection's own commit failed half way: its writes changed the file. Failed while its
    // transaction is still open; Undoing once it is over, until SQLite has undone them from its journal
    // at its next read (finishOwnRollback()).
    enum class OwnCommit { Clean, Failed, Undoing };
    OwnCommit ownCommit_ = OwnCommit::Clean;
    WritesByOthers others_;
    // SQLite's count of other connections' commits as of the file's opening; none until it is taken
    // again, after an error of its own, which may move it.
    std::optional<qint64> dataVersion_;
    bool outside_ = false;
    QString failedFile_;
    // The journal SQLite keeps beside the file, by SQLite's own name for it.
    QString journal_;
    // Closed by a take-back, and not opened again yet: the flags it had, with which it is opened again
    // before the next statement and at the watch's round.
    std::optional<int> reopenWith_;
    // Where a copy of a file held with no name left goes besides its own folder, and what became of it.
    QStringList keepFolders_;
    KeptCopy kept_;
    RunRecordFile record_;
    RefusedJournal refusedJournal_;
    // A take-back found no file under the name: the file held was removed, whatever the share shows.
    bool nameGone_ = false;
    // The file system the file is on, as the system said when it was taken or opened.
    FileSystem fileSystem_ = FileSystem::Unknown;
    // SQLite takes no lock of its own on the file (a share that refuses to raise one), as found when the
    // file was first opened.
    bool withoutLocks_ = false;
};

// SQLite's message for a result code, in French for the common ones.
QString databaseMessage(int code, const QString& sqliteText);

}  // namespace files
