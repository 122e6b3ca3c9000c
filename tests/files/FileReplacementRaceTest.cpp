#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <utility>

#include "files/FileReplacement.h"
#include "support/ProcessState.h"

// This test program stands between the code and the C library for the files opened by name: a test
// may make the system one without /proc, and act at the moment a file is opened by its name in a
// folder, as another program could.
namespace race {
bool noProc = false;
std::function<int(int folder, const char* name, int flags)> openByName;
}  // namespace race

namespace {

bool inProc(const char* path) { return race::noProc && std::strncmp(path, "/proc/", 6) == 0; }

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...)
{
    static const auto real = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (inProc(path)) {
        errno = ENOENT;
        return -1;
    }
    return real(path, flags, mode);
}

extern "C" int access(const char* path, int how) noexcept
{
    static const auto real = reinterpret_cast<int (*)(const char*, int)>(dlsym(RTLD_NEXT, "access"));
    if (inProc(path)) {
        errno = ENOENT;
        return -1;
    }
    return real(path, how);
}

extern "C" int openat(int folder, const char* path, int flags, ...)
{
    static const auto real =
        reinterpret_cast<int (*)(int, const char*, int, ...)>(dlsym(RTLD_NEXT, "openat"));
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    // Once: a file opened for what it holds, not a look nor a folder, nor one made.
    if (race::openByName && !(flags & (O_PATH | O_DIRECTORY | O_CREAT)))
        return std::exchange(race::openByName, nullptr)(folder, path, flags);
    return real(folder, path, flags, mode);
}

// Without /proc the file judged is opened again by its name, which another program may have given
// to another file meanwhile and then taken away: the write goes to a new file under the name, and
// takes nothing of a file that is no longer there, not even its mode.
TEST(FileReplacement, AFileMetAndGoneBeforeTheWriteLeavesNothingOfItsOwn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.txt");
    const QString other = dir.filePath("other.txt");
    for (const QString& file : {path, other}) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("old");
    }
    ASSERT_TRUE(QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner));
    const mode_t mask = ::umask(022);
    race::noProc = true;
    bool raced = false;
    race::openByName = [&](int folder, const char* name, int flags) {
        // Another file put under the name just before it is opened, and the name emptied right after.
        raced = ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0;
        const int fd = ::openat(folder, name, flags);
        raced = raced && ::unlinkat(folder, name, 0) == 0;
        return fd;
    };
    const files::WriteOutcome outcome = files::FileReplacement(path).commit("new");
    race::noProc = false;
    race::openByName = nullptr;
    ::umask(mask);
    ASSERT_TRUE(raced);
    EXPECT_TRUE(outcome.isWritten());
    EXPECT_EQ(fileContent(path), "new");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u) << "a new file's mode, not the one of the file gone";
}
