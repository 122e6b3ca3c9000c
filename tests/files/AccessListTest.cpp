#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include "files/FileReplacement.h"
#include "support/AsTheUser.h"
#include "support/OrdinaryUser.h"
#include "support/SmallDisk.h"
#include "support/TestFiles.h"

namespace {

// An access list as the system stores it (system.posix_acl_*): a version, then entries sorted
// by tag and id.
enum Tag : quint16 { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Group = 0x08, Mask = 0x10, Other = 0x20 };
struct Entry {
    Tag tag;
    quint16 perm;
    quint32 id = 0xFFFFFFFF;
};
QByteArray accessList(std::initializer_list<Entry> entries)
{
    QByteArray bytes;
    auto put = [&](auto value) {
        for (size_t i = 0; i < sizeof value; ++i) bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    put(quint32(2));
    for (const Entry& e : entries) {
        put(quint16(e.tag));
        put(e.perm);
        put(e.id);
    }
    return bytes;
}

std::optional<QByteArray> attributeOf(const QString& path, const char* name)
{
    QByteArray value(65536, Qt::Uninitialized);
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
    if (size < 0) return std::nullopt;
    return value.left(size);
}

bool setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()),
                      0) == 0;
}

struct stat statusOf(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// What the system answers the user "nobody" who opens the file to read it.
bool nobodyReads(const QString& path)
{
    OrdinaryUser user;
    EXPECT_TRUE(user.ok());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

constexpr quint16 r = 4, w = 2, x = 1;
const char* const accessListName = "system.posix_acl_access";
const char* const defaultListName = "system.posix_acl_default";

}  // namespace

// A file replaced by a new one beside it keeps what the system says of who may read it: its
// access list to the byte, none where it had none whatever the folder's default list gives a new
// file, and the attributes its users set. Run as an ordinary user, who mounts nothing, in the
// temporary folder, where its file system keeps them.
TEST(AccessList, AReplacedFileKeepsItsAccessListExactlyAndTheAttributesItsUsersSet)
{
    SmallDisk disk;
    QTemporaryDir temporary;
    if (!disk.ok() && runAsRoot()) GTEST_SKIP() << "no small file system can be mounted here";
    const QString base = disk.ok() ? disk.path() : temporary.path();
    const QByteArray denyingNobody =
        accessList({{UserObj, r | w}, {User, 0, OrdinaryUser::id}, {GroupObj, r}, {Mask, r}, {Other, r}});
    const QByteArray grantingNobody = accessList({{UserObj, r | w | x},
                                                  {User, r | w, OrdinaryUser::id},
                                                  {GroupObj, r | x},
                                                  {Mask, r | w | x},
                                                  {Other, r | x}});
    const struct {
        const char* what;
        mode_t mode;
        QByteArray list;           // empty: none
        QByteArray folderDefault;  // empty: none
        QList<std::pair<const char*, QByteArray>> attributes;
        bool nobodyReads;
    } cases[] = {
        {"a file anyone reads but nobody", 0644, denyingNobody, {}, {}, false},
        {"a private file in a folder that gives nobody every new file", 0640, {}, grantingNobody, {}, false},
        {"a file that denies nobody in a folder that gives nobody every new file",
         0644,
         denyingNobody,
         grantingNobody,
         {},
         false},
        {"a file with attributes of its users",
         0640,
         {},
         {},
         {{"user.origin", "a patient's evaluation"},
          {"user.empty", ""},
          {"user.binary", QByteArray("\0\1\2", 3)}},
         false},
        {"a file anyone reads", 0644, {}, grantingNobody, {}, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QDir(base).filePath(QString::number(++n));
        ASSERT_TRUE(QDir(base).mkdir(QString::number(n)));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        const QString file = QDir(folder).filePath("export.txt");
        write(file, "old", c.mode);
        if (!c.list.isEmpty() && !setAttribute(file, accessListName, c.list)) {
            if (errno == ENOTSUP && !disk.ok()) GTEST_SKIP() << "the temporary folder keeps no access lists";
            FAIL() << strerror(errno);
        }
        for (const auto& [name, value] : c.attributes) {
            if (!setAttribute(file, name, value)) {
                if (errno == ENOTSUP && !disk.ok())
                    GTEST_SKIP() << "the temporary folder keeps no user attributes";
                FAIL() << name << ": " << strerror(errno);
            }
        }
        if (!c.folderDefault.isEmpty()) {
            ASSERT_TRUE(setAttribute(folder, defaultListName, c.folderDefault)) << strerror(errno);
        }
        // Only root may act as another user: run as an ordinary user, the list's bytes say it.
        if (runAsRoot()) {
            ASSERT_EQ(nobodyReads(file), c.nobodyReads);
        }
        const ino_t before = statusOf(file).st_ino;

        ASSERT_TRUE(files::FileReplacement(file).commit("new").isWritten());

        EXPECT_EQ(contentOf(file), "new");
        EXPECT_NE(statusOf(file).st_ino, before) << "replaced by a new file, not written in place";
        EXPECT_EQ(statusOf(file).st_mode & 07777, c.mode) << std::oct << (statusOf(file).st_mode & 07777);
        EXPECT_EQ(attributeOf(file, accessListName), c.list.isEmpty() ? std::nullopt : std::optional(c.list));
        for (const auto& [name, value] : c.attributes) EXPECT_EQ(attributeOf(file, name), value) << name;
        if (runAsRoot()) {
            EXPECT_EQ(nobodyReads(file), c.nobodyReads);
        }
    }
}

// Where the file system refuses an attribute to a new file (a tmpfs whose room for attributes is
// spent), the file is written in place and keeps them all.
TEST(AccessList, AnAttributeTheFileSystemRefusesANewFileHasTheFileWrittenInPlace)
{
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath("disk");
    ASSERT_TRUE(QDir(dir.path()).mkdir("disk"));
    // Each file takes a kilobyte of the room, and so do its attributes: four files' worth holds the
    // folder, the old file, its attribute and a new file, but not the attribute a second time.
    if (::mount("tavelor-test", QFile::encodeName(mountPoint).constData(), "tmpfs", 0,
                "nr_inodes=4,mode=0755") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        QString path;
        ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
    } unmount{mountPoint};
    const QString file = QDir(mountPoint).filePath("export.txt");
    write(file, "old content", 0640);
    const QByteArray value(900, 'v');
    if (!setAttribute(file, "user.note", value)) GTEST_SKIP() << "this tmpfs keeps no user attributes";
    const ino_t before = statusOf(file).st_ino;

    EXPECT_TRUE(files::FileReplacement(file).commit("new").isWritten());

    EXPECT_EQ(contentOf(file), "new");
    EXPECT_EQ(statusOf(file).st_ino, before) << "written in place";
    EXPECT_EQ(attributeOf(file, "user.note"), value);
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"export.txt"});
}
