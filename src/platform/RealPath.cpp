/*
 * Resolves a path to where a write would land, even when the file does not exist yet.
 */
#include "platform/RealPath.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString realPath(const QString& path)
{
    QFileInfo info(path);
    const QString existing = info.canonicalFilePath();
    // An existing target: Qt has already followed the links and resolved the dots.
    if (!existing.isEmpty()) return existing;
    // As many links as the system itself follows.
    for (int depth = 0; info.isSymLink() && depth < 40; ++depth) info.setFile(info.symLinkTarget());
    // Only the folder must exist: for /tmp/x/../new.txt with no new.txt this gives /tmp/new.txt.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // A missing folder leaves the absolute path as it is, unresolved.
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

}  // namespace platform
