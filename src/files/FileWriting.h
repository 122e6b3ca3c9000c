#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace files {

// What the roads that write a file whole share: the safe replacement of a file (FileReplacement) and
// the copy of a database kept (KeptCopy).

// Closes the descriptor it holds when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) noexcept;

    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

// Writes the whole of `bytes` from the start of the file; false with errno set when it cannot.
bool writeAll(int fd, const QByteArray& bytes);

// An extended attribute of a file: its name and its value.
struct Attribute {
    QByteArray name;
    QByteArray value;
};

// The attributes a file keeps when another takes its place: its access list and those its users set
// (user.*). The security modules' own (security.*) are the system's to give a new file, as a label,
// or to take from a written one, as file capabilities; trusted.* are no user's. None when they cannot
// be read.
std::optional<QList<Attribute>> keptAttributes(int fd);

// Gives a new file those attributes, and its access list exactly: none where the old file had none,
// whatever the folder's default list gave the new file.
bool giveAttributes(int fd, const QList<Attribute>& attributes);

// Gives the file `from` the name `to` in `folder` only where no file has it: refused by the system
// when one has. A file system without such a rename (NFS) makes the link, which fails the same way.
bool renameNoReplace(int folder, const char* from, const char* to);

}  // namespace files
