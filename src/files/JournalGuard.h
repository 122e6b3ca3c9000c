#pragma once

#include <QString>
#include <functional>

namespace files::journalguard {

// SQLite plays a hot journal it finds beside a database (a transaction cut short) into the file at its
// next read, whoever wrote it. Once a held database is open, the only journals it may play are one this
// process made (its own transaction, failed half way) and one whose playing changes nothing: one that
// appears beside the file while the program runs (a restore or a synchronisation bringing one back)
// would undo saves already made. Such a journal is refused where SQLite opens it to play it, before
// anything of it is read or written, and both files are left as they are.

// The name of the file system layer to open databases with: SQLite's own `base` (null for its
// default), with that guard.
const char* over(const char* base);

// While one lives on this thread, the connection being opened may play whatever journal it finds: a
// start that judged the journal beside the file its own.
class PlaybackAllowed {
public:
    PlaybackAllowed();
    ~PlaybackAllowed();
    PlaybackAllowed(const PlaybackAllowed&) = delete;
    PlaybackAllowed& operator=(const PlaybackAllowed&) = delete;

private:
    bool before_;
};

// From now on, a journal found at `journal` that this process did not make is played only where
// `harmless` says that playing it changes nothing of the file (CrashJournal); an empty one ends that.
// Journals beside other files are left to SQLite.
void judgeBy(const QString& journal, std::function<bool()> harmless);

// The journal refused on this thread since the last call, as SQLite names it; empty when none.
QString takeRefused();

}  // namespace files::journalguard
