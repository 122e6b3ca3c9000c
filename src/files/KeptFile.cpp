/*
 * Lists every path a kept file covers, and for a database its SQLite side files too.
 */
#include "files/KeptFile.h"

#include "files/RealPath.h"

namespace files {

QStringList KeptFile::paths() const
{
    if (path.isEmpty()) return {};
    QStringList all{path};
    if (!database) return all;
    const QString file = realPath(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) all << file + QLatin1String(suffix);
    return all;
}

}  // namespace files
