/*
 * Holds the awaitables' parts that need no template: the void WhenAll, the race behind Timeout,
 * the lock's hand-over and the worker threads. The coroutines suspend on tasks, while worker jobs
 * run on pool threads and hand results back through the scheduler's posted queue.
 */
#include "engine/async/Async.h"

#include "engine/async/UnhandledException.h"
#include "engine/log/Debug.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    for (auto& t : tasks) {
        // A failure is swallowed here so that the remaining tasks are still awaited; Result below
        // rethrows it.
        try {
            co_await t;
        } catch (...) {
        }
    }
    for (auto& t : tasks) t.Result();
}

namespace detail {
Task<bool> ClockWinsOver(std::function<void(std::function<void()>)> whenDone, double seconds, Clock clock) {
    CompletionSource<bool> first;
    auto timer = Scheduler::Instance().AddTimerCallback(clock, seconds,
                                                        [first]() mutable { first.TrySetResult(true); });
    whenDone([first]() mutable { first.TrySetResult(false); });
    auto winner = first.Task();
    bool late = co_await winner;
    // When the task wins, this drops the timer's callback, though its heap entry stays until it
    // comes due.
    timer->Cancel();
    co_return late;
}
}  // namespace detail

Task<AsyncLock::Scope> AsyncLock::LockAsync() {
    // locked_ also stays true while ownership passes to a woken waiter, so a newcomer arriving in
    // between queues up instead of slipping in.
    if (!locked_) {
        locked_ = true;
        co_return Scope(this);
    }
    waiters_.emplace_back();
    auto turn = waiters_.back().Task();
    co_await turn;
    co_return Scope(this);
}

void AsyncLock::Unlock() {
    if (waiters_.empty()) {
        locked_ = false;
        return;
    }
    // Hand the lock straight to the next waiter; it stays locked.
    CompletionSource<void> next = waiters_.front();
    // Removed before completion, because completing the source may resume the waiter at once, and
    // that code can use the lock again.
    waiters_.pop_front();
    next.TrySetResult();
}

namespace detail {
namespace {

// A small pool: jobs are short (file and network hand-offs), so a few threads suffice.
class WorkerPool {
  public:
    WorkerPool() {
        // 16 hardware threads give 8 workers; an unknown count, reported as 0, gives 2.
        unsigned n = std::max(2u, std::thread::hardware_concurrency() / 2);
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Run(); });
    }
    ~WorkerPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void Push(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_one();
    }

  private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                // Leaves only once the queue is empty, so jobs queued before shutdown still run
                // before the destructor's join returns.
                if (stopping_ && jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            try {
                job();
            } catch (...) {
                // An exception escaping a worker's job would end the process.
                Debug::LogError("[Worker] A job failed: " + DescribeException(std::current_exception()));
                ReportUnhandledException(std::current_exception());
            }
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace

void RunOnWorkerThread(std::function<void()> job) {
    static WorkerPool pool;
    pool.Push(std::move(job));
}

}  // namespace detail
}  // namespace engine
