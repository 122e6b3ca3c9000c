#pragma once

#include <QString>

namespace files {

// The absolute path of the file a write to `path` lands in: links followed, "." and ".."
// resolved; a link that leads nowhere yet gives the name it would make.
QString realPath(const QString& path);

// False only when the system says that nothing is there, links followed: a name it cannot look at
// (in a folder that cannot be searched) may hide a file.
bool mayExist(const QString& path);

}  // namespace files
