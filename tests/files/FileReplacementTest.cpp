#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

#include "files/FileReplacement.h"
#include "support/AsTheUser.h"
#include "support/FullDisk.h"
#include "support/LockProbe.h"
#include "support/QtPrinters.h"
#include "support/SmallDisk.h"
#include "support/TestFiles.h"
#include "support/UnwritableFolder.h"

namespace {

mode_t modeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

struct stat statusOf(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

bool replace(const QString& path, const QString& text)
{
    return files::FileReplacement(path).commit(text.toUtf8()).isWritten();
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A group the process is in besides its own: root is in every group it gives.
std::optional<gid_t> groupTheUserIsIn()
{
    if (runAsRoot()) return 4321;
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != ::getegid()) return groups[i];
    }
    return std::nullopt;
}

}  // namespace

TEST(FileReplacement, WhatIsBeingWrittenIsNeverMoreReadableThanTheFileItReplacesWhichKeepsItsMode)
{
    const struct {
        const char* what;
        mode_t mode;  // 0: no file there yet
        bool throughLink;
    } cases[] = {
        {"a private file", 0600, false},
        {"a file its group reads", 0640, false},
        {"a file anyone reads", 0644, false},
        {"a private file reached through a link", 0600, true},
        {"a new file", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath("evaluation.pdf");
        const QString chosen = c.throughLink ? dir.filePath("link.pdf") : file;
        if (c.mode) write(file, "old", c.mode);
        if (c.throughLink) {
            ASSERT_TRUE(QFile::link(file, chosen));
        }
        const mode_t expected = c.mode ? c.mode : newFileMode();

        files::FileReplacement replacement(chosen);
        ASSERT_TRUE(replacement.check().isWritten());
        EXPECT_EQ(contentOf(file), c.mode ? "old" : "<unreadable>") << "the check touches nothing";
        const QMap<QString, mode_t> during = fileModesIn(dir.path());
        for (auto it = during.begin(); it != during.end(); ++it) {
            EXPECT_EQ(it.value() & ~expected, 0u) << it.key().toStdString() << " " << std::oct << it.value();
        }
        ASSERT_TRUE(replacement.commit("new").isWritten());

        EXPECT_EQ(contentOf(file), "new");
        EXPECT_EQ(modeOf(file), expected) << std::oct << modeOf(file);
        if (c.throughLink) {
            EXPECT_TRUE(QFileInfo(chosen).isSymLink()) << "the link stays a link";
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                  c.throughLink ? 2 : 1)
            << "nothing left beside it";
    }
}

// A file of the user's own in a folder of another user: where no file can be made beside it, it
// is written in place, and keeps its mode.
TEST(FileReplacement, AFileTheUserMayWriteInAFolderTheUserMayNotIsWrittenInPlace)
{
    QTemporaryDir dir;
    const QString own = dir.filePath("export.txt");
    write(own, "old", 0640);
    ASSERT_TRUE(AsTheUser::give(own));
    const QString fresh = dir.filePath("new.txt");
    {
        const UnwritableFolder folder(dir.path());
        ASSERT_TRUE(folder.ok());
        AsTheUser user;
        ASSERT_TRUE(user.ok());
        EXPECT_TRUE(replace(own, "new text"));
        EXPECT_FALSE(replace(fresh, "new text")) << "no file is made there";
    }
    EXPECT_EQ(contentOf(own), "new text");
    EXPECT_EQ(modeOf(own), 0640u);
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"export.txt"});
}

// Where no file can be made beside it, the file is written over, not emptied first: the room for
// the new content is made before the first old byte changes, so a write that cannot be whole
// leaves the old content as it was, and a shorter one leaves nothing of the old behind.
TEST(FileReplacement, WrittenInPlaceTheOldContentStaysWholeUntilTheNewOneCanBe)
{
    const QByteArray small = QByteArray("old content ").repeated(9);  // 108 bytes
    const QByteArray large = QByteArray("old content ").repeated(900);
    const struct {
        const char* what;
        QByteArray old;
        QByteArray written;
        rlim_t limit;  // 0: none
        bool replaced;
    } cases[] = {
        {"a longer content under a size limit", small, QByteArray(10000, 'n'), 4096, false},
        // The file need not grow, so no room is asked for: the limit is what stops it.
        {"a shorter content over an old one beyond a size limit", large, QByteArray(6000, 'n'), 4096, false},
        {"a longer content", small, QByteArray(10000, 'n'), 0, true},
        {"a shorter content", small, "new", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray& old = c.old;
        QTemporaryDir dir;
        const QString own = dir.filePath("export.txt");
        write(own, old, 0640);
        ASSERT_TRUE(AsTheUser::give(own));
        {
            const UnwritableFolder folder(dir.path());
            ASSERT_TRUE(folder.ok());
            AsTheUser user;
            ASSERT_TRUE(user.ok());
            FullDisk disk(c.limit);
            ASSERT_TRUE(disk.ok());
            EXPECT_EQ(replace(own, QString::fromLatin1(c.written)), c.replaced);
        }
        EXPECT_TRUE(contentOf(own) == (c.replaced ? c.written : old)) << "byte for byte";
        EXPECT_EQ(modeOf(own), 0640u);
    }
}

// On a disk that is really full, the file system may grow the file before it refuses the room: the
// file gets its old length back. The old file spans pages of its own, which a write over it without
// the room made first would change before it met the full disk.
TEST(FileReplacement, WrittenInPlaceOnAFullDiskTheOldFileKeepsItsContentAndItsLength)
{
    SmallDisk disk;
    if (!disk.ok()) GTEST_SKIP() << "no small file system can be mounted here";
    const QString folder = QDir(disk.path()).filePath("shared");
    ASSERT_TRUE(QDir(disk.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QString own = QDir(folder).filePath("export.txt");
    const QByteArray old = QByteArray("old content ").repeated(900);  // 10,800 bytes
    write(own, old, 0640);
    ASSERT_TRUE(OrdinaryUser::give(own));
    const QString longer(20000, QLatin1Char('n'));
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "with room");
        ASSERT_TRUE(full ? disk.fill() : disk.empty());
        OrdinaryUser user;
        if (!user.ok()) GTEST_SKIP() << "the tests do not run as root";
        const files::WriteOutcome outcome = files::FileReplacement(own).commit(longer.toLatin1());
        EXPECT_EQ(outcome.isWritten(), !full);
        if (full) {
            EXPECT_EQ(outcome.error, ENOSPC);
            EXPECT_EQ(outcome.old, files::WriteOutcome::OldFile::Kept);
        }
        const QByteArray now = contentOf(own);
        EXPECT_TRUE(now == (full ? old : longer.toLatin1())) << "byte for byte, " << now.size() << " bytes";
    }
}

// A file system that makes room by writing it (ext2 reserves none) reads the file to do so: written
// in place, the file is open for reading too.
TEST(FileReplacement, WrittenInPlaceOnAFileSystemThatCannotReserveRoomTheFileIsWritten)
{
    SmallDisk disk(512, QStringLiteral("ext2"));
    if (!disk.ok()) GTEST_SKIP() << "no small file system can be mounted here";
    const QString folder = QDir(disk.path()).filePath("shared");
    ASSERT_TRUE(QDir(disk.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QString own = QDir(folder).filePath("export.txt");
    // Long enough that the room made over it is read first.
    write(own, QByteArray(10000, 'o'), 0640);
    ASSERT_TRUE(OrdinaryUser::give(own));
    const QString longer(20000, QLatin1Char('n'));
    {
        OrdinaryUser user;
        if (!user.ok()) GTEST_SKIP() << "the tests do not run as root";
        EXPECT_TRUE(replace(own, longer));
    }
    EXPECT_TRUE(contentOf(own) == longer.toLatin1()) << contentOf(own).size() << " bytes";
}

// In a folder where anyone makes files but only a file's owner may rename over it (as /tmp), a file
// the user may write but does not own is written in place: a file made beside it could not take
// its name.
TEST(FileReplacement, InAStickyFolderAFileTheUserMayWriteButDoesNotOwnIsWrittenInPlace)
{
    if (!runAsRoot()) GTEST_SKIP() << "only root makes a file of another user, and acts as another user";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    const QString shared = dir.filePath("shared.txt");
    write(shared, "old content", 0666);
    const ino_t inode = statusOf(shared).st_ino;
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.ok());
        EXPECT_TRUE(replace(shared, "new"));
    }
    EXPECT_EQ(contentOf(shared), "new");
    EXPECT_EQ(statusOf(shared).st_ino, inode) << "written in place";
    EXPECT_EQ(statusOf(shared).st_uid, 0u);
    EXPECT_EQ(modeOf(shared), 0666u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"shared.txt"});
}

// The replaced file is the user's file still: its owner, its group and its mode, to the bit. Run as
// an ordinary user, a file of the user's own in a group the user is in, which the user may give the
// new file; run as root, files of other users and groups too, as the superuser is allowed more.
TEST(FileReplacement, AReplacedFileKeepsItsOwnerItsGroupAndItsModeExactly)
{
    const uid_t me = ::geteuid();
    const std::optional<gid_t> shared = groupTheUserIsIn();
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner;
        std::optional<gid_t> group;  // none: no such group here
    } cases[] = {
        {"a file of a group the user is in", 0660, me, shared},
        {"a set-group-id file of a group the user is in", 02750, me, shared},
        {"a private file of another group", 0600, me, 4321},
        {"a file of another user", 0640, OrdinaryUser::id, OrdinaryUser::id},
        {"a set-user-id file of another user", 04755, OrdinaryUser::id, 4321},
    };
    std::string notRun;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath("export.txt");
        write(file, "old", c.mode);
        // The system decides: only root gives a file to another user, or to a group one is not in.
        if (!c.group || ::chown(QFile::encodeName(file).constData(), c.owner, *c.group) != 0) {
            notRun += std::string(notRun.empty() ? "" : ", ") + c.what;
            continue;
        }
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        EXPECT_TRUE(replace(file, "new"));
        EXPECT_EQ(contentOf(file), "new");
        EXPECT_EQ(modeOf(file), c.mode) << std::oct << modeOf(file);
        EXPECT_EQ(statusOf(file).st_uid, c.owner);
        EXPECT_EQ(statusOf(file).st_gid, *c.group);
    }
    if (!notRun.empty()) GTEST_SKIP() << "this user may not give a file its owner and group for: " << notRun;
}

// A file the user may not write is left as it is and the write refused, as the system refuses it,
// though the user's folder would let a new file take its name: the user made it read-only.
TEST(FileReplacement, AFileTheUserMayNotWriteIsLeftAsItWasAndTheWriteRefused)
{
    const struct {
        const char* what;
        mode_t mode;
        bool throughLink;
    } cases[] = {
        {"a read-only file", 0444, false},
        {"a private read-only file", 0400, false},
        {"a read-only file reached through a link", 0444, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(AsTheUser::give(dir.path())) << "the user's own folder";
        const QString file = dir.filePath("export.txt");
        write(file, "old", c.mode);
        ASSERT_TRUE(AsTheUser::give(file));
        const QString chosen = c.throughLink ? dir.filePath("link.txt") : file;
        if (c.throughLink) {
            ASSERT_TRUE(QFile::link(file, chosen));
        }
        const struct stat before = statusOf(file);
        {
            AsTheUser user;
            ASSERT_TRUE(user.ok());
            const files::FileReplacement replacement(chosen);
            for (const files::WriteOutcome& outcome : {replacement.check(), replacement.commit("new")}) {
                EXPECT_TRUE(outcome.isFailed());
                EXPECT_EQ(outcome.error, EACCES);
                EXPECT_EQ(outcome.old, files::WriteOutcome::OldFile::Kept);
            }
        }
        EXPECT_EQ(contentOf(file), "old");
        const struct stat after = statusOf(file);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                  c.throughLink ? 2 : 1)
            << "nothing left beside it";
    }
}

// A file whose group the user may not give (the user is not in it) is written in place rather
// than replaced by a file of the user's own group, which that group could read.
TEST(FileReplacement, AFileOfAGroupTheUserIsNotInKeepsItsGroupWrittenInPlace)
{
    if (!runAsRoot()) GTEST_SKIP() << "only root makes a file of a group its owner is not in";
    QTemporaryDir dir;
    // A folder the user may write: a file could be made beside it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    gid_t group = 4321;
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    while (std::find(groups, groups + std::max(count, 0), group) != groups + std::max(count, 0)) ++group;
    const QString file = dir.filePath("export.txt");
    write(file, "old content", 0640);
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), OrdinaryUser::id, group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const ino_t inode = statusOf(file).st_ino;
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.ok());
        EXPECT_TRUE(replace(file, "new"));
    }
    EXPECT_EQ(contentOf(file), "new");
    EXPECT_EQ(statusOf(file).st_ino, inode) << "written in place";
    EXPECT_EQ(statusOf(file).st_uid, OrdinaryUser::id);
    EXPECT_EQ(statusOf(file).st_gid, group);
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"export.txt"});
}

// A device, a pipe or a folder is not replaced by a regular file, and a pipe is not waited on.
TEST(FileReplacement, OnlyARegularFileOrANameNotYetTakenIsWritten)
{
    using Refusal = files::WriteOutcome::Refusal;
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString device = dir.filePath("full");
    const bool withDevice =
        ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link(pipe, dir.filePath("link-to-pipe")));
    ASSERT_TRUE(QFile::link(dir.filePath("round"), dir.filePath("loop")));
    ASSERT_TRUE(QFile::link(dir.filePath("loop"), dir.filePath("round")));
    const QString longName = dir.filePath(QString(300, QLatin1Char('n')));
    const struct {
        const char* what;
        QString path;
        mode_t type;  // 0: nothing there
        Refusal why;
    } cases[] = {
        {"a pipe", pipe, S_IFIFO, Refusal::NotRegular},
        {"a device", device, S_IFCHR, Refusal::NotRegular},
        {"a folder", folder, S_IFDIR, Refusal::NotRegular},
        {"a link to a pipe", dir.filePath("link-to-pipe"), S_IFLNK, Refusal::NotRegular},
        {"the root folder", "/", S_IFDIR, Refusal::NotRegular},
        {"a loop of links", dir.filePath("loop"), S_IFLNK, Refusal::LinkLoop},
        {"a file in a loop of links", dir.filePath("loop/file"), 0, Refusal::LinkLoop},
        {"a name too long", longName, 0, Refusal::NameTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.type == S_IFCHR && !withDevice) continue;
        for (const files::WriteOutcome& outcome :
             {files::FileReplacement(c.path).check(), files::FileReplacement(c.path).commit("new")}) {
            EXPECT_TRUE(outcome.isRefused());
            EXPECT_EQ(outcome.refusal, c.why);
        }
        EXPECT_EQ(statusOf(c.path).st_mode & S_IFMT, c.type);
    }
    EXPECT_EQ(statusOf(pipe).st_mode & S_IFMT, mode_t(S_IFIFO));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"full", "link-to-pipe", "loop", "pipe", "round"}).mid(withDevice ? 0 : 1));
}

// A look before a dialog tells a watcher of the file nothing: the file is neither opened for
// writing nor changed, whatever the look finds.
TEST(FileReplacement, ALookOpensNothingForWriting)
{
    QTemporaryDir dir;
    // Open to every user, who may then reach the file and be refused its writing, not the folder.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
    const QString file = dir.filePath("export.txt");
    write(file, "old", 0644);
    const QString kept = dir.filePath("kept.txt");
    write(kept, "kept", 0644);
    const QString readOnly = dir.filePath("read-only.txt");
    write(readOnly, "old", 0444);
    ASSERT_TRUE(AsTheUser::give(readOnly));
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    for (const QString& path : {file, kept, readOnly}) {
        ASSERT_GE(::inotify_add_watch(watcher, QFile::encodeName(path).constData(), IN_ALL_EVENTS), 0);
    }
    using Result = files::WriteOutcome::Result;
    const struct {
        const char* what;
        QString path;
        bool asTheUser;
        Result result;
    } cases[] = {
        {"a file that may be written", file, false, Result::Written},
        {"a file the program keeps", kept, false, Result::Refused},
        {"a file the user may not write", readOnly, true, Result::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<AsTheUser> user;
        if (c.asTheUser) {
            user.emplace();
            ASSERT_TRUE(user->ok());
        }
        const files::WriteOutcome outcome = files::FileReplacement(c.path, {{kept, false}}).check();
        EXPECT_EQ(outcome.result, c.result);
        if (c.asTheUser) {
            EXPECT_EQ(outcome.error, EACCES);
            EXPECT_EQ(outcome.old, files::WriteOutcome::OldFile::Kept) << "the file was reached";
        }
    }
    uint32_t seen = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(watcher, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            seen |= event->mask;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watcher);
    EXPECT_EQ(seen & (IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE), 0u) << std::hex << seen;
    EXPECT_EQ(contentOf(file), "old");
    EXPECT_EQ(contentOf(readOnly), "old");

    // The write itself is seen: the watch works.
    const int second = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(second, QFile::encodeName(dir.path()).constData(), IN_CLOSE_WRITE), 0);
    ASSERT_TRUE(replace(file, "new"));
    EXPECT_GT(::read(second, events, sizeof events), 0);
    ::close(second);
}

// SQLite's locks belong to the whole process and go with any descriptor of the file that closes: a
// write refused on the database, or on one of its side files, by whatever name, opens none.
TEST(FileReplacement, AWriteRefusedOnAKeptFileLeavesTheLocksHeldOnIt)
{
    QTemporaryDir dir;
    const QString database = dir.filePath("patients.db");
    write(database, "database", 0644);
    const QString journal = database + "-journal";
    write(journal, "journal", 0644);
    ASSERT_TRUE(QFile::link(database, dir.filePath("link.db")));
    ASSERT_EQ(::link(QFile::encodeName(database).constData(),
                     QFile::encodeName(dir.filePath("hard.db")).constData()),
              0);
    const struct {
        const char* what;
        QString locked;
        QString written;
    } cases[] = {
        {"the database by its name", database, database},
        {"the database by a link", database, dir.filePath("link.db")},
        {"the database by a hard link", database, dir.filePath("hard.db")},
        {"a side file", journal, journal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = ::open(QFile::encodeName(c.locked).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
        ASSERT_TRUE(lockedByAnotherProcess(c.locked));
        const files::WriteOutcome outcome =
            files::FileReplacement(c.written, {{database, true}}).commit("new");
        EXPECT_TRUE(outcome.isRefused());
        EXPECT_TRUE(lockedByAnotherProcess(c.locked));
        ::close(fd);
    }
    EXPECT_EQ(contentOf(database), "database");
    EXPECT_EQ(contentOf(journal), "journal");
}

// A write of a new file only takes a free name, and leaves whatever stands there as it is: a file, or
// a link to one; a link that leads nowhere yet makes the file where it leads.
TEST(FileReplacement, ANewFileOnlyIsWrittenAtAFreeNameAndNothingThereIsReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString taken = dir.filePath("taken.rsd");
    write(taken, "ancien", 0644);
    const QString link = dir.filePath("link.rsd");
    ASSERT_TRUE(QFile::link(taken, link));
    const QString dangling = dir.filePath("dangling.rsd");
    ASSERT_TRUE(QFile::link(dir.filePath("where.rsd"), dangling));
    using Existing = files::FileReplacement::Existing;
    for (const QString& path : {taken, link}) {
        const files::WriteOutcome outcome =
            files::FileReplacement(path, {}, Existing::Keep).commit("nouveau");
        EXPECT_TRUE(outcome.isRefused() && outcome.refusal == files::WriteOutcome::Refusal::Exists)
            << path.toStdString();
    }
    EXPECT_EQ(contentOf(taken), "ancien");
    const QString free = dir.filePath("free.rsd");
    EXPECT_TRUE(files::FileReplacement(free, {}, Existing::Keep).commit("nouveau").isWritten());
    EXPECT_EQ(contentOf(free), "nouveau");
    EXPECT_TRUE(files::FileReplacement(dangling, {}, Existing::Keep).commit("nouveau").isWritten());
    EXPECT_EQ(contentOf(dir.filePath("where.rsd")), "nouveau");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 5)
        << "nothing left beside";
}
