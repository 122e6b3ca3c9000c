#pragma once

#include <sys/resource.h>

#include "files/FileSizeSignal.h"

// While it lives, no file of the process can grow beyond `bytes`: writes past it fail as on a
// full disk (EFBIG instead of ENOSPC), through the real system calls, without mounting
// anything or changing permissions. The signal such a write raises is handled as the program
// handles it. A limit of 0 sets none, so that the cases of a table may go without one.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        if (bytes == 0) {
            ok_ = true;
            return;
        }
        files::catchFileSizeSignal();
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ok_ = set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDisk()
    {
        if (set_) setrlimit(RLIMIT_FSIZE, &previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool ok() const { return ok_; }

private:
    rlimit previous_{};
    bool ok_ = false;
    bool set_ = false;
};
