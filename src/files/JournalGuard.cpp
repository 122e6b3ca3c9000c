/*
 * Wraps an SQLite VFS in one whose open refuses a hot journal the process did not make, unless
 * playback is allowed on this thread or the journal's judge calls it harmless. Journals opened
 * with SQLITE_OPEN_CREATE are recorded with their device and inode, and forgotten when SQLite
 * deletes them, so a later open without CREATE can tell the process's own journal from one put
 * there since. Every other VFS method forwards to the base VFS kept in pAppData. The made and
 * judges maps share journalsMutex; the playback flag and the refused name are per thread.
 */
#include "files/JournalGuard.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "files/SameFile.h"

namespace files::journalguard {

namespace {

// Per thread, so a PlaybackAllowed on one thread lets nothing through on another.
thread_local bool playbackAllowed = false;
// Set by guardedOpen on a refusal, read and cleared by takeRefused on the same thread.
thread_local QString refused;

// Guards the journals made and their judges, asked from any thread that opens a database.
std::mutex journalsMutex;
// The journals this process made, by name, as the system knew them when made: a journal of the
// process's own transaction is found again by its device and inode.
std::map<std::string, std::pair<dev_t, ino_t>>& made()
{
    static std::map<std::string, std::pair<dev_t, ino_t>> journals;
    return journals;
}

void noteMade(const char* name)
{
    struct stat status {};
    if (::stat(name, &status) != 0) return;
    const std::lock_guard<std::mutex> guard(journalsMutex);
    // A journal made again under the same name replaces the entry.
    made()[name] = {status.st_dev, status.st_ino};
}

bool madeHere(const char* name)
{
    struct stat status {};
    if (::stat(name, &status) != 0) return false;
    const std::lock_guard<std::mutex> guard(journalsMutex);
    const auto found = made().find(name);
    // A file with the name but another device or inode, such as a journal put back by a restore,
    // is not the process's own.
    return found != made().end() && found->second == std::pair{status.st_dev, status.st_ino};
}

void forget(const char* name)
{
    const std::lock_guard<std::mutex> guard(journalsMutex);
    made().erase(name);
}

std::map<std::string, std::function<bool()>>& judges()
{
    static std::map<std::string, std::function<bool()>> all;
    return all;
}

// Whether the judge of the journal, where one is set, refuses it.
bool refusedByJudge(const char* name)
{
    // Copied out under the lock and called after it is released, so other threads can record or
    // look up journals while the judge runs.
    std::function<bool()> harmless;
    {
        const std::lock_guard<std::mutex> guard(journalsMutex);
        const auto found = judges().find(name);
        if (found == judges().end()) return false;
        harmless = found->second;
    }
    return !harmless();
}

sqlite3_vfs* baseOf(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int guardedOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    sqlite3_vfs* base = baseOf(vfs);
    // Only the main journal is guarded; a null name is SQLite's temporary file.
    const bool journal = name && (flags & SQLITE_OPEN_MAIN_JOURNAL);
    // A journal opened without being made is one SQLite found hot, to play it.
    if (journal && !(flags & SQLITE_OPEN_CREATE) && !playbackAllowed && !madeHere(name) &&
        refusedByJudge(name)) {
        // pMethods is left null on a failed open so SQLite calls no xClose on it.
        file->pMethods = nullptr;
        refused = QString::fromUtf8(name);
        return SQLITE_CANTOPEN;
    }
    const int rc = base->xOpen(base, name, file, flags, outFlags);
    // Recorded only after the base open succeeded, when stat can find the new file.
    if (rc == SQLITE_OK && journal && (flags & SQLITE_OPEN_CREATE)) noteMade(name);
    return rc;
}

int guardedDelete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    // Forgotten before the delete, so the record goes even when the delete fails.
    forget(name);
    return baseOf(vfs)->xDelete(baseOf(vfs), name, syncDir);
}

int access(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    return baseOf(vfs)->xAccess(baseOf(vfs), name, flags, out);
}
int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return baseOf(vfs)->xFullPathname(baseOf(vfs), name, size, out);
}
void* dlOpen(sqlite3_vfs* vfs, const char* name) { return baseOf(vfs)->xDlOpen(baseOf(vfs), name); }
void dlError(sqlite3_vfs* vfs, int size, char* out) { baseOf(vfs)->xDlError(baseOf(vfs), size, out); }
void (*dlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void)
{
    return baseOf(vfs)->xDlSym(baseOf(vfs), handle, symbol);
}
void dlClose(sqlite3_vfs* vfs, void* handle) { baseOf(vfs)->xDlClose(baseOf(vfs), handle); }
int randomness(sqlite3_vfs* vfs, int size, char* out)
{
    return baseOf(vfs)->xRandomness(baseOf(vfs), size, out);
}
int sleep(sqlite3_vfs* vfs, int microseconds) { return baseOf(vfs)->xSleep(baseOf(vfs), microseconds); }
int currentTime(sqlite3_vfs* vfs, double* now) { return baseOf(vfs)->xCurrentTime(baseOf(vfs), now); }
int lastError(sqlite3_vfs* vfs, int size, char* out)
{
    return baseOf(vfs)->xGetLastError(baseOf(vfs), size, out);
}
int currentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now)
{
    return baseOf(vfs)->xCurrentTimeInt64(baseOf(vfs), now);
}
int setSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call)
{
    return baseOf(vfs)->xSetSystemCall(baseOf(vfs), name, call);
}
sqlite3_syscall_ptr getSystemCall(sqlite3_vfs* vfs, const char* name)
{
    return baseOf(vfs)->xGetSystemCall(baseOf(vfs), name);
}
const char* nextSystemCall(sqlite3_vfs* vfs, const char* name)
{
    return baseOf(vfs)->xNextSystemCall(baseOf(vfs), name);
}

struct Guarded {
    std::string name;
    sqlite3_vfs vfs{};
};

// Made and registered once for each base, kept for the life of the process: SQLite keeps pointers
// to it.
const char* registered(const char* base)
{
    static std::mutex mutex;
    static std::map<std::string, Guarded*> all;
    const std::lock_guard<std::mutex> guard(mutex);
    sqlite3_vfs* found = sqlite3_vfs_find(base);
    // With no such VFS the name goes back unchanged and SQLite opens without the guard.
    if (!found) return base;
    // Keyed by the found VFS's own name, so a null base and the default's name share one wrapper.
    const std::string key = found->zName;
    if (const auto it = all.find(key); it != all.end()) return it->second->name.c_str();
    auto* guarded = new Guarded;
    guarded->name = "tavelor-" + key;
    sqlite3_vfs& vfs = guarded->vfs;
    // Capped at version 3, the highest whose methods this wrapper forwards; later fields stay
    // null.
    vfs.iVersion = found->iVersion < 3 ? found->iVersion : 3;
    vfs.szOsFile = found->szOsFile;
    vfs.mxPathname = found->mxPathname;
    vfs.zName = guarded->name.c_str();
    // pAppData carries the base VFS to every forwarding function through baseOf.
    vfs.pAppData = found;
    vfs.xOpen = guardedOpen;
    vfs.xDelete = guardedDelete;
    vfs.xAccess = access;
    vfs.xFullPathname = fullPathname;
    vfs.xDlOpen = dlOpen;
    vfs.xDlError = dlError;
    vfs.xDlSym = dlSym;
    vfs.xDlClose = dlClose;
    vfs.xRandomness = randomness;
    vfs.xSleep = sleep;
    vfs.xCurrentTime = currentTime;
    vfs.xGetLastError = lastError;
    if (vfs.iVersion >= 2) vfs.xCurrentTimeInt64 = currentTimeInt64;
    if (vfs.iVersion >= 3) {
        vfs.xSetSystemCall = setSystemCall;
        vfs.xGetSystemCall = getSystemCall;
        vfs.xNextSystemCall = nextSystemCall;
    }
    // Registered as not the default, so only opens naming it go through the guard.
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) {
        delete guarded;
        return base;
    }
    all[key] = guarded;
    return guarded->name.c_str();
}

}  // namespace

const char* over(const char* base) { return registered(base); }

// The previous value is saved so nested guards each restore the one before.
PlaybackAllowed::PlaybackAllowed() : before_(std::exchange(playbackAllowed, true)) {}
PlaybackAllowed::~PlaybackAllowed() { playbackAllowed = before_; }

void judgeBy(const QString& journal, std::function<bool()> harmless)
{
    const std::string name = journal.toStdString();
    const std::lock_guard<std::mutex> guard(journalsMutex);
    if (harmless)
        judges()[name] = std::move(harmless);
    else
        judges().erase(name);
}

// Returns the name and leaves the thread's refusal empty for the next open.
QString takeRefused() { return std::exchange(refused, QString()); }

}  // namespace files::journalguard
