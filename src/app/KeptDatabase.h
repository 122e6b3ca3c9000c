#pragma once

#include <QDateTime>
#include <QString>

#include "files/HeldFile.h"

class App;

// What became of the database file once the program found it no longer its own: where it went, and
// for a file under no name the user can reach (removed, or replaced by another under its name), where
// its content, held by the program alone, was kept, or why it could not be.
struct LostDatabaseFile {
    files::HeldFileWhereabouts where;
    // The copy written, once it was: never written again.
    QString keptAt;
    // The file held still showed under its name when the copy was written beside it: a share keeps
    // the name of a file removed while open until the program lets it go (SMB).
    bool nameStillShown = false;
    // Why it could not be kept, in the user's words; tried again at the next look.
    QString problem;
    // The content itself could not be read (a share's server that freed the file): said once.
    bool unreadable = false;

    bool removed() const { return where.kind == files::HeldFileWhereabouts::Kind::Removed; }
};

// The App's database as it is now; for a file removed, its content kept the first time, whole and
// checked, at the database's own name when nothing stands there, else beside it under a new name.
const LostDatabaseFile& lostDatabaseFile(App& app);

// The name beside `database` of a copy kept at `when`; `rank` above 1 tells apart copies kept the
// same minute.
QString keptCopyName(const QString& database, const QDateTime& when, int rank = 1);
