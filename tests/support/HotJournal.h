#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <string>

#include "files/Database.h"

// The journal a crash leaves: a program killed at the end of a transaction that runs `sql` on `path`.
namespace hotjournal {

inline std::string& dyingJournal()
{
    static std::string journal;
    return journal;
}

inline sqlite3_syscall_ptr& realUnlink()
{
    static sqlite3_syscall_ptr unlink = nullptr;
    return unlink;
}

// SQLite removes the journal as the last step of a commit: killed there, it leaves a hot journal of
// the transaction, which rolls the file back to before it.
inline int dyingUnlink(const char* path)
{
    if (dyingJournal() == path) ::raise(SIGKILL);
    return reinterpret_cast<int (*)(const char*)>(realUnlink())(path);
}

// Whether the program was killed so, its journal left beside `path`.
inline bool killedInATransaction(const QString& path, const QString& sql)
{
    const pid_t child = ::fork();
    if (child == 0) {
        files::Database db;
        if (!db.connect(path)) ::_exit(2);
        dyingJournal() = QFile::encodeName(QFileInfo(path).canonicalFilePath() + "-journal").toStdString();
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        realUnlink() = vfs->xGetSystemCall(vfs, "unlink");
        vfs->xSetSystemCall(vfs, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&dyingUnlink));
        db.execute(sql);
        db.commit();
        ::_exit(3);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           QFile::exists(path + "-journal");
}

}  // namespace hotjournal
