#pragma once

#include <fcntl.h>
#include <sqlite3.h>

#include <QString>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "files/Database.h"
#include "files/FailedWrite.h"
#include "files/FileStamp.h"
#include "files/FileSystem.h"
#include "files/SqliteLocks.h"
#include "support/OtherProgramLock.h"

// The ways an operation on the database fails while the file stays the program's own: another
// program holds it past the wait (a database tool, a restore), the system answers an input/output
// error, or the file's attributes cannot be read for a moment (a share's hiccup); on a local disk, or on
// a share whose server stops answering.
namespace databasefailures {

enum class Way { Busy, InputOutput, Unreadable };

struct Failure {
    Way way;
    const char* what;
    // The cause the user is told, in the database's words.
    QString cause;
    // The system's answer to the call that failed.
    int error = EIO;
    // The database is on an SMB share from its opening (onAShare()), whose server stops answering when
    // the failure comes: from then on the system cannot even say what file system the file is on.
    bool share = false;
};

inline const std::vector<Failure>& failures()
{
    static const QString attributes =
        QStringLiteral("les attributs du fichier de la base de données ne peuvent pas être lus : ");
    static const QString disk = QStringLiteral("erreur d'entrée-sortie sur le disque");
    static const QString server =
        QStringLiteral("le serveur du partage réseau qui tient le fichier ne répond pas (");
    static const std::vector<Failure> all = {
        {Way::Busy, "another program holds the file",
         QStringLiteral("un autre programme tient le fichier de la base de données, et ne l'a pas libéré "
                        "pendant l'attente")},
        {Way::InputOutput, "an input/output error", disk},
        {Way::Unreadable, "the file's attributes unreadable", attributes + "une erreur d'entrée-sortie"},
        // What a share's silence answers, on a local disk, stays the disk's fault.
        {Way::InputOutput, "a local disk answering that the host is down", disk, EHOSTDOWN},
        {Way::Unreadable, "a local disk's attributes, the host down",
         attributes + files::systemCause(EHOSTDOWN), EHOSTDOWN},
        {Way::InputOutput, "the share's server down at a statement",
         server + files::systemCause(EHOSTDOWN) + ")", EHOSTDOWN, true},
        {Way::InputOutput, "the share's server silent at a statement", server + "une erreur d'entrée-sortie)",
         EIO, true},
        {Way::Unreadable, "the share's server down at the look", server + files::systemCause(EHOSTDOWN) + ")",
         EHOSTDOWN, true},
        {Way::Unreadable, "the share's connection lost at the look",
         server + files::systemCause(ENOTCONN) + ")", ENOTCONN, true},
    };
    return all;
}

// From now on, the files are on an SMB share, as the system answers, until a failure on a share comes.
inline void onAShare(bool share)
{
    if (share)
        files::fileSystemHook() = [](std::uint32_t& type) {
            type = 0xFE534D42u;
            return 0;
        };
    else
        files::fileSystemHook() = nullptr;
}

// Makes the connection's statements fail the way given, from the next one whose text holds `part`
// (any, when empty) or from now on: another program takes SQLite's locks on the file just before it
// runs, or each fails with an input/output error, or every look at the file's attributes fails. Counts
// the statements tried from then on. Its end undoes it all.
class FailingFrom {
public:
    FailingFrom(files::Database& db, Way way, const QString& part = QString())
        : FailingFrom(db, Failure{way, "", QString()}, part)
    {
    }
    FailingFrom(files::Database& db, const Failure& failure, const QString& part = QString())
        : db_(db), state_(std::make_shared<State>())
    {
        state_->way = failure.way;
        state_->error = failure.error;
        state_->share = failure.share;
        db_.failureErrno = failure.error;
        state_->path = db.path();
        // Another program's lock is waited for as usual, only not for seconds.
        db_.setBusyTimeout(50);
        db_.failureHook = [state = state_, part](const QString& sql) {
            if (!state->triggered && !sql.contains(part)) return 0;
            trigger(*state);
            ++state->tried;
            return state->way == Way::InputOutput ? SQLITE_IOERR : 0;
        };
    }
    ~FailingFrom()
    {
        db_.failureHook = nullptr;
        db_.failureErrno = 0;
        files::stampFailureHook() = nullptr;
        onAShare(state_->share);
        state_->other.reset();
        db_.setBusyTimeout(files::Database::busyTimeoutMs);
    }
    FailingFrom(const FailingFrom&) = delete;
    FailingFrom& operator=(const FailingFrom&) = delete;

    // From now on, statement or not.
    void now() { trigger(*state_); }
    bool triggered() const { return state_->triggered; }
    // Whether the failure is in place: another program's lock was taken when asked for.
    bool ok() const { return state_->way != Way::Busy || !state_->triggered || state_->other->held(); }
    // The statements tried since it began.
    int tried() const { return state_->tried; }

private:
    struct State {
        Way way = Way::Busy;
        int error = EIO;
        bool share = false;
        QString path;
        bool triggered = false;
        int tried = 0;
        std::optional<OtherProgramLock> other;
    };

    static void trigger(State& state)
    {
        if (state.triggered) return;
        state.triggered = true;
        // A server that does not answer answers no question about its file system either.
        if (state.share) files::fileSystemHook() = [](std::uint32_t&) { return EHOSTDOWN; };
        switch (state.way) {
            case Way::Busy:
                // SQLite's pending, reserved and shared bytes, as a writer about to write holds them.
                state.other.emplace(state.path, F_WRLCK, files::sqlitelocks::pendingByte,
                                    files::sqlitelocks::length);
                break;
            case Way::InputOutput:
                break;
            case Way::Unreadable:
                files::stampFailureHook() = [error = state.error] { return error; };
                break;
        }
    }

    files::Database& db_;
    std::shared_ptr<State> state_;
};

}  // namespace databasefailures
