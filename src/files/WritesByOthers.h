#pragma once

#include <QString>

namespace files {

// Tells whether another process of this machine wrote a file (wrote into it, truncated it), as the
// kernel sees each write and who made it. The program's own writes are not counted, however many,
// and neither are readers, whatever they opened the file for (the sqlite3 shell opens it for
// writing to read it). Only this machine's writes are seen: not another machine's on a share.
//
// Nothing here opens the file: the kernel names it by its handle, never by a new descriptor, whose
// close would drop the locks SQLite holds on it.
class WritesByOthers {
public:
    WritesByOthers() = default;
    ~WritesByOthers();
    WritesByOthers(const WritesByOthers&) = delete;
    WritesByOthers& operator=(const WritesByOthers&) = delete;

    // Watches the file open at `fd`, or else the file under `path`, from now on; false when the
    // system cannot (an old kernel, a sandbox, a file system that gives no handle to its files).
    bool watch(int fd, const QString& path);
    void stop();
    bool watching() const { return fan_ >= 0; }
    // Whether another process wrote the file since the last call, or since watch().
    bool seen();

private:
    int fan_ = -1;
};

}  // namespace files
