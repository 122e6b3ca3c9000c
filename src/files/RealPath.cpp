/*
 * Resolves where a write to a path would land, links followed, and tells whether a name may hide a
 * file.
 */
#include "files/RealPath.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace files {

QString realPath(const QString& path)
{
    QFileInfo info(path);
    const QString existing = info.canonicalFilePath();
    if (!existing.isEmpty()) return existing;
    // As many links as the system itself follows.
    for (int depth = 0; info.isSymLink() && depth < 40; ++depth) info.setFile(info.symLinkTarget());
    // Only the folder need exist here: the last name is joined to its canonical path.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

bool mayExist(const QString& path)
{
    struct stat status {};
    // Any error but ENOENT, such as EACCES, counts as maybe there.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 || errno != ENOENT;
}

}  // namespace files
