#include "files/LockWatch.h"

#include <mutex>
#include <system_error>
#include <thread>

#include "files/Database.h"

namespace files {

// Where a question's thread hands its answer: to the watch while it lives, to no one after.
struct LockWatch::Mailbox {
    std::mutex mutex;
    LockWatch* watch = nullptr;
};

LockWatch::LockWatch(std::function<Database*()> database, int interval)
    : database_(std::move(database)), mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->watch = this;
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &LockWatch::check);
    timer_.start();
}

LockWatch::~LockWatch()
{
    // A question still under way (a share that does not answer) ends on its own, and says nothing.
    const std::lock_guard<std::mutex> guard(mailbox_->mutex);
    mailbox_->watch = nullptr;
}

void LockWatch::check()
{
    if (asking_) return;
    Database* database = database_ ? database_() : nullptr;
    if (!database || database->inTransaction()) return;
    database->reopenIfPending();
    const FileLock& lock = database->lock();
    if (!lock.held() || lock.lost()) return;
    asking_ = true;
    try {
        // Where the file held is, looked at in the question's thread too: a share that does not answer
        // holds up no window, and a removal is kept at once, not at the user's next action.
        std::thread([question = lock.question(), where = lock.whereabouts(), mailbox = mailbox_, database,
                     taking = lock.taking()]() mutable {
            const FileLock::Check answer = question();
            const bool removed = where().kind == HeldFileWhereabouts::Kind::Removed;
            // The descriptor they hold goes before the answer is taken, which may take the lock again.
            question = nullptr;
            where = nullptr;
            const std::lock_guard<std::mutex> guard(mailbox->mutex);
            if (LockWatch* watch = mailbox->watch) {
                QMetaObject::invokeMethod(
                    watch,
                    [watch, database, taking, answer, removed] {
                        watch->take(database, taking, answer, removed);
                    },
                    Qt::QueuedConnection);
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had now: asked at the next round.
        asking_ = false;
    }
}

void LockWatch::take(Database* asked, unsigned taking, FileLock::Check answer, bool removed)
{
    asking_ = false;
    // The answer is about the lock asked: not another database's, nor a lock taken since.
    if (database_ && database_() == asked) {
        answer = asked->noteLockAnswer(answer, taking);
        if (removed) asked->watchRound();
    }
    emit answered(answer);
}

}  // namespace files
