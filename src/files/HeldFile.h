#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "files/FileSystem.h"

struct sqlite3;

namespace files {

// Where a file the program holds open went, as the system tells through the descriptor it holds:
// its link count, and the name /proc gives the open file, looked at again by device and inode.
struct HeldFileWhereabouts {
    enum class Kind {
        Unknown,  // the system cannot tell (no descriptor, another name it does not give)
        Named,    // still under the name it was opened by
        Moved,    // under another name, `path`
        Removed,  // under no name the user can reach: none left, or a share's hidden one
    };
    Kind kind = Kind::Unknown;
    QString path;
};

// Where the file held by `fd`, opened as `path` on a file system of type `system`, is now. `failure`
// is the tests' hook as it was when the look was asked for (whereaboutsFailureHook()).
HeldFileWhereabouts whereaboutsOf(int fd, const QString& path, SystemType system,
                                  const std::function<int()>& failure);
HeldFileWhereabouts whereaboutsOf(int fd, const QString& path, SystemType system);
// Tests make the system's answer to the look through the descriptor here: a non-zero errno makes it
// fail with it, before it is made (ENOENT: an SMB server that forgot the program's handles, asked for
// a file removed since).
std::function<int()>& whereaboutsFailureHook();

// Whether `path`, a name of a file of a file system of type `system`, is one a share gives a file
// removed while it is still open, until its last close: the user can no longer reach it there.
bool hiddenNameOfRemovedFile(const QString& path, SystemType system);

// The main database file of an open connection, its bytes read whole through the connection's own
// descriptor (a file removed under it still reads there), whatever its size, and checked by SQLite
// itself in memory: the bytes of a database whose integrity check answers "ok". Call it with no transaction
// open. None, with `problem` set in the system's or SQLite's words, when it cannot be read whole or
// is not sound.
std::optional<QByteArray> heldDatabaseContent(sqlite3* db, QString& problem);
// The same read through another descriptor of the file held at `fd` (its lock's), once no SQLite
// connection holds it.
std::optional<QByteArray> heldDatabaseContent(int fd, QString& problem);

}  // namespace files
