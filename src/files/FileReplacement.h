#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "files/KeptFile.h"
#include "files/WriteOutcome.h"

namespace files {

// Replaces a file whole: the content is ready in memory before the file is touched. What is
// written is decided at the moment of writing, on what is there then: the path is resolved once,
// its folder opened once, and the file is looked at, opened and replaced relative to that folder,
// so that a link or another file swapped in after an earlier look is never written through. A
// file the program keeps (`kept`) is refused by whatever name it is reached, by its device and
// inode; so is what is no regular file (a device, a pipe, a socket, a folder).
//
// The new content goes to a file of its own beside the target, which takes the place of the old
// one only once complete, so that a failure leaves the old file as it was. That file is never
// more readable than the one it replaces, and the replaced file keeps its owner, its group, its
// mode to the bit, its access list exactly and the attributes its users set (user.*); through a
// link, the file the link leads to is replaced.
//
// A file the user may not write is not written, and the write refused as the system refuses its
// opening (access denied), the file left as it was: the user made it read-only, or it is another's,
// though a new file beside it could take its name in a folder the user may write.
//
// Where that road cannot keep the file as it was (no file can be made in the folder, or the owner,
// the group or an attribute cannot be given to the new file, as for a file of another user in
// /tmp), the file is written in place instead: the size limit is checked and the room for the new
// content made first, and the file is only then written over and cut to its new length, so that a
// full disk or a size limit stops the write while the old content is still whole. What that road
// cannot promise: a crash, a kill or an input-output error in the middle of the write itself
// leaves the file part new, part old; and a file system that copies what it writes (btrfs, ZFS)
// may still run out of room after the room was made.
class FileReplacement {
public:
    // Whether a file found under the name is replaced, or left as it is and the write refused: a new
    // file only is put in place by a step that fails when another has taken the name meanwhile.
    enum class Existing { Replace, Keep };
    explicit FileReplacement(const QString& path, QList<KeptFile> kept = {},
                             Existing existing = Existing::Replace);

    // What a commit would meet now, found without changing anything nor opening the file: written
    // meaning that it may be. A courtesy before a dialog or a long task, never a promise: the
    // commit decides again.
    WriteOutcome check() const;
    // Writes the whole content and puts it in place; the outcome says what became of the old file
    // on a failure: kept as it was, unless a write in place had begun.
    WriteOutcome commit(const QByteArray& bytes) const;

    // A failure no permission gives: a path for which this answers true fails to be written (EIO),
    // nothing touched.
    static std::function<bool(const QString&)>& failureHook();

private:
    QString path_;
    QList<KeptFile> kept_;
    Existing existing_ = Existing::Replace;
};

}  // namespace files
