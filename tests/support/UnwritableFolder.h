#pragma once

#include <sys/stat.h>

#include <QFile>
#include <QString>

// While it lives, a folder that every user may enter and read but none may write, root aside: its
// owner either, so that the test's own user meets it as a user meets a folder of another. Its mode
// comes back when it goes, so that its temporary folder can be removed.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& path) : path_(QFile::encodeName(path))
    {
        struct stat status {};
        ok_ = ::stat(path_.constData(), &status) == 0 && ::chmod(path_.constData(), 0555) == 0;
        mode_ = status.st_mode & 07777;
    }
    ~UnwritableFolder()
    {
        if (ok_) ::chmod(path_.constData(), mode_);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool ok() const { return ok_; }

private:
    QByteArray path_;
    mode_t mode_ = 0;
    bool ok_ = false;
};
