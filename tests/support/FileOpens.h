#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>

// The files opened in the folders watched, by this process or any other, as the kernel reports
// them: an open that reads a few bytes and closes at once shows too. Listing a folder opens the
// folder itself, which is left aside. An open for writing shows among the written once closed.
class FileOpens {
public:
    FileOpens() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~FileOpens()
    {
        if (fd_ >= 0) close(fd_);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // False when the folder cannot be watched.
    bool watch(const QString& folder)
    {
        const int id =
            fd_ < 0 ? -1
                    : inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE_WRITE);
        if (id < 0) return false;
        folders_.insert(id, folder);
        return true;
    }

    // The files opened since the last look, by path, once each in the order first opened.
    QStringList opened()
    {
        drain();
        return std::exchange(opened_, {});
    }
    // The files opened for writing and closed since the last look.
    QStringList written()
    {
        drain();
        return std::exchange(written_, {});
    }

private:
    void drain()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (const char* at = buffer; at < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                at += sizeof(inotify_event) + e->len;
                if ((e->mask & IN_Q_OVERFLOW)) {
                    opened_ << QStringLiteral("<more than the kernel kept>");
                    written_ << QStringLiteral("<more than the kernel kept>");
                }
                if ((e->mask & IN_ISDIR) || !e->len) continue;
                const QString path = folders_.value(e->wd) + QLatin1Char('/') + QFile::decodeName(e->name);
                QStringList& paths = (e->mask & IN_OPEN) ? opened_ : written_;
                if ((e->mask & (IN_OPEN | IN_CLOSE_WRITE)) && !paths.contains(path)) paths << path;
            }
        }
    }

    int fd_;
    QStringList opened_;
    QStringList written_;
    QHash<int, QString> folders_;
};
