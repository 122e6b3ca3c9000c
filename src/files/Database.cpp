#include "files/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "files/ByDeadline.h"
#include "files/CrashJournal.h"
#include "files/FailedWrite.h"
#include "files/FileSystem.h"
#include "files/JournalGuard.h"
#include "files/SqliteLocks.h"

namespace files {

namespace {

// The last file SQLite could not open on this thread, and the system's answer, as its log says:
// its errors name the database file whichever file it was.
thread_local QString failedOpen;
thread_local int failedOpenError = 0;

void sqliteLog(void*, int, const char* message)
{
    // "os_unix.c:LINE: (ERRNO) open(PATH) - TEXT"
    const QByteArray text(message);
    if (!text.startsWith("os_unix.c:")) return;
    const qsizetype call = text.indexOf(") open(");
    const qsizetype end = text.lastIndexOf(") - ");
    const qsizetype number = text.indexOf(": (");
    if (call < 0 || end < call || number < 0 || number > call) return;
    failedOpen = QString::fromUtf8(text.mid(call + 7, end - call - 7));
    failedOpenError = text.mid(number + 3, call - number - 3).toInt();
}

// Before SQLite starts, which it does at the first connection.
[[maybe_unused]] const bool sqliteLogged =
    sqlite3_config(SQLITE_CONFIG_LOG, &sqliteLog, nullptr) == SQLITE_OK;

QString serverSilentCause(int error)
{
    return QStringLiteral("le serveur du partage réseau qui tient le fichier ne répond pas (") +
           systemCause(error) + QLatin1Char(')');
}

// Gives the journal a name SQLite never reads, beside it: its name now, or empty with the system's answer
// in `error` (ENOENT: it is gone, and nothing is left to play).
QString setJournalAside(const QString& journal, int& error)
{
    const QFileInfo file(journal);
    const Descriptor folder(
        ::open(QFile::encodeName(file.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.ok()) {
        error = errno;
        return QString();
    }
    const QByteArray from = QFile::encodeName(file.fileName());
    const QDateTime now = QDateTime::currentDateTime();
    for (int rank = 1; rank < 100; ++rank) {
        QString name = file.fileName() + QStringLiteral(" (refusé le ") +
                       now.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" à ") +
                       now.toString(QStringLiteral("HH 'h' mm"));
        if (rank > 1) name += QStringLiteral(", ") + QString::number(rank);
        name += QLatin1Char(')');
        const QByteArray to = QFile::encodeName(name);
        struct stat there {};
        if (!renameNoReplace(folder.get(), from.constData(), to.constData())) {
            error = errno;
            if (error == EEXIST) continue;
            if (error == ENOENT) return QString();
            // A share that makes no link: a plain rename, onto a name no file has.
            if (::fstatat(folder.get(), to.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) continue;
            if (::renameat(folder.get(), from.constData(), folder.get(), to.constData()) != 0) {
                error = errno;
                return QString();
            }
        }
        // Linked under its new name but still under its old one, it would still be played.
        if (::fstatat(folder.get(), from.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
            error = EEXIST;
            return QString();
        }
        return QDir(file.absolutePath()).filePath(name);
    }
    error = EEXIST;
    return QString();
}

}  // namespace

int Row::columnCount() const { return sqlite3_column_count(statement_); }

QString Row::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!data) return QString();
    return QString::fromUtf8(data, sqlite3_column_bytes(statement_, column));
}

qint64 Row::integer(int column) const { return sqlite3_column_int64(statement_, column); }

bool Row::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

QVariant Row::value(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return QVariant::fromValue<qint64>(integer(column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement_, column);
        case SQLITE_NULL:
            return QVariant();
        default:
            return text(column);
    }
}

Database::~Database() { close(); }

QString databaseMessage(int code, const QString& sqliteText)
{
    switch (code & 0xff) {
        case SQLITE_PERM:
            return QStringLiteral("accès refusé");
        case SQLITE_BUSY:
            return QStringLiteral(
                "un autre programme tient le fichier de la base de données, et ne l'a pas libéré pendant "
                "l'attente");
        case SQLITE_LOCKED:
            return QStringLiteral("une table de la base de données est verrouillée");
        case SQLITE_NOMEM:
            return QStringLiteral("mémoire insuffisante");
        case SQLITE_READONLY:
            return QStringLiteral("tentative d'écriture dans une base de données en lecture seule");
        case SQLITE_IOERR:
            return QStringLiteral("erreur d'entrée-sortie sur le disque");
        case SQLITE_CORRUPT:
            return QStringLiteral("le fichier de la base de données est endommagé");
        case SQLITE_FULL:
            return QStringLiteral("la base de données ou le disque est plein");
        case SQLITE_CANTOPEN:
            return QStringLiteral("impossible d'ouvrir le fichier de la base de données");
        case SQLITE_PROTOCOL:
            return QStringLiteral("erreur dans le protocole de verrouillage");
        case SQLITE_NOTADB:
            return QStringLiteral("le fichier n'est pas une base de données");
        default:
            break;
    }
    // SQLite's own text names what it met (a table, a column, a constraint); its words for the code
    // alone are English.
    if (!sqliteText.isEmpty() && sqliteText != QString::fromUtf8(sqlite3_errstr(code))) return sqliteText;
    switch (code & 0xff) {
        case SQLITE_ERROR:
            return QStringLiteral("une instruction SQL a échoué");
        case SQLITE_ABORT:
            return QStringLiteral("l'opération a été abandonnée");
        case SQLITE_INTERRUPT:
            return QStringLiteral("l'opération a été interrompue");
        case SQLITE_SCHEMA:
            return QStringLiteral("la structure de la base de données a changé");
        case SQLITE_TOOBIG:
            return QStringLiteral("une donnée est trop grande pour la base de données");
        case SQLITE_CONSTRAINT:
            return QStringLiteral("une règle de la base de données a refusé la modification");
        case SQLITE_MISMATCH:
            return QStringLiteral("une donnée n'est pas du type attendu par la base de données");
        case SQLITE_NOLFS:
            return QStringLiteral("le système ne prend pas en charge les fichiers de cette taille");
        case SQLITE_AUTH:
            return QStringLiteral("l'opération n'est pas autorisée");
        default:
            return QStringLiteral("erreur n° %1 de SQLite").arg(code);
    }
}

bool isRefused(FileState state)
{
    return state == FileState::Changed || state == FileState::WrittenDuringSave ||
           state == FileState::LockLost;
}

namespace {

// The databases holding a file's lock, kept at the process's end (keepAllAtExit).
std::mutex heldMutex;
std::set<Database*>& heldDatabases()
{
    static std::set<Database*> held;
    return held;
}

}  // namespace

void Database::keepAllAtExit()
{
    std::set<Database*> held;
    {
        const std::lock_guard<std::mutex> guard(heldMutex);
        held = heldDatabases();
    }
    for (Database* db : held) {
        if (!db->inTransaction()) db->keepIfRemoved();
    }
}

FileLock::Outcome Database::hold(const QString& path)
{
    close();
    kept_ = KeptCopy();
    nameGone_ = false;
    decide(FileState::Opening);
    fileSystem_ = FileSystem::Unknown;
    const FileLock::Outcome outcome = lock_.take(path);
    if (outcome == FileLock::Outcome::Held) {
        path_ = path;
        fileSystem_ = fileSystemOf(lock_.system());
        static std::once_flag atExit;
        std::call_once(atExit, [] {
            heldDatabases();
            std::atexit(&Database::keepAllAtExit);
        });
        const std::lock_guard<std::mutex> guard(heldMutex);
        heldDatabases().insert(this);
    }
    return outcome;
}

std::function<int(const QString& sql)>& Database::globalFailureHook()
{
    static std::function<int(const QString& sql)> hook;
    return hook;
}

std::function<void(const char* moment)>& Database::commitHook()
{
    static std::function<void(const char* moment)> hook;
    return hook;
}

std::function<bool(const QString& path)>& Database::readOnlyHook()
{
    static std::function<bool(const QString& path)> hook;
    return hook;
}

std::function<int(const QString& log)>& Database::logRemovalHook()
{
    static std::function<int(const QString& log)> hook;
    return hook;
}

std::function<void()>& Database::busyHook()
{
    static std::function<void()> hook;
    return hook;
}

FileLock::Check Database::noteLockAnswer(FileLock::Check answer, unsigned taking)
{
    // An answer about another taking of a lock says nothing of this one.
    if (taking != lock_.taking() || !lock_.held()) return FileLock::Check::Unknown;
    if (answer != FileLock::Check::Forgotten) {
        lock_.note(answer, taking);
        if (lock_.lost() && !inTransaction() && !isRefused(state_)) decide(FileState::LockLost);
        return answer;
    }
    // Within a transaction, the next question asks again.
    if (inTransaction()) return FileLock::Check::Unknown;
    return openAgain();
}

FileLock::Check Database::openAgain()
{
    using Check = FileLock::Check;
    using TakeBack = FileLock::TakeBack;
    if (isRefused(state_) || !lock_.held()) return Check::Unknown;
    const FileLock::Road road(lock_);
    // Opened again as it was: by the connection open now, or the one a take-back closed before.
    const int flags = db_ ? (isReadOnly() ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                          : reopenWith_.value_or(SQLITE_OPEN_READWRITE);
    // Once closed by the take-back, the connection is to be opened again, whatever comes of the lock.
    const auto closeOthers = [this, flags] {
        closeConnectionByDeadline();
        reopenWith_ = flags;
    };
    switch (lock_.takeBack(closeOthers)) {
        case TakeBack::Failed:
            // The old lock still held: asked again at the next round or statement.
            setError(SQLITE_IOERR, QString());
            errorMessage_ = QStringLiteral("le fichier de la base de données ne peut pas être rouvert : ") +
                            lock_.error();
            outside_ = true;
            return Check::Unknown;
        case TakeBack::NoFile:
            // A name that holds nothing any more is a removal, whatever the share shows of the file held.
            nameGone_ = true;
            [[fallthrough]];
        case TakeBack::NotTheFile:
            // Still held by the old descriptors, whatever now stands under its name.
            decide(FileState::Changed);
            return Check::Unknown;
        case TakeBack::Lost:
            // Another copy holds it, or what the file is now cannot be told: another machine may have
            // written it.
            decide(FileState::LockLost);
            return Check::Lost;
        case TakeBack::Held:
            break;
    }
    reopenWith_ = flags;
    reopen();
    return Check::Held;
}

bool Database::reopen()
{
    // Every call into the share here answers by the take-back's deadline, or by one of its own.
    const FileLock::Road road(lock_);
    // The file under the name, as this connection's last transaction left it, and nothing else.
    const std::optional<FileStamp> now = lock_.stampByDeadline();
    if (!now) {
        lookError_ = errno;
        sayUnreadable();
        return false;
    }
    const bool named = lock_.stillNamed();
    if (lock_.lookError()) {
        lookError_ = lock_.lookError();
        sayUnreadable();
        return false;
    }
    if (!named || expected_.differsFrom(*now)) {
        // Another file in its place, or written by another program while no lock was held.
        decide(FileState::Changed);
        sayRefused();
        return false;
    }
    if (!openConnectionAgain()) {
        // Said as it failed (a share still reconnecting): tried again.
        decide(FileState::Ours);
        return false;
    }
    // SQLite opens it by its name, which may lead elsewhere since the look.
    const std::optional<bool> opened = lock_.openElsewhereByDeadline();
    if (!opened.value_or(false)) {
        closeConnectionByDeadline();
        if (!opened) {
            lookError_ = ETIMEDOUT;
            sayUnreadable();
            return false;
        }
        decide(FileState::Changed);
        sayRefused();
        return false;
    }
    reopenWith_.reset();
    return true;
}

namespace {

// A connection opened in a thread of its own: closed with its last holder unless taken. One opened past
// the road's deadline is closed in that thread, which drops no lock: SQLite keeps a descriptor of the
// file open while a lock of its own stands on the file, and the file's lock is its open's own.
struct Opening {
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    Opening() = default;
    Opening(Opening&& other) noexcept : db(std::exchange(other.db, nullptr)), rc(other.rc) {}
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;
    Opening& operator=(Opening&&) = delete;
    ~Opening()
    {
        if (db) sqlite3_close_v2(db);
    }
};

}  // namespace

bool Database::openConnectionAgain()
{
    clearError();
    int flags = *reopenWith_;
    if (readOnlyHook() && readOnlyHook()(path_))
        flags = (flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
    // As the file was opened first: what the share refuses did not change.
    const char* vfs = journalguard::over(withoutLocks_ ? "unix-none" : nullptr);
    auto opened = byDeadline<Opening>(
        lock_.deadline(), [name = path_.toUtf8(), flags, vfs, hook = globalFailureHook()] {
            Opening opening;
            if (hook) opening.rc = hook(QStringLiteral("CONNECT"));
            if (opening.rc == SQLITE_OK)
                opening.rc = sqlite3_open_v2(name.constData(), &opening.db, flags, vfs);
            return opening;
        });
    if (!opened) {
        lookError_ = ETIMEDOUT;
        sayUnreadable();
        return false;
    }
    if (opened->rc != SQLITE_OK) {
        db_ = opened->db;
        takeSqliteError(opened->rc, db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                                        : QString::fromUtf8(sqlite3_errstr(opened->rc)));
        db_ = nullptr;
        return false;
    }
    db_ = std::exchange(opened->db, nullptr);
    setUpConnection();
    // Nothing is read here: the file was found as this connection's last transaction left it, and the
    // statement that follows reads it as any does. SQLite's count of other connections' commits is
    // taken anew at the next look.
    dataVersion_.reset();
    return true;
}

void Database::closeConnectionByDeadline()
{
    if (!db_) return;
    sqlite3* handle = std::exchange(db_, nullptr);
    others_.stop();
    if (!journal_.isEmpty()) journalguard::judgeBy(journal_, nullptr);
    // SQLite lets go of its descriptors in a thread of its own: a server that does not answer holds up
    // the window no longer than the road's deadline. A close that ends past it drops no lock (Opening).
    byDeadline<bool>(lock_.deadline(), [handle] { return sqlite3_close_v2(handle) == SQLITE_OK; });
}

bool Database::takeBackIfForgotten()
{
    // Not while the file is being opened: the opening is the take-back's own, or the first.
    if (!db_ || inTransaction() || state_ == FileState::Opening || isRefused(state_) || !lock_.held() ||
        !lock_.forgotten())
        return true;
    const bool reopened = openAgain() == FileLock::Check::Held && db_;
    if (isRefused(state_)) {
        sayRefused();
        return false;
    }
    // Otherwise what failed says why; the next statement tries again.
    return reopened;
}

bool Database::ready()
{
    if (!db_ && isRefused(state_)) {
        sayRefused();
        return false;
    }
    if (!db_ && reopenWith_ && !reopen()) return false;
    if (!db_) {
        sayNotOpen();
        return false;
    }
    return takeBackIfForgotten();
}

void Database::reopenIfPending()
{
    if (!db_ && reopenWith_ && !isRefused(state_)) reopen();
}

void Database::watchRound()
{
    if (inTransaction()) return;
    const FileLock::Road road(lock_);
    reopenIfPending();
    if (!lock_.held() || kept_.done()) return;
    if (!heldFileRemoved()) return;
    // Removed while nobody uses the program: kept now, and refused, said at the next operation.
    if (isRefused(state_))
        keepIfRemoved();
    else
        decide(FileState::Changed);
}

bool Database::openFile(const QString& path, int flags, bool mayPlayJournal)
{
    closeConnection();
    clearError();
    decide(FileState::Opening);
    expected_ = Expected();
    dataVersion_.reset();
    if (auto& hook = globalFailureHook()) {
        const QString operation =
            (flags & SQLITE_OPEN_CREATE) ? QStringLiteral("CREATE") : QStringLiteral("CONNECT");
        if (int forced = hook(operation)) {
            setError(forced, QString::fromUtf8(sqlite3_errstr(forced)));
            return false;
        }
    }
    if (!(flags & SQLITE_OPEN_CREATE) && readOnlyHook() && readOnlyHook()(path))
        flags = (flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
    // SQLite's own locking turns a shared lock into an exclusive one at every write, which an SMB
    // share that passes locks to its server refuses: there it takes no lock, the file's lock keeping
    // every other copy out. Elsewhere its locks keep other programs from writing under this one.
    const bool withoutLocks = lock_.held() && lock_.refusesRaisingLocks();
    withoutLocks_ = withoutLocks;
    const char* vfs = journalguard::over(withoutLocks ? "unix-none" : nullptr);
    std::optional<journalguard::PlaybackAllowed> playback;
    if (mayPlayJournal) playback.emplace();
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, vfs);
    if (rc != SQLITE_OK) {
        db_ = handle;
        takeSqliteError(
            rc, handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc)));
        db_ = nullptr;
        sqlite3_close(handle);
        return false;
    }
    db_ = handle;
    path_ = path;
    // The file held was judged at its taking, and a reopening may meet a server that does not answer.
    if (!lock_.held()) fileSystem_ = fileSystemOf(path);
    setUpConnection();
    // Without locks SQLite reads a file kept in a write-ahead log only in exclusive locking mode,
    // which keeps the log's index in memory, until useRollbackJournal() takes the file out of it.
    if (withoutLocks) run("PRAGMA locking_mode = EXCLUSIVE", false);
    // Reading the schema is what tells a database from any other file.
    if (!scalar(QStringLiteral("PRAGMA schema_version")).isValid() && error()) {
        const int code = errorCode_;
        const QString message = errorMessage_;
        const bool outside = outside_;
        const bool moved = movedFile_;
        const QString failedFile = failedFile_;
        sqlite3_close(db_);
        db_ = nullptr;
        others_.stop();
        setError(code, message);
        errorMessage_ = message;
        outside_ = outside;
        movedFile_ = moved;
        failedFile_ = failedFile;
        return false;
    }
    // Back to the ordinary mode, which leaves no journal between saves; no change while in the log.
    if (withoutLocks) run("PRAGMA locking_mode = NORMAL", false);
    settle(false);
    return true;
}

void Database::setUpConnection()
{
    journal_ = QString::fromUtf8(sqlite3_db_filename(db_, "main"));
    if (!journal_.isEmpty()) journal_ += QStringLiteral("-journal");
    // A crash's journal found beside the file held is played only when that changes nothing, once open.
    if (lock_.held() && !journal_.isEmpty())
        journalguard::judgeBy(journal_, [this] {
            const CrashJournal::Verdict verdict = CrashJournal::look(lock_, path_).verdict;
            return verdict == CrashJournal::Verdict::None || verdict == CrashJournal::Verdict::ChangesNothing;
        });
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_commit_hook(
        db_,
        [](void*) {
            if (const auto& hook = commitHook()) hook("commit");
            return 0;
        },
        nullptr);
    // Watched from before the first read: the file held, else the file under the name.
    if (*sqlite3_db_filename(db_, "main")) others_.watch(lock_.held() ? lock_.descriptor() : -1, path_);
    // Another program briefly holding the file is waited for, not reported at once.
    if (busyHook()) {
        sqlite3_busy_handler(
            db_,
            [](void*, int) {
                if (const auto& hook = busyHook()) hook();
                return 0;
            },
            nullptr);
    } else {
        sqlite3_busy_timeout(db_, busyTimeoutMs);
    }
}

bool Database::connect(const QString& path) { return openFile(path, SQLITE_OPEN_READWRITE, true); }

bool Database::create(const QString& path)
{
    return openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true);
}

void Database::closeConnection()
{
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    others_.stop();
    if (!journal_.isEmpty()) journalguard::judgeBy(journal_, nullptr);
}

void Database::close()
{
    // Whatever ends the connection, a file held with no name left is kept before its last descriptors
    // close: nothing else holds its content.
    if (inTransaction()) rollback();
    keepIfRemoved();
    // Its content goes with the last descriptors: the next start tells it.
    if (kept_.removed() && !kept_.done() && lock_.held()) record_.noteLost(path_, kept_.problem);
    reopenWith_.reset();
    // In this order: closing the lock's descriptor drops SQLite's locks on the file.
    closeConnection();
    lock_.release();
    const std::lock_guard<std::mutex> guard(heldMutex);
    heldDatabases().erase(this);
}

bool Database::fileMoved()
{
    if (!db_) return false;
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) return true;
    if (!lock_.held()) return false;
    if (!lock_.stillHeld()) return true;
    // A server that did not answer is asked nothing more: the look says so (lookError()).
    if (lock_.lookError()) return false;
    return !lock_.stillNamed() || heldFileRemoved();
}

bool Database::heldFileRemoved() const
{
    // An SMB share shows a file removed while open under its name until the last close, with no
    // link left.
    return lock_.whereaboutsByDeadline().kind == HeldFileWhereabouts::Kind::Removed;
}

std::optional<FileStamp> Database::stampNow() const
{
    // The file held, whatever its name leads to now; without the lock, the file under the name.
    return lock_.held() ? lock_.stampByDeadline() : stampOf(path_);
}

std::optional<bool> Database::committedByAnother(bool sayBusy)
{
    sqlite3_stmt* statement = nullptr;
    std::optional<qint64> now;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) now = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    if (!now) {
        // The file could not be read for it: a journal that appeared beside it was refused, or another
        // program holds it past the wait. Any other failure says nothing of the file.
        if (foreignJournal(journalguard::takeRefused())) {
            recordRefusedJournal();
            decide(FileState::Changed);
            return std::nullopt;
        }
        if (rc != SQLITE_BUSY) return false;
        if (sayBusy) takeError(rc);
        return std::nullopt;
    }
    if (!dataVersion_) {
        dataVersion_ = now;
        return false;
    }
    return *now != *dataVersion_;
}

bool Database::foreignJournal(const QString& refused) const
{
    return !refused.isEmpty() && refused == journal_;
}

void Database::recordRefusedJournal()
{
    if (!lock_.held()) return;
    auto journal = journalBeside(journal_, lock_.descriptor());
    if (!journal) return;
    journal->database = path_;
    RefusedJournal refused;
    refused.journal = journal_;
    refused.noted = record_.noteJournal(*journal);
    if (refused.noted.isWritten()) {
        refused.fate = RefusedJournal::Fate::Noted;
    } else {
        // Left at its name unnoted, it would be played by the next start: out of SQLite's sight instead.
        refused.setAside = setJournalAside(journal_, refused.setAsideError);
        if (!refused.setAside.isEmpty())
            refused.fate = RefusedJournal::Fate::SetAside;
        else if (refused.setAsideError == ENOENT)
            refused.fate = RefusedJournal::Fate::Gone;
        else
            refused.fate = RefusedJournal::Fate::NotRemembered;
    }
    refusedJournal_ = refused;
}

void Database::decide(FileState state)
{
    state_ = state;
    if (isRefused(state)) keepIfRemoved();
}

void Database::keepIfRemoved()
{
    // A file not opened yet holds nothing this connection worked on: whoever put another in its place
    // meant it, and the start refuses it.
    if (!lock_.held() || kept_.done() || state_ == FileState::Opening) return;
    kept_.where = whereaboutsOf(lock_.descriptor(), path_, lock_.system());
    if (nameGone_ && kept_.where.kind == HeldFileWhereabouts::Kind::Unknown)
        kept_.where.kind = HeldFileWhereabouts::Kind::Removed;
    if (inTransaction()) return;
    if (!kept_.removed()) return;
    QString problem;
    // Read through SQLite's own descriptor while it is open: closing any other drops its locks.
    const auto content =
        db_ ? heldDatabaseContent(db_, problem) : heldDatabaseContent(lock_.descriptor(), problem);
    if (!content) {
        kept_.problem = problem;
        kept_.unreadable = true;
        record_.noteLost(path_, problem);
        return;
    }
    keepHeldContent(kept_, *content, lock_.descriptor(), path_, keepFolders_,
                    [this](const QString& path, const QString& unfinished, int fd, bool whole) {
                        if (whole)
                            record_.noteWhole(path, fd);
                        else
                            record_.noteCopy(path_, path, unfinished, fd);
                    });
}

void Database::Expected::take(const std::optional<FileStamp>& now)
{
    // Nothing was read from an empty file, nor written over: another program may still be making it.
    kind = !now ? Kind::Pending : now->size > 0 ? Kind::Stamp : Kind::Nothing;
    if (now) stamp = *now;
}

bool Database::inMemory() const { return !db_ || !*sqlite3_db_filename(db_, "main"); }

bool Database::stillRefused()
{
    if (!isRefused(state_)) return false;
    keepIfRemoved();
    return true;
}

bool Database::judged()
{
    // Nothing was read from an empty file, nor written over, nor from one being opened.
    const bool judged = state_ != FileState::Opening && expected_.judged();
    if (!judged) dataVersion_.reset();
    return judged;
}

bool Database::pagesSpilled(bool reset)
{
    int spilled = 0;
    int highest = 0;
    sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_SPILL, &spilled, &highest, reset ? 1 : 0);
    return spilled != 0;
}

FileState Database::look()
{
    if (state_ == FileState::Opening || stillRefused()) return state_;
    // The program's own failed commit undone first, or this operation fails with why.
    if (!finishOwnRollback(true)) {
        lookError_ = 0;
        decide(FileState::Unreadable);
        return state_;
    }
    if (inMemory()) {
        decide(FileState::Ours);
        return state_;
    }
    // What another program writes into an empty file, while it makes it, is no change.
    const bool judged = this->judged();
    // Read before the file is looked at: a write after this waits in the queue, one before it shows in
    // the file.
    const bool writtenByOther =
        others_.seen() && judged && (inTransaction() || expected_.kind == Expected::Kind::Pending);
    FileState verdict = FileState::Ours;
    const std::optional<FileStamp> now = stampNow();
    const int stampError = now ? 0 : errno;
    if (fileMoved()) {
        verdict = lock_.lost() ? FileState::LockLost : FileState::Changed;
    } else if (lock_.held() && lock_.lookError()) {
        lookError_ = lock_.lookError();
        verdict = FileState::Unreadable;
    } else if (writtenByOther) {
        verdict = FileState::Changed;
    } else if (!now) {
        lookError_ = stampError;
        verdict = FileState::Unreadable;
    } else {
        // SQLite sees another connection's commit only by the header's change counter, which a copy may
        // carry too; the file's size and time of last write tell a write by anyone. Pages this
        // connection wrote before its commit (a long transaction) change them too: then only the watch
        // tells.
        if (expected_.kind == Expected::Kind::Pending) {
            expected_.take(now);
        } else if (!pagesSpilled(false) && ownCommit_ != OwnCommit::Failed && expected_.differsFrom(*now)) {
            verdict = FileState::Changed;
        }
    }
    if (verdict == FileState::Ours) {
        const std::optional<bool> committed = committedByAnother(true);
        if (isRefused(state_)) return state_;
        // Another program holds the file past the wait: this operation fails, said busy.
        if (!committed) {
            lookError_ = 0;
            verdict = FileState::Unreadable;
        }
        if (committed.value_or(false)) verdict = FileState::Changed;
    }
    decide(verdict);
    return state_;
}

void Database::settle(bool committed)
{
    if (inMemory()) {
        decide(FileState::Ours);
        return;
    }
    // A file refused within the transaction is kept now that it is over.
    if (stillRefused()) return;
    // The stamp first, then what tells another's write up to it: one after the stamp is told too,
    // rather than taken in at the next look.
    const bool judged = this->judged();
    const std::optional<FileStamp> now = stampNow();
    const bool writtenByOther = others_.seen();
    const std::optional<bool> throughSqlite = committedByAnother(false);
    if (stillRefused()) return;
    pagesSpilled(true);
    if (ownCommit_ == OwnCommit::Failed) {
        // A commit that failed half way is undone from SQLite's own journal at its next read, which may
        // fail again (the share still silent), and which SQLite counts as another connection's commit:
        // the file is stamped once it is undone, and only the watch tells another's write until then.
        ownCommit_ = OwnCommit::Undoing;
        if (judged && writtenByOther) {
            decide(FileState::Changed);
            return;
        }
        finishOwnRollback(false);
        decide(FileState::Ours);
        return;
    }
    // While the file is being opened, or made, what others did is what the file is.
    if (judged && (writtenByOther || throughSqlite.value_or(false))) {
        decide(committed ? FileState::WrittenDuringSave : FileState::Changed);
        return;
    }
    expected_.take(now);
    decide(FileState::Ours);
}

bool Database::finishOwnRollback(bool say)
{
    if (ownCommit_ != OwnCommit::Undoing) return true;
    if (!run("PRAGMA schema_version", say)) return false;
    ownCommit_ = OwnCommit::Clean;
    // What SQLite wrote back, and counted as another connection's commit, is the file's own again.
    expected_.kind = Expected::Kind::Pending;
    dataVersion_.reset();
    return true;
}

bool Database::checkFile()
{
    clearError();
    const FileLock::Road road(lock_);
    return ready() && refuseUnlessOurs();
}

bool Database::refuseUnlessOurs()
{
    switch (look()) {
        case FileState::Opening:
        case FileState::Ours:
            return true;
        case FileState::Unreadable:
            // Unless said by SQLite's own error already (busy, the program's own rollback failing).
            if (lookError_) sayUnreadable();
            return false;
        case FileState::Changed:
        case FileState::WrittenDuringSave:
        case FileState::LockLost:
            break;
    }
    sayRefused();
    return false;
}

void Database::sayUnreadable()
{
    // A share's hiccup: said as the system says it, and the next operation looks again.
    setError(SQLITE_IOERR, QString());
    errorMessage_ =
        serverSilent(lookError_)
            ? serverSilentCause(lookError_)
            : QStringLiteral("les attributs du fichier de la base de données ne peuvent pas être lus : ") +
                  systemCause(lookError_);
    outside_ = true;
}

void Database::sayNotOpen()
{
    setError(SQLITE_MISUSE, QStringLiteral("La base de données n'est pas ouverte"));
}

void Database::sayRefused()
{
    setError(SQLITE_READONLY, QString());
    movedFile_ = true;
    switch (state_) {
        case FileState::LockLost:
            errorMessage_ =
                QStringLiteral("le verrou du fichier de la base de données a été perdu depuis son ouverture");
            break;
        case FileState::WrittenDuringSave:
            errorMessage_ = QStringLiteral(
                "un autre programme a écrit dans le fichier de la base de données pendant un "
                "enregistrement");
            break;
        default:
            errorMessage_ = QStringLiteral(
                "le fichier de la base de données a été remplacé, déplacé ou modifié par un "
                "autre programme depuis son ouverture");
            break;
    }
}

void Database::setError(int code, const QString& message)
{
    errorCode_ = code;
    errorMessage_ = databaseMessage(code, message);
    movedFile_ = false;
    afterCommit_ = false;
    outside_ = false;
    failedFile_.clear();
}

void Database::clearError()
{
    setError(0, QString());
    failedOpen.clear();
}

QString Database::errorAbout(const QString& whatFailed) const
{
    if (failedFile_.isEmpty()) return whatFailed + errorMessage_;
    return errorMessage_.left(1).toUpper() + errorMessage_.mid(1) + QLatin1Char('.');
}

bool Database::run(const char* sql, bool say)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && say)
        takeSqliteError(rc, message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

void Database::takeError(int code)
{
    takeSqliteError(code,
                    db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code)));
    // SQLite refuses by itself to write a file that is no longer under its name; a journal that appeared
    // beside the file is never played into it.
    const bool refusedJournal = foreignJournal(journalguard::takeRefused());
    if (refusedJournal) recordRefusedJournal();
    if (db_ && (sqlite3_extended_errcode(db_) == SQLITE_READONLY_DBMOVED || refusedJournal)) {
        decide(FileState::Changed);
        sayRefused();
    }
}

bool Database::serverSilent(int error) const
{
    return fileSystem_ == FileSystem::Share && serverSilence(error);
}

void Database::takeSqliteError(int code, const QString& sqliteText)
{
    setError(code, sqliteText);
    if (!db_) return;
    // An error may make SQLite drop its pages, which its count of other connections' commits follows.
    dataVersion_.reset();
    const char* main = sqlite3_db_filename(db_, "main");
    const QString database = main ? QString::fromUtf8(main) : QString();
    if (((code & 0xff) == SQLITE_CANTOPEN || (code & 0xff) == SQLITE_READONLY) && !database.isEmpty() &&
        failedOpen.startsWith(database) && failedOpen != database) {
        // A file beside the database: one that is there cannot be opened, one that is not cannot be
        // made in the folder, which the system tells.
        failedFile_ = failedOpen;
        const QByteArray name = QFile::encodeName(failedFile_);
        struct stat status {};
        const bool there = ::lstat(name.constData(), &status) == 0;
        int error = failedOpenError;
        if (!there && ::faccessat(AT_FDCWD, QFile::encodeName(QFileInfo(failedFile_).path()).constData(),
                                  W_OK, AT_EACCESS) != 0)
            error = errno;
        errorMessage_ =
            QStringLiteral("le fichier « ") + failedFile_ +
            (there ? QStringLiteral(" », qui accompagne la base de données, ne peut pas être ouvert : ")
                   : QStringLiteral(" », qui accompagne la base de données, ne peut pas être créé dans "
                                    "son dossier : ")) +
            systemCause(error);
        outside_ = true;
        return;
    }
    switch (code & 0xff) {
        case SQLITE_BUSY: {
            // Another program holding SQLite's locks is waited for, then said; a lock refused with
            // nobody holding any is the file system's refusal, which no wait mends.
            const std::optional<bool> held =
                lock_.lockedElsewhere(sqlitelocks::pendingByte, sqlitelocks::length);
            if (held && !*held) {
                errorMessage_ = QStringLiteral(
                    "le disque ou le partage réseau qui tient le fichier refuse de le verrouiller pour y "
                    "écrire, alors qu'aucun autre programme ne le tient");
                outside_ = true;
            }
            break;
        }
        case SQLITE_FULL:
            // The unix files of SQLite answer it for a disk with no room left, and keep no errno.
            errorMessage_ = files::systemCause(ENOSPC);
            outside_ = true;
            break;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN: {
            // What the system answered SQLite: kept for the connection, or else by the file itself.
            int error = sqlite3_system_errno(db_);
            if (!error) sqlite3_file_control(db_, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
            takeSystemError(error);
            break;
        }
        default:
            break;
    }
}

void Database::takeSystemError(int error)
{
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EROFS:
        case EACCES:
        case EPERM:
            errorMessage_ = files::systemCause(error);
            outside_ = true;
            break;
        default:
            // The same answer from a local disk stays the disk's fault.
            if (serverSilent(error)) {
                errorMessage_ = serverSilentCause(error);
                outside_ = true;
            }
            break;
    }
}

bool Database::prepare(const QString& sql, const QVariantList& params, sqlite3_stmt** statement)
{
    clearError();
    *statement = nullptr;
    if (!db_) {
        sayNotOpen();
        return false;
    }
    for (const auto* hook : {&failureHook, &globalFailureHook()}) {
        if (*hook) {
            if (int forced = (*hook)(sql)) {
                setError(forced, QString::fromUtf8(sqlite3_errstr(forced)));
                if (failureErrno) takeSystemError(failureErrno);
                return false;
            }
        }
    }
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), statement, nullptr);
    if (rc != SQLITE_OK) {
        takeError(rc);
        sqlite3_finalize(*statement);
        *statement = nullptr;
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int slot = i + 1;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(*statement, slot);
        } else {
            switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Bool:
                    rc = sqlite3_bind_int64(*statement, slot, v.toLongLong());
                    break;
                case QMetaType::Double:
                    rc = sqlite3_bind_double(*statement, slot, v.toDouble());
                    break;
                default: {
                    const QByteArray bytes = v.toString().toUtf8();
                    rc = sqlite3_bind_text(*statement, slot, bytes.constData(), int(bytes.size()),
                                           SQLITE_TRANSIENT);
                }
            }
        }
        if (rc != SQLITE_OK) {
            takeError(rc);
            sqlite3_finalize(*statement);
            *statement = nullptr;
            return false;
        }
    }
    return true;
}

bool Database::beginIfNeeded(sqlite3_stmt* statement)
{
    if (!sqlite3_get_autocommit(db_)) return true;
    // Whatever runs first after this connection's own last transaction, a read as a change, meets
    // the file that transaction left.
    if (!refuseUnlessOurs()) return false;
    return sqlite3_stmt_readonly(statement) || run("BEGIN");
}

bool Database::execute(const QString& sql, const QVariantList& params)
{
    return select(sql, params, [](const Row&) {});
}

bool Database::select(const QString& sql, const QVariantList& params,
                      const std::function<void(const Row&)>& onRow)
{
    // Before anything is prepared: taking the lock back opens the file anew.
    clearError();
    sqlite3_stmt* statement = nullptr;
    {
        // What the share is asked before the statement, a take-back's whole road included, answers by one
        // deadline.
        const FileLock::Road road(lock_);
        if (!ready()) return false;
        if (!prepare(sql, params, &statement)) return false;
        if (!beginIfNeeded(statement)) {
            sqlite3_finalize(statement);
            return false;
        }
    }
    const bool transaction = inTransaction();
    Row row(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) onRow(row);
    if (rc != SQLITE_DONE) takeError(rc);
    sqlite3_finalize(statement);
    // A failure may roll the transaction back by itself.
    if (transaction && !inTransaction()) settle(false);
    return rc == SQLITE_DONE;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    QVariant result;
    bool first = true;
    if (!select(sql, params, [&](const Row& row) {
            if (first && row.columnCount() > 0) result = row.value(0);
            first = false;
        }))
        return QVariant();
    return result;
}

bool Database::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

bool Database::commit()
{
    clearError();
    if (!inTransaction()) return true;
    bool ours = false;
    {
        const FileLock::Road road(lock_);
        // Written through handles the server knew no lock for: another machine may have written too.
        if (state_ == FileState::Ours && lock_.held() && lock_.forgotten()) decide(FileState::LockLost);
        ours = refuseUnlessOurs();
    }
    // What was written would stay in a file no longer in place, out of the user's sight.
    if (!ours) {
        run("ROLLBACK", false);
        settle(false);
        return false;
    }
    const bool committed = run("COMMIT");
    // A commit that failed half way wrote into the file: only the watch tells another's write until
    // the transaction ends.
    if (!committed)
        ownCommit_ = OwnCommit::Failed;
    else if (ownCommit_ == OwnCommit::Failed)
        ownCommit_ = OwnCommit::Clean;
    if (const auto& hook = commitHook(); hook && committed) hook("committed");
    if (!inTransaction()) settle(committed);
    if (!committed) return false;
    if (state_ == FileState::WrittenDuringSave) {
        // Committed, but into a file another program wrote meanwhile: no success.
        sayRefused();
        afterCommit_ = true;
        return false;
    }
    return true;
}

void Database::rollback()
{
    if (!inTransaction()) return;
    // Another program's write during the transaction is noted before the rollback writes.
    look();
    run("ROLLBACK", false);
    if (const auto& hook = commitHook()) hook("rolled back");
    settle(false);
}

QStringList Database::columns(const QString& table)
{
    QStringList names;
    select(QStringLiteral("select name from pragma_table_info(?)"), {table},
           [&](const Row& row) { names << row.text(0); });
    return names;
}

QString Database::rowIdColumn(const QString& table)
{
    const QStringList names = columns(table);
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // The row id answers to three names, each hidden by a column of that name.
    for (const char* rowId : {"rowid", "_rowid_", "oid"}) {
        if (names.contains(QLatin1String(rowId), Qt::CaseInsensitive)) continue;
        // A table name cannot be bound; this one is quoted as a name. Prepared, never run: SQLite
        // names the column the row id comes from, a column that stands for it or the row id itself.
        sqlite3_stmt* statement = nullptr;
        if (!prepare(QStringLiteral("select %1 from \"%2\"").arg(QLatin1String(rowId), quoted), {},
                     &statement)) {
            // No row id to select is an answer; a busy file or a lack of memory is not.
            if (errorCode_ == SQLITE_ERROR) clearError();
            return QString();
        }
        // "rowid" when no column stands for it (a view names none).
        const char* origin = sqlite3_column_origin_name(statement, 0);
        QString column;
        if (origin && qstricmp(origin, "rowid") != 0) column = QString::fromUtf8(origin);
        sqlite3_finalize(statement);
        return column;
    }
    return QString();
}

void Database::setBusyTimeout(int milliseconds)
{
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

bool Database::isReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

bool Database::checkWritable()
{
    clearError();
    if (!db_) {
        sayNotOpen();
        return false;
    }
    if (isReadOnly()) {
        setError(SQLITE_READONLY, QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)));
        return false;
    }
    if (!refuseUnlessOurs()) return false;
    if (!run("BEGIN IMMEDIATE")) return false;
    // The lock alone is not enough: in a folder that cannot be written the journal cannot be
    // made, and only a change shows it. This one rewrites a header value with itself and is
    // rolled back.
    const QVariant version = scalar(QStringLiteral("PRAGMA user_version"));
    const bool written =
        version.isValid() &&
        run(("PRAGMA user_version = " + QByteArray::number(version.toLongLong())).constData());
    run("ROLLBACK", false);
    if (const auto& hook = commitHook()) hook("rolled back");
    settle(false);
    return written;
}

namespace {

// The system's answer (an errno) to the removal of the log beside the file, asked without removing
// it; 0 when nothing it says stops the removal.
int logRemovalError(const char* log)
{
    if (const auto& hook = Database::logRemovalHook())
        if (const int forced = hook(QFile::decodeName(log))) return forced;
    // The removal writes the folder, as whoever the program works as; the system answers for it
    // without anything being written (an immutable folder refuses even root).
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(log)).absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

}  // namespace

bool Database::useRollbackJournal()
{
    clearError();
    if (!db_) {
        sayNotOpen();
        return false;
    }
    // Run here, not through select: a journal mode statement counts as a change, and the mode
    // cannot leave the log inside the transaction that select would open for it.
    auto mode = [this](const char* sql) -> std::optional<QString> {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        QString answer;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW)
                answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_OK) {
            takeError(rc);
            sqlite3_finalize(statement);
            return std::nullopt;
        }
        sqlite3_finalize(statement);
        return answer.toLower();
    };
    const auto current = mode("PRAGMA journal_mode");
    if (!current) return false;
    if (*current != QLatin1String("wal")) return true;
    if (!refuseUnlessOurs()) return false;
    // A file that stays in its log is refused, and closed as it stands: the last connection's close
    // would empty the log into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Leaving the log empties it into the file, then removes it. SQLite says nothing when the
    // removal fails: it opens the log again and writes the new header into it. So what the system
    // says of the removal is asked first, and a log that would stay leaves both files as they are.
    const char* log = sqlite3_filename_wal(sqlite3_db_filename(db_, "main"));
    if (const int refused = log ? logRemovalError(log) : 0) {
        setError(SQLITE_ERROR, QStringLiteral("le journal « ") + QFile::decodeName(log) +
                                   QStringLiteral(" » ne peut pas être supprimé : ") + systemCause(refused));
        outside_ = true;
        return false;
    }
    const auto now = mode("PRAGMA journal_mode = DELETE");
    // Leaving the log writes its pages into the file.
    settle(false);
    if (!now) return false;
    if (*now == QLatin1String("wal")) {
        setError(SQLITE_BUSY, QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)));
        return false;
    }
    // Out of the log, a connection without locks leaves the exclusive mode it read the log in.
    run("PRAGMA locking_mode = NORMAL", false);
    // SQLite answers "delete" even when it could not remove the log (what the system did not say
    // beforehand): it opens the log again at the next read, and every save goes into it. The log
    // left beside the file and the file's own header tell.
    struct stat status {};
    if (log && (::stat(log, &status) == 0 || errno != ENOENT)) {
        setError(SQLITE_ERROR, QStringLiteral("le journal « ") + QFile::decodeName(log) +
                                   QStringLiteral(" » est resté à côté du fichier"));
        return false;
    }
    if (headerJournal() != 1) {
        setError(SQLITE_ERROR, QStringLiteral("l'en-tête du fichier indique toujours ce journal"));
        return false;
    }
    return true;
}

int Database::headerJournal() const
{
    // Read from the file itself, not from SQLite's pages, which may come from the log; through
    // SQLite's own descriptor, as a close of any other would drop its locks.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return 0;
    unsigned char versions[2] = {};
    if (file->pMethods->xRead(file, versions, 2, 18) != SQLITE_OK) return 0;
    return versions[0] == versions[1] ? versions[0] : 0;
}

qint64 Database::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

}  // namespace files
