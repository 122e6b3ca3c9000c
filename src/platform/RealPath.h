#pragma once

#include <QString>

namespace platform {

// The absolute path of the file a write to `path` lands in: links followed, "." and ".."
// resolved; a link that leads nowhere yet gives the name it would make.
QString realPath(const QString& path);

}  // namespace platform
