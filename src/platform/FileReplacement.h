#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces a file whole: the content is ready in memory before the file is touched. It goes to a
// file of its own beside the target, which takes the place of the old one only once complete, so
// that a failure leaves the old file as it was. That file is never more readable than the one it
// replaces, and the replaced file keeps its mode to the bit and its group (where the user may set
// it); through a link, the file the link leads to is replaced. Only a regular file or a name not
// yet taken is written: never a device, a pipe or a folder.
//
// A file the user may write in a folder where no other file can be made is written in place
// instead: the room for the new content is made first and the file is only then written over and
// cut to its new length, so that a full disk or a size limit stops the write while the old content
// is still whole. What that road cannot promise: a crash, a kill or an input-output error in the
// middle of the write itself leaves the file part new, part old; and a file system that copies
// what it writes (btrfs, ZFS) may still run out of room after the room was made.
class FileReplacement {
public:
    explicit FileReplacement(const QString& path);

    // Whether the file could be written (a regular file the user may write, or a free name in a
    // folder where the user may make one), found without touching it.
    bool canWrite() const;
    // Writes the whole content and puts it in place; false, the old file kept, on failure.
    bool commit(const QByteArray& bytes);

    // Whether `path` may be replaced by a regular file: it is one, or it names nothing yet (a
    // link that leads nowhere included).
    static bool isReplaceable(const QString& path);

private:
    QString path_;
};

}  // namespace platform
