#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "files/FileLock.h"

namespace files {

class Database;

// Makes sure every few seconds that the share still keeps the database's lock for this program
// (FileLock::question()), not only at the user's next action: a server that restarted, a connection
// cut and made again, a lock manager's failover tell nothing, and a second copy would get in
// meanwhile. The question runs in a thread of its own, so that a share that does not answer holds up
// no window; one at a time, never started while a transaction is open. A lock found lost refuses the
// next statement, which says so. Each question also looks whether the file held still has a name: one
// removed meanwhile is kept at once (Database::watchRound()).
class LockWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 5000;
    // `database` finds the database to watch at each round: none while there is none.
    explicit LockWatch(std::function<Database*()> database, int interval = intervalMs);
    ~LockWatch() override;
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;

    // A round now: the file held looked at, and the lock asked about unless a question is under way or
    // there is nothing to ask about.
    void check();
    bool asking() const { return asking_; }

signals:
    // The answer, once the database has taken it in: what it came to there.
    void answered(files::FileLock::Check answer);

private:
    void take(Database* asked, unsigned taking, FileLock::Check answer, bool removed);

    struct Mailbox;
    std::function<Database*()> database_;
    std::shared_ptr<Mailbox> mailbox_;
    QTimer timer_;
    bool asking_ = false;
};

}  // namespace files
