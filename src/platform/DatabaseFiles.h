#pragma once

#include <QString>

namespace platform {

// Whether writing `target` would write the SQLite file `databaseFile` or one of the files SQLite
// keeps beside it (rollback journal, write-ahead log, shared memory), by whatever name it is
// reached: the same path, a symbolic link or a hard link. Files are told apart by device and
// inode, not by their names. SQLite names its side files after the file that `databaseFile`
// leads to, links followed, and so are they here.
bool isDatabaseFile(const QString& target, const QString& databaseFile);

}  // namespace platform
