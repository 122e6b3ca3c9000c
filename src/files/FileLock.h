#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "files/FileStamp.h"
#include "files/FileSystem.h"
#include "files/HeldFile.h"

namespace files {

// A lock on a file itself, by whatever name, link or mount the file is reached, held from take()
// until release() or the end of the object; the system lets it go when the process ends, however it
// ends, so a killed program leaves nothing stuck.
//
// It is a byte-range lock of the open file (fcntl's open-file-description lock) on one byte far
// beyond any content: byte-range locks are what NFS and SMB shares pass to their server, so a copy
// on another machine meets it too; it meets none of SQLite's own locks, and no read or write of the
// file, which SMB would refuse in a locked range; and no close of another descriptor of the file
// drops it. Closing its own descriptor would drop the POSIX locks SQLite holds on the file in this
// process: release it only once SQLite has closed the file.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Outcome {
        Held,                  // this object holds it now
        HeldByOther,           // another open holds its one byte: a copy, in this process or another
        HeldByAnotherProgram,  // a lock of another kind covers it: a whole-file lock, another range
        Refused,               // the system refuses it, though its server says no lock is in the way
        RefusedUntold,         // the system refuses it and tells no holder, though it may not know them
        NoLocks,               // the system has no lock to give (a share's lock service that does not answer)
        Failed,                // the file is there but cannot be opened or locked, or is no regular file
        CannotMake,            // no file is there and none can be made: see error()
    };
    // Opens the file, links followed, and takes the lock without waiting. A missing file is made
    // empty first, where the links lead (made() then says so). A file this process may not write is
    // opened for reading, and shares its lock with other readers only.
    Outcome take(const QString& path);
    void release();
    bool held() const { return fd_ >= 0; }
    // take() made the file it holds.
    bool made() const { return made_; }
    // Whether another descriptor of this process is open on the file held (SQLite's, once it has
    // opened the file by its name): the name may have been given to another file meanwhile. The lock's
    // own descriptors, set aside ones included, are not counted.
    bool openElsewhereHere() const;
    // The same, asked by deadline(): none when the system did not answer by then.
    std::optional<bool> openElsewhereByDeadline() const;
    // Whether the name it was taken by still leads to the file held: false once the file has been
    // replaced, moved or removed, here or by another machine. What the server holds under the name
    // is asked of the server where the client answers from its cache. True when the system cannot
    // tell (an I/O error on a share's hiccup, no answer by deadline()), with lookError() saying why.
    bool stillNamed() const;
    // Why the last stillNamed() or stillHeld() could not tell, 0 when it could.
    int lookError() const { return lookError_; }
    // The descriptor it holds the file by, -1 when none: what is asked of the file while it is held
    // is asked through it, as opening and closing another would drop the locks on it.
    int descriptor() const { return fd_; }
    // The file system of the file held, as told when it was taken.
    SystemType system() const { return descriptor_ ? descriptor_->system : SystemType{}; }
    // Whether the system refuses to make a shared lock of this process on the file exclusive, as
    // SQLite's own locking asks at every write: an SMB share that passes byte-range locks to its
    // server does, whatever client reaches it; a mount that keeps locks on the client, or passes
    // POSIX ones, does not. Asked on a spare byte while the lock is held: no other copy is then in
    // the way.
    bool refusesRaisingLocks() const;
    // Whether the system still keeps the lock. A share may lose it (NFSv4 after a network cut longer
    // than its lease): Linux then fails every read through its descriptor that reaches the server,
    // which this asks for, by deadline(): held, with lookError() saying why, when it did not answer by
    // then. Once lost, it stays lost.
    bool stillHeld();
    // The file held's stamp (FileStamp.h), asked through its descriptor by deadline(): none when the
    // system could not tell, or did not answer by then, with errno saying why (ETIMEDOUT).
    std::optional<FileStamp> stampByDeadline() const;
    // Whether the server forgot the handle the lock is held by, and the lock with it: an SMB server
    // that restarted, or that gave up the handle of a connection cut. The client, reconnected, goes on
    // granting the lock from its cache, and every descriptor of the file this process opened before
    // leads to nothing at the server. A flush through the descriptor, which reaches the server, tells.
    bool forgotten() const;
    bool lost() const { return lost_; }

    // What the server answers when asked for the lock again (confirm()).
    enum class Check {
        Held,       // still this open's, or taken again where the server had let it go and no one took it
        Lost,       // another open holds it, or the server fails reads for it: lost for good
        Unknown,    // the server did not say (it does not answer, or answers with an error)
        Forgotten,  // the server forgot the lock's handle (forgotten()): to be taken back (takeBack())
    };
    // Asks the server for the lock again through its own descriptor, as a server that let it go
    // (a restart, a reconnection, a lock manager's failover) tells nothing itself. Blocks for as
    // long as the share takes to answer.
    Check confirm();
    // The same question, to be run in any thread (the object is not used: only its descriptor, kept
    // open until the question ends); its answer is handed back to note() in the object's own thread.
    std::function<Check()> question() const;
    // Takes the lock again by a new descriptor of the file under its name, once the server forgot the
    // old one. Nothing is made, closed or let go unless the name still leads to the file held: then
    // `closeOthers` closes every other descriptor of the file in this process first, the old one is let
    // go, and the lock is asked of the new one, again while the server does not answer (a restart, a
    // reconnection), until deadline(): lost when another holder is seen, or at the deadline.
    enum class TakeBack {
        Held,        // the server holds it for this program
        Lost,        // another copy holds it, only the client's cache answers, or no answer came: let go
        NotTheFile,  // the name leads to another file: the file held is still held
        NoFile,      // the name leads to no file any more: the file held is still held
        Failed,      // the name could not be opened, or the others were not closed by the deadline (error()
                     // says why): the old lock is still held
    };
    TakeBack takeBack(const std::function<void()>& closeOthers);
    // Where the file held is now (HeldFile.h), asked like question() in any thread.
    std::function<HeldFileWhereabouts()> whereabouts() const;
    // The same, asked by deadline(): unknown when the system did not answer by then.
    HeldFileWhereabouts whereaboutsByDeadline() const;
    // Takes in the answer to a question() made while holding the lock as taken `taking`.
    void note(Check answer, unsigned taking);
    // The number of this taking, never another's in this process: a question's answer is about the
    // one it was made in.
    unsigned taking() const { return taking_; }
    // Whether another process, or another open of the file, holds a lock on some byte of the range
    // now, as the system says through the descriptor held; none when it cannot tell. Locks this
    // process holds by the file's other descriptors (SQLite's) are not in the way.
    std::optional<bool> lockedElsewhere(long long start, long long length) const;
    // Whether a copy of the program holds the file at `path` now, as the system says of its one
    // byte; false when nothing tells so (no file, no answer). Asked by a process that holds no lock
    // on the file: the descriptor it opens and closes for the question would drop them.
    static bool heldByACopy(const QString& path);
    // Why the last take() failed, in the system's words.
    QString error() const { return error_; }
    // The system's answer (an errno) behind that failure; 0 when it gave none.
    int systemError() const { return systemError_; }

    // Tests make the system's answer here: a non-zero errno makes the call named ("lock", the taking;
    // "probe", the read of stillHeld() and confirm(); "direct read", that read once direct reads are on;
    // "flush", the flush of forgotten() and confirm(), on any file system; "relock", confirm()'s and
    // takeBack()'s asking again; "unlock", their letting go before asking again; "holder", the question
    // who holds the byte after a refusal; "open", takeBack()'s opening of the name; "name", the look by
    // name of stillNamed()) fail with it, before it is made. "probe waits" says a look waits for another
    // one under way; its answer is not used.
    static std::function<int(const char* call)>& failureHook();
    // Tests give the system's list of the locks it holds here, as /proc/locks gives it.
    static std::function<QByteArray()>& lockListHook();
    // How long the window's thread waits for the calls into the share on the way of a take-back, all
    // together (Road): the flush that tells a forgotten handle, the opening, the lock asked of the server
    // again and again while it reconnects, SQLite's close and opening, the looks at the file and its name.
    // Past it, nothing is known, and a take-back is given up as lost. Tests shorten it.
    static std::chrono::milliseconds& shareDeadline();

    // Where the lock lies: past the largest file SQLite can make, and away from its lock bytes.
    static constexpr long long offset = 1LL << 62;
    // The byte refusesRaisingLocks() asks on: beside the lock, away from SQLite's and from the file.
    static constexpr long long spareOffset = offset + 1;

    // The file a descriptor is open on, by its device and inode.
    using FileId = std::pair<unsigned long long, unsigned long long>;

    // The descriptor, never closed by whoever lets it go last. A question still under way in another
    // thread keeps it open, so that its number is never another file's under it; and a call that ends
    // past its deadline, at whatever moment the server answers, must not close it then: closing any
    // descriptor of the file drops every POSIX lock this process holds on it, SQLite's included. Its
    // last user sets it aside, and the lock closes what was set aside of its file at moments where no
    // lock of SQLite's stands: when the program lets the file go (release()), and in a take-back once
    // SQLite's connection is closed.
    struct Descriptor {
        Descriptor(int opened, SystemType type, FileId id);
        ~Descriptor();
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        const int fd;
        // The file system it is on, as the system said when the file was first taken: what the share is
        // does not change, and a server that does not answer would answer no question about it.
        const SystemType system;
        const FileId file;
        // Set once the lock is let go: a question still under way takes nothing again.
        std::atomic<bool> released{false};
        // Held by a look at the server (stillHeld(), the question), which turns direct reads on and off.
        mutable std::mutex look;
    };

    // While one lives, every call into the share through the lock answers by one deadline, shareDeadline()
    // from the making of the first: a take-back's whole road, from the question whether the server forgot
    // the lock's handle to the file opened again and looked at before the statement, holds up the window
    // no longer than that. Roads made within it share its deadline.
    class Road {
    public:
        explicit Road(const FileLock& lock);
        ~Road();
        Road(const Road&) = delete;
        Road& operator=(const Road&) = delete;

    private:
        const FileLock& lock_;
        bool first_;
    };
    // The deadline of the road under way; without one, shareDeadline() from now.
    std::chrono::steady_clock::time_point deadline() const;

private:
    // Locks the file opened at `fd`, which it owns from then on.
    Outcome lockOpened(int fd);

    std::shared_ptr<Descriptor> descriptor_;
    // The file last taken, held or not: what was set aside of it is closed at release().
    std::optional<FileId> file_;
    mutable std::optional<std::chrono::steady_clock::time_point> road_;
    unsigned taking_ = 0;
    short type_ = 0;
    int fd_ = -1;
    bool made_ = false;
    bool lost_ = false;
    mutable int lookError_ = 0;
    QString path_;
    // The server's number of the file held, as an SMB server gave it for the name at take(); none
    // where it could not be asked.
    std::optional<unsigned long long> serverId_;
    QString error_;
    int systemError_ = 0;
};

}  // namespace files
