#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "files/HeldFile.h"
#include "files/WriteOutcome.h"

namespace files {

// What became of the database file held once it was found no longer the program's own: where it
// went, and for a file under no name the user can reach (removed, or replaced by another under its
// name), where its content, held by the program alone, was kept, or why it could not be.
struct KeptCopy {
    HeldFileWhereabouts where;
    // The copy, once written: never written again.
    QString path;
    // Written in a folder of `fallbacks` (keepHeldContent()), the database's own being gone or
    // refusing it.
    bool elsewhere = false;
    // The file held still showed under its name when the copy was written beside it: a share keeps
    // the name of a file removed while open until the program lets it go (SMB).
    bool nameStillShown = false;
    // Why it could not be kept, in the user's words; tried again at the next decision.
    QString problem;
    // The content itself could not be read (a share's server that freed the file): not tried again.
    bool unreadable = false;

    bool removed() const { return where.kind == HeldFileWhereabouts::Kind::Removed; }
    bool done() const { return !path.isEmpty() || unreadable; }
};

// The name beside `database` of a copy kept at `when`; `rank` above 1 tells apart copies kept the
// same minute.
QString keptCopyName(const QString& database, const QDateTime& when, int rank = 1);
// The name under which such a copy is written, where the file system cannot make it whole before it
// has a name (a network share), until it is whole and takes its own: what a crash in between leaves.
QString unfinishedCopyName(const QString& database, const QDateTime& when, int rank = 1);
// Told of a copy before a crash can leave it under a name: `path` its name once whole, `unfinished` the
// name it has until then (empty where it has none), `fd` the copy itself; told again (`whole`) once it
// holds all it will hold, before it has its name.
using CopyNaming = std::function<void(const QString& path, const QString& unfinished, int fd, bool whole)>;

// Keeps `content`, the database held at `held` (its lock's descriptor), as a new file: at the
// database's own name where none stands there, else beside it under a name that says when; in the
// first of `fallbacks` that takes it where the database's own folder does not (gone, refused). Never
// over a file, never more open than the file held (its mode, its owner and group where they can be
// given, its access list and user attributes), and made whole before it has a name, so that a crash
// leaves either no copy or a whole one (where the file system cannot, a copy under its unfinished
// name). `kept` says what became of it; `naming` is told of each copy before it has a name.
void keepHeldContent(KeptCopy& kept, const QByteArray& content, int held, const QString& database,
                     const QStringList& fallbacks, const CopyNaming& naming = {});

// Writes `bytes` as a new file `name` in `folder`, as keepHeldContent() does; refused (Exists) where
// a file stands under that name. `unfinished` is the name it has until whole where the file system
// makes no file without a name; `naming` is told of it before it has either name.
WriteOutcome writeNewFile(const QString& folder, const QString& name, const QByteArray& bytes, int like,
                          const QString& unfinished, const CopyNaming& naming = {});

// Tests end the program here while a copy is written: at "written" (whole and flushed, before it has
// its name) and at "named".
std::function<void(const char* moment)>& newFileHook();

}  // namespace files
