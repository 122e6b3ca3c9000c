#include "files/WritesByOthers.h"

#include <fcntl.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace files {

WritesByOthers::~WritesByOthers() { stop(); }

bool WritesByOthers::watch(int fd, const QString& path)
{
    stop();
    // File handles rather than descriptors: open to every user, and nothing opens the file. Each
    // event says which process made it: this one by its own id, another by its id or, to a user who
    // may not know it, by none.
    const int fan = ::fanotify_init(FAN_CLASS_NOTIF | FAN_REPORT_FID | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY);
    if (fan < 0) return false;
    const QByteArray name = QFile::encodeName(path);
    const int marked = fd >= 0 ? ::fanotify_mark(fan, FAN_MARK_ADD, FAN_MODIFY, fd, nullptr)
                               : ::fanotify_mark(fan, FAN_MARK_ADD, FAN_MODIFY, AT_FDCWD, name.constData());
    if (marked != 0) {
        ::close(fan);
        return false;
    }
    fan_ = fan;
    return true;
}

void WritesByOthers::stop()
{
    if (fan_ < 0) return;
    ::close(fan_);
    fan_ = -1;
}

bool WritesByOthers::seen()
{
    if (fan_ < 0) return false;
    const pid_t self = ::getpid();
    bool other = false;
    alignas(struct fanotify_event_metadata) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(fan_, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        if (length <= 0) break;
        ssize_t left = length;
        for (auto* event = reinterpret_cast<const struct fanotify_event_metadata*>(buffer);
             FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            // Events lost to a full queue may have been anyone's.
            if ((event->mask & FAN_Q_OVERFLOW) || event->pid != self) other = true;
        }
    }
    return other;
}

}  // namespace files
