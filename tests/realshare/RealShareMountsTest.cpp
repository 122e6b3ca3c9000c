#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>

#include "files/FileLock.h"
#include "realshare/RealShare.h"

// The guest's two mounts of each share, as the server and the clients see them: the tests of the
// program on the share prove what is between two machines only where they are two clients.
namespace {

bool lockByte(int fd, short type, off_t at)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether another process is granted the program's byte of the file through `path`.
bool grantedThrough(const QString& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        ::_exit(fd >= 0 && lockByte(fd, F_WRLCK, off_t(files::FileLock::offset)) ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

QString contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class RealShareMounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (share.name.isEmpty()) GTEST_SKIP() << "runs in the guest only: tests/realshare/run-guest.sh";
        dir_.emplace(share.mine + "/mounts-XXXXXX");
        ASSERT_TRUE(dir_->isValid());
        const QString relative = QDir(share.mine).relativeFilePath(dir_->path()) + "/file";
        mine = share.mine + "/" + relative;
        other = share.other + "/" + relative;
        server = share.server.isEmpty() ? QString() : share.server + "/" + relative;
        QFile made(mine);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(QByteArray(4096, 'x'));
    }

    const RealShare& share = RealShare::current();
    QString mine, other, server;

private:
    std::optional<QTemporaryDir> dir_;
};

}  // namespace

// The server holds the locks taken through the two mounts for two clients: NFSv4's second mount is
// the other machine's own client, with its own address and name; SMB's has a session of its own.
TEST_F(RealShareMounts, TheOtherMountIsAnotherClientOfTheServer)
{
    if (share.name == "nfs3") GTEST_SKIP() << "NFSv3's lock manager shows no client of a lock";
    const int mineFd = ::open(QFile::encodeName(mine).constData(), O_RDWR | O_CLOEXEC);
    const int otherFd = ::open(QFile::encodeName(other).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(mineFd, 0);
    ASSERT_GE(otherFd, 0);
    ASSERT_TRUE(lockByte(mineFd, F_WRLCK, 1)) << std::strerror(errno);
    ASSERT_TRUE(lockByte(otherFd, F_WRLCK, 2)) << std::strerror(errno);
    // One machine's lock keeps the other's out.
    EXPECT_FALSE(lockByte(otherFd, F_WRLCK, 1));
    EXPECT_FALSE(lockByte(mineFd, F_WRLCK, 2));

    if (share.name == "nfs4") {
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(server).constData(), &status), 0);
        // The server's states of each client: a lock's line names the file by its inode.
        const QString inode = QStringLiteral(":%1\"").arg(status.st_ino);
        QSet<QString> holders;
        QSet<QString> addresses;
        for (const QString& client :
             QDir("/proc/fs/nfsd/clients").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString states = contentOf("/proc/fs/nfsd/clients/" + client + "/states");
            for (const QString& line : states.split('\n')) {
                if (line.contains("type: lock") && line.contains(inode)) holders << client;
            }
            if (holders.contains(client)) {
                for (const QString& line :
                     contentOf("/proc/fs/nfsd/clients/" + client + "/info").split('\n')) {
                    if (line.startsWith("address:")) addresses << line.section('"', 1, 1).section(':', 0, 0);
                }
            }
        }
        EXPECT_EQ(holders.size(), 2) << "clients holding locks on the file: "
                                     << QStringList(holders.values()).join(' ').toStdString();
        EXPECT_EQ(addresses.size(), 2) << QStringList(addresses.values()).join(' ').toStdString();
    } else {
        // The SMB client's own account: a session to each address.
        int sessions = 0;
        for (const QString& line : contentOf("/proc/fs/cifs/DebugData").split('\n')) {
            if (line.contains(QRegularExpression("^\\s*\\d+\\) Address: "))) ++sessions;
        }
        EXPECT_EQ(sessions, 2) << contentOf("/proc/fs/cifs/DebugData").toStdString();
    }
    ::close(otherFd);
    ::close(mineFd);
}

// What the preload's SMB rules model: the SMB client gives a descriptor opened with the very flags
// of one already open on the file the same handle at the server, and its close unlocks there all
// the process locked through that handle; a descriptor opened otherwise closes without a word on the
// locks. NFS keeps the lock in both cases.
TEST_F(RealShareMounts, AClosedDescriptorSharingTheLocksHandleDropsItAtTheServerOnSmbOnly)
{
    const QByteArray name = QFile::encodeName(mine);
    const int flags = O_RDWR | O_CLOEXEC;
    const int fd = ::open(name.constData(), flags);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(lockByte(fd, F_WRLCK, off_t(files::FileLock::offset)));
    ASSERT_FALSE(grantedThrough(other));
    for (const int otherFlags : {O_RDONLY, O_WRONLY, O_RDWR | O_NONBLOCK}) {
        ::close(::open(name.constData(), otherFlags | O_CLOEXEC));
        EXPECT_FALSE(grantedThrough(other)) << "after a close of a descriptor opened with " << otherFlags;
    }
    ::close(::open(name.constData(), flags));
    EXPECT_EQ(grantedThrough(other), share.name == "smb");
    ::close(fd);
}
