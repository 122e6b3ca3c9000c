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
    Database* database = database_ ? database_() : nullptr;
    if (!database || database->inTransaction()) return;
    // The file held, looked at in this thread: a removal is kept now, not at the user's next action.
    database->watchRound();
    if (asking_) return;
    const FileLock& lock = database->lock();
    if (!lock.held() || lock.lost()) return;
    asking_ = true;
    try {
        std::thread([question = lock.question(), mailbox = mailbox_, database, taking = lock.taking()] {
            const FileLock::Check answer = question();
            const std::lock_guard<std::mutex> guard(mailbox->mutex);
            if (LockWatch* watch = mailbox->watch) {
                QMetaObject::invokeMethod(
                    watch, [watch, database, taking, answer] { watch->take(database, taking, answer); },
                    Qt::QueuedConnection);
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had now: asked at the next round.
        asking_ = false;
    }
}

void LockWatch::take(Database* asked, unsigned taking, FileLock::Check answer)
{
    asking_ = false;
    // The answer is about the lock asked: not another database's, nor a lock taken since.
    if (database_ && database_() == asked) answer = asked->noteLockAnswer(answer, taking);
    emit answered(answer);
}

}  // namespace files
