#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/FileLock.h"
#include "platform/FileStamp.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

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

// One connection to an SQLite file. Like the toolkit this program was first drawn for,
// it opens a transaction by itself before the first change after each commit or
// rollback; nothing else sends BEGIN. Values always travel as bound parameters.
//
// The file it works on is the one it left: each statement run outside a transaction, and each
// commit, first looks whether the file was replaced, moved or removed, or written by another program
// since this connection's own last transaction, and runs nothing once it was, ever again.
//
// It may also hold the file's lock (hold(), before the connection), which it lets go only after
// the connection has closed: closing the lock's descriptor first would drop the locks SQLite holds
// on the file. On an SMB share, where SQLite's own locking cannot write, a connection made while the
// lock is held takes no lock of its own.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Takes the lock on the file, made empty when missing, before anything opens it.
    FileLock::Outcome hold(const QString& path);
    const FileLock& lock() const { return lock_; }
    // Takes in what the server answered when asked for the lock again (FileLock::question()): once
    // it is lost, nothing more is read or written, and the next statement says so.
    void noteLockAnswer(FileLock::Check answer, unsigned taking) { lock_.note(answer, taking); }
    // Opens an existing file and reads its schema, so that a file that is not a
    // database fails here rather than at its first query.
    bool connect(const QString& path);
    // Creates a new empty database file and connects to it.
    bool create(const QString& path);
    bool isOpen() const { return db_ != nullptr; }
    // Closes the connection, then lets the lock go.
    void close();
    QString path() const { return path_; }
    // Whether the file connected is no longer under its name: replaced, moved or removed since it
    // was opened, as SQLite sees it or, with the lock held, as the lock's file shows it.
    bool fileMoved();
    // Whether the file is still the one this connection left: under its name and written by no one
    // else since its own last transaction. Once it is not, it never is again; false then, with the
    // error set as for a statement refused.
    bool checkFile();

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
    // The same for every connection, also consulted when a file is connected ("CONNECT")
    // or created ("CREATE").
    static std::function<int(const QString& sql)>& globalFailureHook();
    // Tests make a file read only here (they run as root, where permissions stop nothing):
    // a file for which it returns true is connected read only.
    static std::function<bool(const QString& path)>& readOnlyHook();
    // How long a statement waits for another program's lock before reporting it.
    static constexpr int busyTimeoutMs = 5000;
    // For this connection only, once connected (tests that hold a lock on purpose).
    void setBusyTimeout(int milliseconds);

private:
    bool prepare(const QString& sql, const QVariantList& params, sqlite3_stmt** statement);
    bool beginIfNeeded(sqlite3_stmt* statement);
    void setError(int code, const QString& message);
    void clearError();
    void takeError(int code);
    // An error SQLite answered, told by its cause where the system can say it.
    void takeSqliteError(int code, const QString& sqliteText);
    bool openFile(const QString& path, int flags);
    // The journal the file's header names: 1 the rollback journal, 2 the write-ahead log; 0 when
    // it cannot be read.
    int headerJournal() const;
    void closeConnection();
    // Refuses to run anything on a file no longer the one this connection left.
    bool refuseIfMoved();
    void noteMovedFile();
    // Whether the file is still the one left; notes for good when it is not.
    bool stillOurs();
    // The file as this connection's own transaction left it: what the next one must meet.
    void noteOwnState();
    std::optional<FileStamp> stampNow() const;

    FileLock lock_;
    sqlite3* db_ = nullptr;
    QString path_;
    int errorCode_ = 0;
    QString errorMessage_;
    bool movedFile_ = false;
    // Taken once the file is open and holds something; none before.
    std::optional<FileStamp> stamp_;
    bool watching_ = false;
    bool lost_ = false;
    bool outside_ = false;
    QString failedFile_;
};

// SQLite's message for a result code, in French for the common ones.
QString databaseMessage(int code, const QString& sqliteText);

}  // namespace platform
