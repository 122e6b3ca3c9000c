#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace platform {

// Replaces a file whole: what is written goes to a file of its own beside it, which takes the
// place of the old one only once complete, so that a failure leaves the old file as it was.
// That file is never more readable than the one it replaces, and the replaced file keeps its
// permissions; through a link, the file the link leads to is replaced. A file the user may
// write in a folder where no other file can be made is written in place instead.
class FileReplacement {
public:
    explicit FileReplacement(const QString& path);

    // False when the file cannot be written (no such folder, a locked file).
    bool open();
    // Writes the whole content and puts it in place; false, the old file kept, on failure.
    bool commit(const QByteArray& bytes);

private:
    QSaveFile file_;
};

}  // namespace platform
