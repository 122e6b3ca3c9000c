#include "files/KeptCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>

#include "files/FailedWrite.h"
#include "files/FileReplacement.h"
#include "files/FileWriting.h"
#include "files/SameFile.h"

namespace files {

namespace {

// What a copy's name says it is, after the database's own name.
const QString keptWhat = QStringLiteral("conservé le ");
const QString unfinishedWhat = QStringLiteral("copie inachevée du ");

QString copyName(const QString& database, const QString& what, const QDateTime& when, int rank)
{
    const QFileInfo file(database);
    // No colon in the time: a share serving other systems would refuse the name.
    QString kept = file.completeBaseName() + QStringLiteral(" (") + what +
                   when.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" à ") +
                   when.toString(QStringLiteral("HH 'h' mm"));
    if (rank > 1) kept += QStringLiteral(", ") + QString::number(rank);
    kept += QLatin1Char(')');
    if (!file.suffix().isEmpty()) kept += QLatin1Char('.') + file.suffix();
    return QDir(file.path()).filePath(kept);
}

// Never more open than the file held: its owner and group where they can be given, its mode, with no
// bit for a group that is not its.
void likeHeld(int fd, int like)
{
    struct stat held {};
    if (like < 0 || ::fstat(like, &held) != 0) return;
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) return;
    if (mine.st_uid != held.st_uid || mine.st_gid != held.st_gid) {
        if (::fchown(fd, held.st_uid, held.st_gid) != 0) (void)::fchown(fd, uid_t(-1), held.st_gid);
        ::fstat(fd, &mine);
    }
    // Attributes that cannot be read or given leave the mode alone to say who may read it.
    if (const auto attributes = keptAttributes(like)) giveAttributes(fd, *attributes);
    mode_t mode = held.st_mode & 0777;
    if (mine.st_gid != held.st_gid) mode &= ~mode_t(070);
    ::fchmod(fd, mode);
}

// Where the file system makes no file without a name.
bool noUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

}  // namespace

QString keptCopyName(const QString& database, const QDateTime& when, int rank)
{
    return copyName(database, keptWhat, when, rank);
}

QString unfinishedCopyName(const QString& database, const QDateTime& when, int rank)
{
    return copyName(database, unfinishedWhat, when, rank);
}

WriteOutcome writeNewFile(const QString& folder, const QString& name, const QByteArray& bytes, int like,
                          const QString& unfinished, const CopyNaming& naming)
{
    using OldFile = WriteOutcome::OldFile;
    const QString target = QDir(folder).filePath(name);
    if (const auto& hook = FileReplacement::failureHook(); hook && hook(target))
        return WriteOutcome::failed(EIO, OldFile::None);
    const Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok()) return WriteOutcome::failed(errno, OldFile::Unreached);
    const QByteArray finalName = QFile::encodeName(name);
    // Made with no name, so that nobody reaches it until it is whole and no crash leaves part of it.
    QByteArray temporary;
    int fd = ::openat(dir.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && noUnnamedFiles(errno)) {
        temporary = QFile::encodeName(unfinished);
        fd = ::openat(dir.get(), temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (fd < 0 && errno == EEXIST) return WriteOutcome::refused(WriteOutcome::Refusal::Exists);
    }
    if (fd < 0) return WriteOutcome::failed(errno, OldFile::None);
    const Descriptor file(fd);
    // Before any byte: a crash from here on may leave it under its unfinished name.
    const QString unfinishedPath = temporary.isEmpty() ? QString() : QDir(folder).filePath(unfinished);
    if (naming) naming(target, unfinishedPath, fd, false);
    auto fail = [&] {
        const int error = errno;
        if (!temporary.isEmpty()) ::unlinkat(dir.get(), temporary.constData(), 0);
        return WriteOutcome::failed(error, OldFile::None);
    };
    if (!writeAll(fd, bytes)) return fail();
    likeHeld(fd, like);
    if (::fsync(fd) != 0) return fail();
    if (naming) naming(target, unfinishedPath, fd, true);
    if (const auto& hook = newFileHook()) hook("written");
    bool named;
    if (temporary.isEmpty()) {
        const QByteArray handle = "/proc/self/fd/" + QByteArray::number(fd);
        named =
            ::linkat(AT_FDCWD, handle.constData(), dir.get(), finalName.constData(), AT_SYMLINK_FOLLOW) == 0;
        if (!named && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
            named = ::linkat(fd, "", dir.get(), finalName.constData(), AT_EMPTY_PATH) == 0;
    } else {
        named = renameNoReplace(dir.get(), temporary.constData(), finalName.constData());
    }
    if (!named) {
        if (errno == EEXIST) {
            if (!temporary.isEmpty()) ::unlinkat(dir.get(), temporary.constData(), 0);
            return WriteOutcome::refused(WriteOutcome::Refusal::Exists);
        }
        return fail();
    }
    (void)::fsync(dir.get());
    if (const auto& hook = newFileHook()) hook("named");
    return WriteOutcome::written();
}

std::function<void(const char* moment)>& newFileHook()
{
    static std::function<void(const char* moment)> hook;
    return hook;
}

void keepHeldContent(KeptCopy& kept, const QByteArray& content, int held, const QString& database,
                     const QStringList& fallbacks, const CopyNaming& naming)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString own = QFileInfo(database).absolutePath();
    QStringList folders{own};
    for (const QString& folder : fallbacks) {
        if (!folder.isEmpty() && !folders.contains(QFileInfo(folder).absoluteFilePath()))
            folders << QFileInfo(folder).absoluteFilePath();
    }
    QString firstProblem;
    for (const QString& folder : folders) {
        const QString here = QDir(folder).filePath(QFileInfo(database).fileName());
        QString problem;
        // A new file only, decided at the moment of writing: whatever another program put there in the
        // meantime is left as it is.
        for (int rank = 0; rank < 100; ++rank) {
            const QString target = rank == 0 ? here : keptCopyName(here, now, rank);
            const WriteOutcome written =
                writeNewFile(folder, QFileInfo(target).fileName(), content, held,
                             QFileInfo(unfinishedCopyName(here, now, rank + 1)).fileName(), naming);
            if (written.isWritten()) {
                kept.path = target;
                kept.elsewhere = folder != own;
                struct stat file {};
                struct stat named {};
                kept.nameStillShown =
                    rank > 0 && folder == own && kept.removed() && ::fstat(held, &file) == 0 &&
                    ::stat(QFile::encodeName(database).constData(), &named) == 0 && sameFile(file, named);
                kept.problem.clear();
                return;
            }
            if (written.isRefused()) continue;
            problem = QStringLiteral("son contenu ne peut pas être écrit dans « ") +
                      QDir::toNativeSeparators(target) + QStringLiteral(" » : ") + systemCause(written.error);
            break;
        }
        if (problem.isEmpty())
            problem = QStringLiteral("aucun nom libre n'a été trouvé à côté de lui pour sa copie");
        if (firstProblem.isEmpty()) firstProblem = problem;
    }
    kept.problem = firstProblem;
}

}  // namespace files
