#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace files {

// Runs `work` in a thread of its own and waits for its answer until `deadline`: a share whose server
// does not answer holds up the caller's thread no longer than that. A call that outlives the deadline
// ends on its own and its answer goes nowhere: what it holds of the file (a lock's descriptor) is set
// aside, never closed by it (FileLock::Descriptor). Without a thread to be had, it runs here.
template <typename T>
std::optional<T> byDeadline(std::chrono::steady_clock::time_point deadline, std::function<T()> work)
{
    struct Answer {
        std::mutex mutex;
        std::condition_variable given;
        std::optional<T> value;
    };
    auto task = std::make_shared<std::function<T()>>(std::move(work));
    auto answer = std::make_shared<Answer>();
    try {
        std::thread([task, answer]() mutable {
            T value = (*task)();
            task.reset();
            const std::lock_guard<std::mutex> guard(answer->mutex);
            answer->value.emplace(std::move(value));
            answer->given.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return (*task)();
    }
    std::unique_lock<std::mutex> waiting(answer->mutex);
    if (!answer->given.wait_until(waiting, deadline, [&] { return answer->value.has_value(); }))
        return std::nullopt;
    return std::move(answer->value);
}

}  // namespace files
