/*
 * Answers small questions about text files: whether one exists, whether it is locked, making an
 * empty one, and reading a bounded first line with raw POSIX calls so nothing blocks or reads past
 * the limit. The shared hooks let tests force the locked and creation answers.
 */
#include "files/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace files {

TextFile::Hooks& TextFile::hooks()
{
    // One set of hooks per process, made on first use; a hook left empty falls through to the real
    // check.
    static Hooks h;
    return h;
}

bool TextFile::exists(const QString& path) { return QFileInfo::exists(path); }

bool TextFile::isLocked(const QString& path)
{
    if (hooks().isLocked) return hooks().isLocked(path);
    QFileInfo info(path);
    return info.exists() && !info.isWritable();
}

bool TextFile::createEmpty(const QString& path)
{
    if (hooks().failCreate && hooks().failCreate(path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    file.close();
    return true;
}

std::optional<QString> TextFile::readFirstLine(const QString& path, qint64 maxBytes)
{
    // O_NONBLOCK keeps a pipe with no writer from stalling the open; fstat then rejects anything
    // but a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    QByteArray line;
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (ok) {
        line.resize(maxBytes);
        qsizetype got = 0;
        while (got < maxBytes) {
            const ssize_t n = ::read(fd, line.data() + got, size_t(maxBytes - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            got += n;
        }
        line.truncate(got);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    // Cut at the first CR or LF: "ab\r\ncd" read with maxBytes 4 gives "ab\r\n", then "ab".
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '\n' || line[i] == '\r') {
            line.truncate(i);
            break;
        }
    }
    return QString::fromUtf8(line);
}

QString TextFile::lineEnd() { return QStringLiteral("\n"); }

}  // namespace files
