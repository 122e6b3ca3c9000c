#include "files/FileReplacement.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

#include "files/FileWriting.h"
#include "files/RealPath.h"
#include "files/SameFile.h"

namespace files {

namespace {

// Where a write lands: an existing file by what it is, a free name by its folder and the name.
struct Place {
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray name;  // empty for an existing file

    bool operator==(const Place&) const = default;
};

std::optional<Place> placeOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return Place{status.st_dev, status.st_ino, {}};
    // A link that leads nowhere yet makes the file where it leads.
    const QFileInfo made(realPath(path));
    if (::stat(QFile::encodeName(made.absolutePath()).constData(), &status) != 0) return std::nullopt;
    return Place{status.st_dev, status.st_ino, QFile::encodeName(made.fileName())};
}

// Which kept file a write to `written` would land on; -1 for none.
int keptAt(const QList<KeptFile>& kept, const Place& written)
{
    for (qsizetype i = 0; i < kept.size(); ++i) {
        for (const QString& path : kept[i].paths()) {
            if (placeOf(path) == written) return int(i);
        }
    }
    return -1;
}

using OldFile = WriteOutcome::OldFile;

WriteOutcome fromError(int error, OldFile old)
{
    if (error == ELOOP) return WriteOutcome::refused(WriteOutcome::Refusal::LinkLoop);
    if (error == ENAMETOOLONG) return WriteOutcome::refused(WriteOutcome::Refusal::NameTooLong);
    return WriteOutcome::failed(error, old);
}

// What a write to a path meets, found once: its folder open, the name in it, and the file there,
// open for writing (for a commit only), or none for a free name.
struct Target {
    Descriptor folder;
    struct stat folderStatus {};
    QByteArray name;
    Descriptor file;
    struct stat old {};
};

// Opens for writing the file that `judged` (an O_PATH handle) stands for, through /proc, where the
// name cannot lead elsewhere; by its name in `folder` where /proc is missing. Nothing that is no
// regular file is waited on.
int openJudged(int folder, const char* name, int judged, int access)
{
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(judged);
    const int fd = ::open(handle.constData(), access | flags);
    if (fd >= 0 || errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return fd;
    return ::openat(folder, name, access | O_NOFOLLOW | flags);
}

// A look changes nothing and opens nothing for writing: a watcher of the file sees no write.
enum class Purpose { Look, Commit };

// The one look at a target that decides whether it is written: written meaning that it may be.
// A name made a link after it was resolved is resolved again, a few times only: a loop stays one.
WriteOutcome analyse(const QString& path, const QList<KeptFile>& kept, Purpose purpose, Target& target,
                     FileReplacement::Existing existing)
{
    if (path.isEmpty()) return WriteOutcome::failed(ENOENT, OldFile::None);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // What this attempt finds, nothing of an earlier one's: a handle of a file met before would
        // be written though the name no longer leads to it.
        Target found;
        const QFileInfo real(realPath(path));
        const QByteArray folder = QFile::encodeName(real.absolutePath());
        found.name = QFile::encodeName(real.fileName());
        // Only the root folder has no name in a folder.
        if (found.name.isEmpty()) return WriteOutcome::refused(WriteOutcome::Refusal::NotRegular);
        int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder the user may enter but not list.
        if (fd < 0 && errno == EACCES) fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return fromError(errno, errno == ENOENT ? OldFile::None : OldFile::Unreached);
        found.folder = Descriptor(fd);
        if (::fstat(fd, &found.folderStatus) != 0) return WriteOutcome::failed(errno, OldFile::Unreached);

        const char* name = found.name.constData();
        // Looked at through a handle that can neither read nor write: a kept file is never opened.
        // Closing any other descriptor of the database or of its side files would drop the locks
        // SQLite holds on them for the whole process.
        const Descriptor seen(::openat(fd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!seen.ok()) {
            if (errno != ENOENT) return fromError(errno, OldFile::Unreached);
            const int k =
                keptAt(kept, Place{found.folderStatus.st_dev, found.folderStatus.st_ino, found.name});
            if (k >= 0) return WriteOutcome::refused(WriteOutcome::Refusal::KeptFile, k);
            if (::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0)
                return WriteOutcome::failed(errno, OldFile::None);
            target = std::move(found);
            return WriteOutcome::written();
        }
        struct stat status {};
        if (::fstat(seen.get(), &status) != 0) return WriteOutcome::failed(errno, OldFile::Unreached);
        if (S_ISLNK(status.st_mode)) continue;
        if (!S_ISREG(status.st_mode)) return WriteOutcome::refused(WriteOutcome::Refusal::NotRegular);
        const int k = keptAt(kept, Place{status.st_dev, status.st_ino, {}});
        if (k >= 0) return WriteOutcome::refused(WriteOutcome::Refusal::KeptFile, k);
        if (existing == FileReplacement::Existing::Keep)
            return WriteOutcome::refused(WriteOutcome::Refusal::Exists);
        if (purpose == Purpose::Look) {
            if (::faccessat(fd, name, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
                return fromError(errno, OldFile::Kept);
            return WriteOutcome::written();
        }
        // Then opened, not emptied nor changed, through that handle, so that it is the file judged
        // whatever the name shows now; for reading too, which a file system that makes room by
        // writing needs.
        int file = openJudged(fd, name, seen.get(), O_RDWR);
        if (file < 0 && errno == EACCES) file = openJudged(fd, name, seen.get(), O_WRONLY);
        if (file < 0 && (errno == ELOOP || errno == ENOENT)) continue;
        if (file < 0) return fromError(errno, OldFile::Kept);
        found.file = Descriptor(file);
        if (::fstat(file, &found.old) != 0) return WriteOutcome::failed(errno, OldFile::Kept);
        // Only without /proc can the name lead elsewhere now: looked at again.
        if (!sameFile(found.old, status)) continue;
        target = std::move(found);
        return WriteOutcome::written();
    }
    return WriteOutcome::refused(WriteOutcome::Refusal::LinkLoop);
}

bool beyondSizeLimit(qint64 length)
{
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           rlim_t(length) > limit.rlim_cur;
}

// A file of its own in the folder, under a short name so that the longest name beside it fits.
int makeBeside(const Target& target, mode_t mode, QByteArray& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".~" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".part";
        const int fd = ::openat(target.folder.get(), name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes over the open file without emptying it first: the room is made before the first old byte
// changes, so a full disk stops the write while the old content is whole.
WriteOutcome writeInPlace(const Target& target, const QByteArray& bytes)
{
    const int fd = target.file.get();
    const off_t oldLength = target.old.st_size;
    const off_t newLength = bytes.size();
    auto giveBackOldLength = [&](OldFile old) {
        const int error = errno;
        // A file system may grow the file to the end of its last block before it refuses.
        struct stat now {};
        if (::fstat(fd, &now) == 0 && now.st_size > oldLength) (void)::ftruncate(fd, oldLength);
        return WriteOutcome::failed(error, old);
    };
    if (newLength > 0) {
        if (const int error = ::posix_fallocate(fd, 0, newLength); error != 0) {
            errno = error;
            return giveBackOldLength(OldFile::Kept);
        }
    }
    if (!writeAll(fd, bytes) || ::fdatasync(fd) != 0) {
        if (newLength > oldLength) return giveBackOldLength(OldFile::MaybeChanged);
        return WriteOutcome::failed(errno, OldFile::MaybeChanged);
    }
    if (::ftruncate(fd, newLength) != 0 || ::fsync(fd) != 0)
        return WriteOutcome::failed(errno, OldFile::MaybeChanged);
    return WriteOutcome::written();
}

// A new file beside the target takes its place once whole. It is made as private as the old file
// at most, then given the old file's owner, group, attributes and mode. Where no file can be made
// there, or the owner, the group or an attribute cannot be given, an existing file is written in
// place.
WriteOutcome replaceBeside(Target& target, const QByteArray& bytes, FileReplacement::Existing mode)
{
    const bool existing = target.file.ok();
    const OldFile untouched = existing ? OldFile::Kept : OldFile::None;
    const struct stat& old = target.old;
    std::optional<QList<Attribute>> attributes;
    if (existing) {
        attributes = keptAttributes(target.file.get());
        if (!attributes) return writeInPlace(target, bytes);
    }
    QByteArray name;
    // A new file gets the mode the user's mask and the folder give it.
    const Descriptor fd(makeBeside(target, existing ? old.st_mode & 0600 : 0666, name));
    if (!fd.ok()) {
        if (existing && (errno == EACCES || errno == EPERM)) return writeInPlace(target, bytes);
        return WriteOutcome::failed(errno, untouched);
    }
    const int folder = target.folder.get();
    auto removeBeside = [&] {
        const int error = errno;
        ::unlinkat(folder, name.constData(), 0);
        errno = error;
    };
    if (existing) {
        struct stat mine {};
        if (::fstat(fd.get(), &mine) != 0) {
            removeBeside();
            return WriteOutcome::failed(errno, untouched);
        }
        // The owner and group first: changing them clears the set-user and set-group bits. A file
        // the user does not own keeps its owner only in place, and a sticky folder (/tmp) would
        // refuse a file beside it its name anyway. The attributes before the content: it is never
        // readable by more than the old file.
        const bool ownersKept = (mine.st_uid == old.st_uid && mine.st_gid == old.st_gid) ||
                                ::fchown(fd.get(), old.st_uid, old.st_gid) == 0;
        if (!ownersKept || !giveAttributes(fd.get(), *attributes)) {
            removeBeside();
            return writeInPlace(target, bytes);
        }
    }
    // The old file let go before the rename: Samba refuses, access denied, a rename over a file
    // that any client, this one too, still has open.
    target.file = Descriptor();
    const bool onlyNew = mode == FileReplacement::Existing::Keep;
    if (!writeAll(fd.get(), bytes) || (existing && ::fchmod(fd.get(), old.st_mode & 07777) != 0) ||
        ::fsync(fd.get()) != 0 ||
        !(onlyNew ? renameNoReplace(folder, name.constData(), target.name.constData())
                  : ::renameat(folder, name.constData(), folder, target.name.constData()) == 0)) {
        removeBeside();
        if (onlyNew && errno == EEXIST) return WriteOutcome::refused(WriteOutcome::Refusal::Exists);
        return WriteOutcome::failed(errno, untouched);
    }
    (void)::fsync(folder);
    return WriteOutcome::written();
}

}  // namespace

FileReplacement::FileReplacement(const QString& path, QList<KeptFile> kept, Existing existing)
    : path_(path), kept_(std::move(kept)), existing_(existing)
{
}

std::function<bool(const QString&)>& FileReplacement::failureHook()
{
    static std::function<bool(const QString&)> hook;
    return hook;
}

WriteOutcome FileReplacement::check() const
{
    Target target;
    return analyse(path_, kept_, Purpose::Look, target, existing_);
}

WriteOutcome FileReplacement::commit(const QByteArray& bytes) const
{
    if (failureHook() && failureHook()(path_))
        return WriteOutcome::failed(EIO, QFileInfo::exists(path_) ? OldFile::Kept : OldFile::None);
    Target target;
    const WriteOutcome analysis = analyse(path_, kept_, Purpose::Commit, target, existing_);
    if (!analysis.isWritten()) return analysis;
    // Met half way, a size limit would leave a file written in place part new, part old.
    if (beyondSizeLimit(bytes.size()))
        return WriteOutcome::failed(EFBIG, target.file.ok() ? OldFile::Kept : OldFile::None);
    return replaceBeside(target, bytes, existing_);
}

}  // namespace files
