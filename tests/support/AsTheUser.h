#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <memory>

#include "support/OrdinaryUser.h"

// Whether the tests run as root: only then may they act as another user, give a file to another
// user or group, mount a disk or make a folder immutable.
inline bool runAsRoot() { return ::geteuid() == 0; }

// The user a test meets the file system as, whichever way the tests run: run as an ordinary user,
// that user; run as root, "nobody" (OrdinaryUser), whom permissions stop as they stop a user.
class AsTheUser {
public:
    AsTheUser()
    {
        if (runAsRoot()) nobody_ = std::make_unique<OrdinaryUser>();
    }

    bool ok() const { return !nobody_ || nobody_->ok(); }

    // Makes a file the test made that user's: run as an ordinary user, it is already.
    static bool give(const QString& path)
    {
        if (runAsRoot()) return OrdinaryUser::give(path);
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && status.st_uid == ::geteuid();
    }

private:
    std::unique_ptr<OrdinaryUser> nobody_;
};
