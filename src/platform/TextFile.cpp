/*
 * File tasks for text files. Some of them first ask the shared hooks, so that tests can make them
 * fail or answer in their stead.
 */
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/FileReplacement.h"

namespace platform {

TextFile::Hooks& TextFile::hooks()
{
    // One set for the whole process, made on first use.
    static Hooks h;
    return h;
}

bool TextFile::exists(const QString& path) { return QFileInfo::exists(path); }

bool TextFile::isLocked(const QString& path)
{
    if (hooks().isLocked) return hooks().isLocked(path);
    QFileInfo info(path);
    // A read-only file counts as locked; a missing one does not.
    return info.exists() && !info.isWritable();
}

bool TextFile::createEmpty(const QString& path)
{
    if (hooks().failCreate && hooks().failCreate(path)) return false;
    QFile file(path);
    // NewOnly fails when the file already exists, so nothing is overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    file.close();
    return true;
}

std::optional<QString> TextFile::readFirstLine(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // At most maxBytes: a line longer than that comes back cut.
    QByteArray line = file.read(maxBytes);
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Stops at the first line end of either kind, so \r\n and a lone \r both end the line.
        if (line[i] == '\n' || line[i] == '\r') {
            line.truncate(i);
            break;
        }
    }
    // An empty file gives the empty text, not none.
    return QString::fromUtf8(line);
}

bool TextFile::writeAtomically(const QString& path, const QString& text)
{
    if (hooks().failWrite && hooks().failWrite(path)) return false;
    // Encoded as UTF-8 and handed whole to FileReplacement.
    return FileReplacement(path).commit(text.toUtf8());
}

// A bare line feed, whatever the platform.
QString TextFile::lineEnd() { return QStringLiteral("\n"); }

}  // namespace platform
