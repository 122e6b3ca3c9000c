#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/FileLock.h"
#include "realshare/RealShare.h"
#include "support/TestRun.h"

const RealShare& RealShare::current()
{
    static const RealShare share{
        qEnvironmentVariable("REALSHARE_NAME"), qEnvironmentVariable("REALSHARE_MINE"),
        qEnvironmentVariable("REALSHARE_OTHER"), qEnvironmentVariable("REALSHARE_SERVER")};
    return share;
}

void rowDone(const QString& what)
{
    std::printf("[ ROW DONE ] %s\n", qPrintable(what));
    std::fflush(stdout);
}

namespace {

// A server that has just started refuses every lock for its grace period (kept short by the
// guest): the tests start once a lock is granted on the share.
class LocksServed : public ::testing::Environment {
public:
    void SetUp() override
    {
        const RealShare& share = RealShare::current();
        if (share.name.isEmpty()) return;
        // A name of its own: NFSv3's and NFSv4's share one folder of the server.
        const QByteArray name = QFile::encodeName(share.mine + "/.locks-served-" + share.name);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << "the share cannot be written: " << std::strerror(errno);
        QElapsedTimer timer;
        timer.start();
        int error = 0;
        for (;;) {
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = off_t(files::FileLock::offset);
            lock.l_len = 1;
            if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) break;
            error = errno;
            if (timer.elapsed() > 90000) break;
            QThread::msleep(200);
        }
        ::close(fd);
        ::unlink(name.constData());
        ASSERT_LT(timer.elapsed(), 90000)
            << "no lock granted on " << share.name.toStdString() << " after 90 s: " << std::strerror(error);
        std::printf("locks served on %s after %lld ms\n", qPrintable(share.name), timer.elapsed());
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::AddGlobalTestEnvironment(new LocksServed);
    return runGuiTests(argc, argv);
}
