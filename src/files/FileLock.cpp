#include "files/FileLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "files/ByDeadline.h"
#include "files/FailedWrite.h"
#include "files/FileSystem.h"
#include "files/RealPath.h"
#include "files/SameFile.h"

namespace files {

namespace {

// Not across exec, or a browser started by the program would keep the file open; no wait on a pipe
// put in its place.
constexpr int openFlags = O_CLOEXEC | O_NONBLOCK;

// An open that a signal interrupts (on a share, the server may be slow to answer) is made again.
int openAgain(const char* name, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens the file for writing where this process may write it, else for reading; made where nothing
// is, but a file another program makes first is opened as found.
int openOrMake(const QString& path, bool& made, bool& missing)
{
    const QByteArray name = QFile::encodeName(path);
    made = false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = openAgain(name.constData(), O_RDWR | openFlags);
        if (fd >= 0) return fd;
        missing = errno == ENOENT;
        if (!missing) {
            // Refused for what it is later: read only, a folder, no regular file.
            const int error = errno;
            fd = openAgain(name.constData(), O_RDONLY | openFlags);
            if (fd < 0 && errno != ENOENT) errno = error;
            if (fd >= 0 || errno != ENOENT) return fd;
            missing = true;
        }
        // Patients' files are their owner's alone, whatever the user's mask lets through or takes away.
        fd = openAgain(QFile::encodeName(realPath(path)).constData(), O_RDWR | O_CREAT | O_EXCL | openFlags,
                       0600);
        made = fd >= 0;
        if (made) ::fchmod(fd, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

using Hook = std::function<int(const char* call)>;

using Clock = std::chrono::steady_clock;

// Between two tries of a take-back that the server did not answer.
constexpr std::chrono::milliseconds retryPause(250);

// A lock call through the descriptor, again when a signal interrupts it (a share's server may be
// slow to answer). `call` names it to the tests' hook.
int lockCall(int fd, int command, struct flock* lock, const char* call = nullptr,
             const Hook& hook = FileLock::failureHook())
{
    int rc;
    do {
        const int forced = hook && call ? hook(call) : 0;
        errno = forced;
        rc = forced ? -1 : ::fcntl(fd, command, lock);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// What the server holds under a name, as it answers itself.
struct ServerName {
    bool asked = false;         // false: the server could not be asked; nothing else is known
    bool found = false;         // a file is there...
    unsigned long long id = 0;  // ...with this number at the server
};

// Asks an SMB server for the file under the name the descriptor was opened by. The kernel's SMB
// client opens the name at the server, asks and closes in one request (its query ioctl, as the
// client's own tools use), past every cache of its own and opening nothing here. Its answer to
// stat() comes from what it cached while it holds a lease on the file, and a rename by another
// machine breaks no lease: it went on naming the old file for as long as the program ran.
ServerName smbNameAtServer(int fd)
{
    // The request and its answer, laid out as the client's ioctl expects them.
    struct Query {
        std::uint32_t infoType;
        std::uint32_t fileInfoClass;
        std::uint32_t additionalInformation;
        std::uint32_t flags;
        std::uint32_t length;  // room for the answer, then its length
        std::uint32_t outputLength;
        unsigned char answer[8];
    } query{};
    constexpr unsigned long queryInfo = 0xc018cf07;  // _IOWR(0xCF, 7, 24 bytes)
    query.infoType = 1;                              // a file's information
    query.fileInfoClass = 6;                         // its internal information: the server's number
    query.length = sizeof query.answer;
    ServerName name;
    int rc;
    do {
        rc = ::ioctl(fd, queryInfo, &query);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Nothing under the name, or something that is no file.
        name.asked = errno == ENOENT || errno == EISDIR || errno == ENOTDIR;
        return name;
    }
    if (query.length < sizeof query.answer) return name;
    name.asked = true;
    name.found = true;
    std::memcpy(&name.id, query.answer, sizeof name.id);
    return name;
}

// Whether an NFS server lists the file under its name. The client answers stat() for a name from
// its cache of the folder for as long as the folder's time of change is the one it knows, and that
// time moves by ticks of the server's clock: another machine's rename within the tick of the
// program's own last change in the folder went unseen for good. The client's pages of the folder's
// listing are dropped, so the listing is read anew from the server. None when it cannot be read.
std::optional<bool> listedAtServer(const QString& path, ino_t inode)
{
    const QFileInfo file(path);
    const int folder = ::open(QFile::encodeName(file.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return std::nullopt;
    ::posix_fadvise(folder, 0, 0, POSIX_FADV_DONTNEED);
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return std::nullopt;
    }
    const QByteArray name = QFile::encodeName(file.fileName());
    bool same = false;
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (name != entry->d_name) continue;
        same = entry->d_ino == inode;
        break;
    }
    const bool read = errno == 0;
    ::closedir(listing);
    if (!read) return std::nullopt;
    return same;
}

FileLock::FileId fileOf(const struct stat& status)
{
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
}

// The lock's one byte, of the kind held or of none.
struct flock lockByte(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(FileLock::offset);
    lock.l_len = 1;
    return lock;
}

// The error of a read through the descriptor that reaches the server, 0 when none: past the page
// cache, as a read served from memory would say nothing. A file system without direct reads (tmpfs)
// is local, where no lock is ever lost. The descriptor is the lock's own, which nothing else reads
// through; it is left as it was found. Direct reads are a flag of the open file description, which
// the watch's thread and the window's share: one look at a time, or one would put the flags back
// while the other reads from the page cache. A descriptor of its own for the look is no way out:
// closing it would drop SQLite's locks in this process, and on SMB the lock itself.
int readFromServer(const FileLock::Descriptor& descriptor, const Hook& hook = FileLock::failureHook())
{
    if (hook) {
        if (const int forced = hook("probe")) return forced;
    }
    std::unique_lock<std::mutex> one(descriptor.look, std::try_to_lock);
    if (!one.owns_lock()) {
        if (hook) hook("probe waits");
        one.lock();
    }
    const int fd = descriptor.fd;
    const int flags = ::fcntl(fd, F_GETFL);
    const bool direct = flags >= 0 && !(flags & O_DIRECT) && ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0;
    int error = hook ? hook("direct read") : 0;
    if (!error) {
        alignas(4096) char page[4096];
        ssize_t read;
        do {
            read = ::pread(fd, page, sizeof page, 0);
        } while (read < 0 && errno == EINTR);
        error = read < 0 ? errno : 0;
    }
    if (direct) ::fcntl(fd, F_SETFL, flags);
    return error;
}

// Whether the server let the lock go with the descriptor's handle: an SMB server that restarted, or
// that gave up the handle of a connection cut, forgets it, and its locks with it. Linux's SMB client
// then reconnects by itself and grants the lock again from its cache, even where another machine took
// it at the server meanwhile, so no asking again can tell; only a request through the handle that
// reaches the server does: a flush, refused for a handle it does not know (EBADF). A handle the server
// kept for the client's return (a durable one) is taken back with its locks, and answers. Asked of SMB
// only: NFS fails the reads of an open it forgot. The error of that flush, 0 when none.
int flushError(const FileLock::Descriptor& held, const Hook& hook)
{
    if (hook) {
        if (const int forced = hook("flush")) return forced;
    }
    if (!held.system.smb()) return 0;
    const int fd = held.fd;
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

bool handleForgotten(const FileLock::Descriptor& held, const Hook& hook)
{
    return flushError(held, hook) == EBADF;
}

// The client is still reconnecting to its server: nothing is known yet.
bool reconnecting(int error)
{
    return error == EAGAIN || error == EHOSTDOWN || error == ENOTCONN || error == ECONNABORTED ||
           error == ECONNRESET || error == ETIMEDOUT;
}

bool refusedForAnother(int error) { return error == EAGAIN || error == EACCES; }

// The lock asked for again through a descriptor that a question in another thread may still use once
// the lock was let go: it then takes nothing, or lets go at once what it took meanwhile. The result and
// errno of the call.
int relock(const FileLock::Descriptor& descriptor, short type, const Hook& hook)
{
    if (descriptor.released) {
        errno = EBADF;
        return -1;
    }
    struct flock wanted = lockByte(type);
    const int rc = lockCall(descriptor.fd, F_OFD_SETLK, &wanted, "relock", hook);
    const int error = errno;
    if (rc == 0 && descriptor.released) {
        struct flock none = lockByte(F_UNLCK);
        lockCall(descriptor.fd, F_OFD_SETLK, &none);
        errno = EBADF;
        return -1;
    }
    errno = error;
    return rc;
}

// Who holds a lock over the byte `wanted` asks for on the file `file` (by its device and inode), as this
// machine's own list of locks has it: a copy of the program (that one byte), another program (a lock
// over more), or none listed.
std::optional<FileLock::Outcome> listedHolder(const struct stat& file, const struct flock& wanted)
{
    QByteArray list;
    if (const auto& hook = FileLock::lockListHook()) {
        list = hook();
    } else {
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly)) return std::nullopt;
        list = locks.readAll();
    }
    const QByteArray device = QByteArray::number(major(file.st_dev), 16).rightJustified(2, '0') + ':' +
                              QByteArray::number(minor(file.st_dev), 16).rightJustified(2, '0') + ':' +
                              QByteArray::number(quint64(file.st_ino));
    for (const QByteArray& line : list.split('\n')) {
        // "1: OFDLCK ADVISORY WRITE -1 00:21:20 4611686018427387904 4611686018427387904"; a waiter's line
        // ("->") holds nothing, nor does a lease.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || fields.contains("->")) continue;
        const QByteArray& kind = fields[1];
        if (kind != "POSIX" && kind != "OFDLCK" && kind != "FLOCK") continue;
        if (fields[5] != device) continue;
        // A shared lock is in the way of an exclusive one only.
        if (fields[3] == "READ" && wanted.l_type == F_RDLCK) continue;
        bool read = false;
        const long long start = fields[6].toLongLong(&read);
        if (!read) continue;
        const long long end = fields[7] == "EOF" ? -1 : fields[7].toLongLong(&read);
        if (!read) continue;
        const long long byte = wanted.l_start;
        if (start > byte || (end >= 0 && end < byte)) continue;
        return start == byte && end == byte ? FileLock::Outcome::HeldByOther
                                            : FileLock::Outcome::HeldByAnotherProgram;
    }
    return std::nullopt;
}

// Whether another holder of the lock's byte is seen, asked through a descriptor that holds none of it:
// a refusal while the client reconnects to its server (EAGAIN) is no holder.
bool anotherHolderSeen(int fd, short type, const Hook& hook)
{
    struct flock holder = lockByte(type);
    return lockCall(fd, F_OFD_GETLK, &holder, "holder", hook) == 0 && holder.l_type != F_UNLCK;
}

// What a refusal of the lock says: lost when another holder is seen, else nothing yet.
FileLock::Check refusal(int error, const FileLock::Descriptor& descriptor, short type, const Hook& hook)
{
    return refusedForAnother(error) && anotherHolderSeen(descriptor.fd, type, hook)
               ? FileLock::Check::Lost
               : FileLock::Check::Unknown;
}

// An SMB server refuses a second lock on a range the same open holds, as it refuses another open's:
// let go and asked for at once, it is refused again only for another open's. Letting go of what the
// server no longer holds fails (EIO on SMB), which says nothing.
FileLock::Check letGoAndAskAgain(const FileLock::Descriptor& descriptor, short type, const Hook& hook)
{
    struct flock none = lockByte(F_UNLCK);
    lockCall(descriptor.fd, F_OFD_SETLK, &none, "unlock", hook);
    if (relock(descriptor, type, hook) == 0) return FileLock::Check::Held;
    return refusal(errno, descriptor, type, hook);
}

// Run in another thread than the tests that set the hook: it is given the hook as it was asked.
FileLock::Check askAgain(const FileLock::Descriptor& descriptor, short type, const Hook& hook)
{
    // NFSv4 fails the reads of an open whose lock the server revoked, and gives it to whoever asks.
    if (readFromServer(descriptor, hook) == EIO) return FileLock::Check::Lost;
    const int flushed = flushError(descriptor, hook);
    if (flushed == EBADF) return FileLock::Check::Forgotten;
    if (reconnecting(flushed)) return FileLock::Check::Unknown;
    // Granted again by a server that holds it for this open already (NFS), or that let it go.
    if (relock(descriptor, type, hook) == 0) return FileLock::Check::Held;
    if (!refusedForAnother(errno)) return FileLock::Check::Unknown;
    return letGoAndAskAgain(descriptor, type, hook);
}

// What a take-back finds under the name: the file opened anew, and whether it is the file held.
struct Named {
    std::shared_ptr<FileLock::Descriptor> opened;  // none when the name could not be opened (error)
    int error = 0;
    bool same = false;
};

Named openNamed(const QByteArray& name, int access, const FileLock::Descriptor& held, const Hook& hook)
{
    Named named;
    const int forced = hook ? hook("open") : 0;
    errno = forced;
    const int fd = forced ? -1 : openAgain(name.constData(), access | openFlags);
    if (fd < 0) {
        named.error = errno;
        return named;
    }
    struct stat old {};
    struct stat now {};
    if (::fstat(held.fd, &old) != 0 || ::fstat(fd, &now) != 0) {
        named.error = errno;
        // Maybe the file held: set aside with it, never closed here.
        const FileLock::Descriptor setAside(fd, held.system, held.file);
        return named;
    }
    named.opened = std::make_shared<FileLock::Descriptor>(fd, held.system, fileOf(now));
    named.same = sameFile(old, now);
    return named;
}

// The answer of a lock asked of the server through a descriptor opened anew.
struct ServerLock {
    FileLock::Check check = FileLock::Check::Unknown;
    std::optional<unsigned long long> serverId;  // the server's number of the file, on SMB
    bool forgotten = false;                      // the server knows the handle no more (EBADF)
};

// Takes the lock through a descriptor opened anew and makes sure the server holds it, not only the
// client's cache: held, lost to another holder seen, or unknown while the server does not say (a
// client reconnecting answers EAGAIN, EBADF, EIO, ENOTCONN...), to be asked again.
ServerLock lockAtServer(const FileLock::Descriptor& taken, short type, const QByteArray& name, bool smb,
                        const Hook& hook)
{
    using Check = FileLock::Check;
    ServerLock answer;
    auto refused = [&](int error) {
        answer.check = refusal(error, taken, type, hook);
        answer.forgotten = error == EBADF && !taken.released;
        return answer;
    };
    if (taken.released) return answer;
    struct flock wanted = lockByte(type);
    if (lockCall(taken.fd, F_OFD_SETLK, &wanted, "lock", hook) != 0) return refused(errno);
    if (!smb) {
        answer.check = Check::Held;
        return answer;
    }
    // A server started anew may give the client a lease that lets it write, though another machine
    // holds the lock: the client then grants the lock from its cache. A look at the file's extended
    // attributes by its name opens it at the server without that lease, so the server takes the lease
    // back: the client hands the server its locks before it lets the lease go, and asks the server
    // from then on.
    ::getxattr(name.constData(), "user.tavelorpro", nullptr, 0);
    // The server refuses a second lock on a range this open holds, where the client's cache grants it;
    // the lease goes back a moment later where the server does not wait for it.
    int refusedAgain = 0;
    for (int attempt = 0; attempt < 20 && !refusedAgain; ++attempt) {
        if (relock(taken, type, hook) == 0) {
            ::usleep(50000);
        } else {
            refusedAgain = errno;
        }
    }
    // Only the client's cache answers: through a handle the server forgot (it restarted again since
    // the opening) or that failed to come back with the client, to be opened again; while the client
    // reconnects, asked again; through a handle the server knows, whatever the server holds: let go.
    if (!refusedAgain) {
        const int flushed = flushError(taken, hook);
        answer.forgotten = flushed == EBADF || flushed == EIO;
        answer.check = answer.forgotten || reconnecting(flushed) ? Check::Unknown : Check::Lost;
        return answer;
    }
    if (!refusedForAnother(refusedAgain)) return refused(refusedAgain);
    // Let go and asked for at once: refused again only for another open's.
    struct flock none = lockByte(F_UNLCK);
    lockCall(taken.fd, F_OFD_SETLK, &none, "unlock", hook);
    if (relock(taken, type, hook) != 0) return refused(errno);
    answer.check = Check::Held;
    const ServerName id = smbNameAtServer(taken.fd);
    if (id.found) answer.serverId = id.id;
    return answer;
}

// Whether the name still leads to the file held, and why it could not be told (0 when it could).
struct NameAnswer {
    bool named = false;
    int error = 0;
};

NameAnswer nameAnswer(const FileLock::Descriptor& held, const QString& path,
                      std::optional<unsigned long long> serverId, const Hook& hook)
{
    const int fd = held.fd;
    NameAnswer answer;
    // No file under the name, or none the server knows any more, is an answer; any other failure to
    // look is not, and says nothing of the name.
    auto failed = [&](int error) {
        answer.named = !(error == ENOENT || error == ENOTDIR || error == ESTALE);
        if (answer.named) answer.error = error;
        return answer;
    };
    if (serverId) {
        const ServerName name = smbNameAtServer(fd);
        if (name.asked && (!name.found || name.id != *serverId)) return answer;
    }
    struct stat locked {};
    struct stat named {};
    if (::fstat(fd, &locked) != 0) return failed(errno);
    if (held.system.nfs()) {
        // Where the name leads, links followed: a link is listed as itself.
        const auto listed = listedAtServer(realPath(path), locked.st_ino);
        if (listed && !*listed) return answer;
    }
    if (const int forced = hook ? hook("name") : 0) return failed(forced);
    if (::stat(QFile::encodeName(path).constData(), &named) != 0) return failed(errno);
    answer.named = sameFile(named, locked);
    return answer;
}

}  // namespace

std::function<int(const char* call)>& FileLock::failureHook()
{
    static std::function<int(const char* call)> hook;
    return hook;
}

namespace {

// The locks' descriptors not closed yet, in use or set aside, and those set aside by their last user,
// with the file each is open on.
struct Descriptors {
    std::mutex mutex;
    std::set<int> open;
    std::vector<std::pair<FileLock::FileId, int>> setAside;
};

// Never destroyed: a call that outlives its deadline may set its descriptor aside as the process ends.
Descriptors& descriptors()
{
    static auto* all = new Descriptors;
    return *all;
}

// Closes what was set aside of `file`, at a moment where no lock of SQLite's stands on it.
void closeSetAside(const FileLock::FileId& file)
{
    std::vector<int> closing;
    {
        Descriptors& all = descriptors();
        const std::lock_guard<std::mutex> guard(all.mutex);
        for (auto it = all.setAside.begin(); it != all.setAside.end();) {
            if (it->first != file) {
                ++it;
                continue;
            }
            closing.push_back(it->second);
            it = all.setAside.erase(it);
        }
    }
    for (const int fd : closing) {
        ::close(fd);
        Descriptors& all = descriptors();
        const std::lock_guard<std::mutex> guard(all.mutex);
        all.open.erase(fd);
    }
}

}  // namespace

FileLock::Descriptor::Descriptor(int opened, SystemType type, FileId id) : fd(opened), system(type), file(id)
{
    Descriptors& all = descriptors();
    const std::lock_guard<std::mutex> guard(all.mutex);
    all.open.insert(fd);
}

FileLock::Descriptor::~Descriptor()
{
    Descriptors& all = descriptors();
    const std::lock_guard<std::mutex> guard(all.mutex);
    all.setAside.emplace_back(file, fd);
}

FileLock::Road::Road(const FileLock& lock) : lock_(lock), first_(!lock.road_)
{
    if (first_) lock_.road_ = Clock::now() + shareDeadline();
}

FileLock::Road::~Road()
{
    if (first_) lock_.road_.reset();
}

Clock::time_point FileLock::deadline() const { return road_ ? *road_ : Clock::now() + shareDeadline(); }

FileLock::~FileLock() { release(); }

namespace {

// Every taking of a lock in this process has a number of its own: an answer about one is never taken
// for another's, whatever object holds it now.
std::atomic<unsigned> takings{0};

}  // namespace

FileLock::Outcome FileLock::take(const QString& path)
{
    release();
    error_.clear();
    systemError_ = 0;
    path_ = path;
    bool missing = false;
    const int fd = openOrMake(path, made_, missing);
    if (fd < 0) {
        systemError_ = errno;
        error_ = systemCause(systemError_);
        return missing ? Outcome::CannotMake : Outcome::Failed;
    }
    const Outcome outcome = lockOpened(fd);
    if (outcome != Outcome::Held) made_ = false;
    return outcome;
}

FileLock::Outcome FileLock::lockOpened(int fd)
{
    auto fail = [&](const QString& why) {
        error_ = why;
        ::close(fd);
        return Outcome::Failed;
    };
    auto failWith = [&](int error) {
        systemError_ = error;
        return fail(systemCause(error));
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0) return failWith(errno);
    if (!S_ISREG(status.st_mode)) return fail(QStringLiteral("ce n'est pas un fichier ordinaire"));
    const SystemType system = systemTypeOf(fd);
    const struct flock lock = lockByte((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK);
    // A lock let go between the refusal and the question is asked for again.
    int refusal = 0;
    bool untold = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct flock wanted = lock;
        if (lockCall(fd, F_OFD_SETLK, &wanted, "lock") == 0) {
            descriptor_ = std::make_shared<Descriptor>(fd, system, fileOf(status));
            file_ = descriptor_->file;
            fd_ = fd;
            type_ = lock.l_type;
            taking_ = ++takings;
            lost_ = false;
            serverId_.reset();
            if (system.smb()) {
                const ServerName name = smbNameAtServer(fd);
                if (name.found) serverId_ = name.id;
            }
            return Outcome::Held;
        }
        const int error = errno;
        if (error == ENOLCK) {
            fail(systemCause(error));
            return Outcome::NoLocks;
        }
        if (error != EAGAIN && error != EACCES) return failWith(error);
        refusal = error;
        // Who is in the way, as the system says: a copy of the program holds this one byte.
        struct flock holder = lock;
        const bool told = lockCall(fd, F_OFD_GETLK, &holder, "holder") == 0;
        if (told && holder.l_type != F_UNLCK) {
            fail(QString());
            return holder.l_start == off_t(offset) && holder.l_len == 1 ? Outcome::HeldByOther
                                                                        : Outcome::HeldByAnotherProgram;
        }
        // This machine's own list of locks names the holders in this client, which an SMB client may
        // refuse the lock for while it answers the question of who holds it from its own cache.
        if (const auto listed = listedHolder(status, lock)) {
            fail(QString());
            return *listed;
        }
        // Free of holders only as a server says it: not where no one answered, nor where the SMB
        // client may have answered from its cache.
        untold = !told || system.smb();
    }
    fail(systemCause(refusal));
    return untold ? Outcome::RefusedUntold : Outcome::Refused;
}

void FileLock::release()
{
    if (fd_ >= 0) {
        // A question under way in another thread keeps the descriptor open until it ends, and the lock
        // with it: the byte is let go now, and the question takes nothing again.
        descriptor_->released = true;
        struct flock none = lockByte(F_UNLCK);
        lockCall(fd_, F_OFD_SETLK, &none);
        fd_ = -1;
        descriptor_.reset();
    }
    // The program lets the file go, SQLite's connection closed first: what calls past their deadline left
    // of it goes now. What a call still under way holds is set aside when it ends, and stays open.
    if (file_) closeSetAside(*file_);
}

namespace {

// Whether a descriptor of this process other than the locks' own is open on the file held at `held`;
// none without /proc.
std::optional<bool> openElsewhere(int held)
{
    struct stat locked {};
    if (::fstat(held, &locked) != 0) return false;
    std::set<int> own;
    {
        Descriptors& all = descriptors();
        const std::lock_guard<std::mutex> guard(all.mutex);
        own = all.open;
    }
    DIR* listing = ::opendir("/proc/self/fd");
    if (!listing) return std::nullopt;
    bool found = false;
    while (const dirent* entry = ::readdir(listing)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || own.count(int(fd)) || fd == ::dirfd(listing)) continue;
        struct stat other {};
        if (::fstat(int(fd), &other) == 0 && sameFile(other, locked)) {
            found = true;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

}  // namespace

bool FileLock::openElsewhereHere() const
{
    if (fd_ < 0) return false;
    // Without /proc, the name is all there is to go by.
    return openElsewhere(fd_).value_or(stillNamed());
}

std::optional<bool> FileLock::openElsewhereByDeadline() const
{
    if (fd_ < 0) return false;
    const auto answer =
        byDeadline<std::optional<bool>>(deadline(), [held = descriptor_] { return openElsewhere(held->fd); });
    if (!answer) return std::nullopt;
    return answer->has_value() ? **answer : stillNamed();
}

bool FileLock::stillHeld()
{
    lookError_ = 0;
    if (fd_ < 0 || lost_) return false;
    const auto read = byDeadline<int>(
        deadline(), [held = descriptor_, hook = failureHook()] { return readFromServer(*held, hook); });
    // A server that does not answer by the deadline says nothing of the lock.
    if (!read) lookError_ = ETIMEDOUT;
    lost_ = read == EIO;
    return !lost_;
}

std::optional<FileStamp> FileLock::stampByDeadline() const
{
    struct Stamp {
        std::optional<FileStamp> stamp;
        int error = 0;
    };
    if (fd_ < 0) {
        errno = EBADF;
        return std::nullopt;
    }
    const auto answer = byDeadline<Stamp>(deadline(), [held = descriptor_, hook = stampFailureHook()] {
        Stamp taken;
        taken.stamp = stampOf(held->fd, hook);
        if (!taken.stamp) taken.error = errno;
        return taken;
    });
    errno = answer ? answer->error : ETIMEDOUT;
    return answer ? answer->stamp : std::nullopt;
}

bool FileLock::forgotten() const
{
    if (fd_ < 0) return false;
    // A flush that does not come back by the deadline says nothing.
    const auto flushed = byDeadline<bool>(
        deadline(), [held = descriptor_, hook = failureHook()] { return handleForgotten(*held, hook); });
    return flushed.value_or(false);
}

namespace {

// Lets go of the lock of a descriptor the program uses no more, in a thread of its own by `deadline`,
// then closes what was set aside of its file, this one included where that thread was its last user:
// SQLite's connection is closed by then, and a take-back that goes on past the deadline gives the lock
// up, and the file with it.
void letGo(std::shared_ptr<FileLock::Descriptor> old, Clock::time_point deadline, const Hook& hook)
{
    old->released = true;
    byDeadline<int>(deadline, [old = std::move(old), hook]() mutable {
        struct flock none = lockByte(F_UNLCK);
        lockCall(old->fd, F_OFD_SETLK, &none, "unlock", hook);
        const FileLock::FileId file = old->file;
        old.reset();
        closeSetAside(file);
        return 0;
    });
}

}  // namespace

FileLock::TakeBack FileLock::takeBack(const std::function<void()>& closeOthers)
{
    if (fd_ < 0) return TakeBack::Failed;
    // Every call into the share is made in a thread of its own, within the road's one deadline: a server
    // that restarts again meanwhile, or stays away, holds up the window no longer.
    const Clock::time_point deadline = this->deadline();
    const Hook hook = failureHook();
    // The file under the name, opened as the one held was, never made: a name that holds nothing any
    // more is a removal, which the old descriptor still holds the content of.
    const QByteArray name = QFile::encodeName(path_);
    const int access = type_ == F_RDLCK ? O_RDONLY : O_RDWR;
    auto named = byDeadline<Named>(
        deadline, [name, access, held = descriptor_, hook] { return openNamed(name, access, *held, hook); });
    if (!named) {
        error_ = systemCause(ETIMEDOUT);
        return TakeBack::Failed;
    }
    if (!named->opened) {
        error_ = systemCause(named->error);
        return named->error == ENOENT || named->error == ENOTDIR || named->error == ESTALE ? TakeBack::NoFile
                                                                                           : TakeBack::Failed;
    }
    if (!named->same) {
        // Another file, which nothing of the program holds: closed now.
        const FileId other = named->opened->file;
        named.reset();
        closeSetAside(other);
        return TakeBack::NotTheFile;
    }
    // Every other descriptor of the file goes first: the SMB client hands its locks to the server
    // through whichever handle of the file it picks.
    if (closeOthers) closeOthers();
    // Not closed by the deadline: the old lock is not let go.
    if (Clock::now() >= deadline) {
        error_ = systemCause(ETIMEDOUT);
        return TakeBack::Failed;
    }
    // The old lock let go, and its descriptor closed, in a thread of their own too.
    fd_ = -1;
    letGo(std::move(descriptor_), deadline, hook);
    // Asked again while the server does not say (the client reconnecting, a restart under way), until
    // the deadline; lost only when another holder is seen, or the server's own answer never comes.
    std::shared_ptr<Descriptor> taken = named->opened;
    const short type = type_;
    const bool smb = taken->system.smb();
    for (;;) {
        const auto answer = byDeadline<ServerLock>(
            deadline, [taken, type, name, smb, hook] { return lockAtServer(*taken, type, name, smb, hook); });
        if (answer && answer->check == Check::Held) {
            descriptor_ = taken;
            fd_ = taken->fd;
            taking_ = ++takings;
            lost_ = false;
            serverId_ = answer->serverId;
            return TakeBack::Held;
        }
        if (!answer || answer->check == Check::Lost || Clock::now() + retryPause >= deadline) break;
        std::this_thread::sleep_for(retryPause);
        if (!answer->forgotten) continue;
        // The server restarted again and forgot the new handle too: the file opened once more, if the
        // name still leads to it; otherwise asked again through the one there is.
        auto again = byDeadline<Named>(
            deadline, [name, access, held = taken, hook] { return openNamed(name, access, *held, hook); });
        if (!again) break;
        if (again->opened && again->same) {
            // What the client may have taken again through the old handle at its reconnection is let go
            // first, and the handle closed, so that the server sees one open of the program's.
            std::shared_ptr<Descriptor> opened = again->opened;
            letGo(std::move(taken), deadline, hook);
            taken = std::move(opened);
        } else if (again->opened) {
            const FileId other = again->opened->file;
            again.reset();
            closeSetAside(other);
        }
    }
    // A call still under way takes nothing; the descriptor is set aside with its last user, and closed
    // when the program lets the file go.
    taken->released = true;
    error_ = systemCause(ETIMEDOUT);
    return TakeBack::Lost;
}

FileLock::Check FileLock::confirm()
{
    if (lost_) return Check::Lost;
    const Check answer = question()();
    note(answer, taking_);
    return answer;
}

std::function<FileLock::Check()> FileLock::question() const
{
    return [descriptor = descriptor_, type = type_, hook = failureHook()] {
        return descriptor ? askAgain(*descriptor, type, hook) : Check::Unknown;
    };
}

std::function<HeldFileWhereabouts()> FileLock::whereabouts() const
{
    return [descriptor = descriptor_, path = path_, hook = whereaboutsFailureHook()] {
        return descriptor ? whereaboutsOf(descriptor->fd, path, descriptor->system, hook)
                          : HeldFileWhereabouts();
    };
}

HeldFileWhereabouts FileLock::whereaboutsByDeadline() const
{
    if (fd_ < 0) return {};
    return byDeadline<HeldFileWhereabouts>(deadline(), whereabouts()).value_or(HeldFileWhereabouts());
}

void FileLock::note(Check answer, unsigned taking)
{
    if (answer == Check::Lost && taking == taking_ && fd_ >= 0) lost_ = true;
}

std::optional<bool> FileLock::lockedElsewhere(long long start, long long length) const
{
    if (fd_ < 0) return std::nullopt;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = off_t(start);
    probe.l_len = off_t(length);
    // The process's own question: the locks of this process, SQLite's, never stand in its way.
    if (lockCall(fd_, F_GETLK, &probe) != 0) return std::nullopt;
    return probe.l_type != F_UNLCK;
}

bool FileLock::heldByACopy(const QString& path)
{
    const int fd = openAgain(QFile::encodeName(path).constData(), O_RDONLY | openFlags);
    if (fd < 0) return false;
    struct flock probe = lockByte(F_WRLCK);
    const bool held = lockCall(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK &&
                      probe.l_start == off_t(offset) && probe.l_len == 1;
    ::close(fd);
    return held;
}

bool FileLock::stillNamed() const
{
    lookError_ = 0;
    if (fd_ < 0) return false;
    const auto answer = byDeadline<NameAnswer>(
        deadline(), [held = descriptor_, path = path_, serverId = serverId_, hook = failureHook()] {
            return nameAnswer(*held, path, serverId, hook);
        });
    // A server that does not answer by the deadline says nothing of the name.
    lookError_ = answer ? answer->error : ETIMEDOUT;
    return answer ? answer->named : true;
}

std::function<QByteArray()>& FileLock::lockListHook()
{
    static std::function<QByteArray()> hook;
    return hook;
}

std::chrono::milliseconds& FileLock::shareDeadline()
{
    static std::chrono::milliseconds deadline(60000);
    return deadline;
}

bool FileLock::refusesRaisingLocks() const
{
    if (fd_ < 0) return false;
    // SQLite's own kind of lock, the process's, which is what the share must raise.
    struct flock spare {};
    spare.l_type = F_RDLCK;
    spare.l_whence = SEEK_SET;
    spare.l_start = off_t(spareOffset);
    spare.l_len = 1;
    // Only a refusal counts: a file opened for reading is never locked for writing, anywhere.
    auto refusal = [] { return errno == EACCES || errno == EAGAIN; };
    if (lockCall(fd_, F_SETLK, &spare) != 0) return refusal();
    spare.l_type = F_WRLCK;
    const bool refused = lockCall(fd_, F_SETLK, &spare) != 0 && refusal();
    spare.l_type = F_UNLCK;
    lockCall(fd_, F_SETLK, &spare);
    return refused;
}

}  // namespace files
