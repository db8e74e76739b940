// The awaitables of the main thread: waits on the three clocks, frame waits, polls, combinators,
// time-outs, an async lock and work run on a worker thread. Every wait takes an optional cancellation
// token and then ends with OperationCanceledException.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Clock.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"

#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {

struct WaitState {
    bool fired = false;
    bool canceled = false;
    Resumer resumer;
    std::shared_ptr<Scheduler::TimerEntry> timer;
    CancellationRegistration registration;

    ~WaitState() {
        if (timer) timer->Cancel();
    }

    void Fire(bool cancel) {
        if (fired) return;
        fired = true;
        canceled = cancel;
        if (timer) timer->Cancel();
        Resumer r = resumer;
        r.Resume();
    }
};

// The scheduler holds a wait weakly: the suspended frame owns it, so a frame freed without resuming
// leaves nothing behind.
inline std::function<void()> Firer(const std::shared_ptr<WaitState>& w) {
    return [weak = std::weak_ptr<WaitState>(w)] {
        if (auto s = weak.lock()) s->Fire(false);
    };
}

// A wait that the scheduler ends (Schedule) or a cancellation token ends early.
template <class Derived>
struct WaitAwaiter {
    CancellationToken token;
    std::shared_ptr<WaitState> wait = std::make_shared<WaitState>();

    bool await_ready() {
        if (token.IsCancellationRequested()) {
            wait->canceled = true;
            return true;
        }
        return static_cast<Derived*>(this)->Ready();
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        wait->resumer = MakeResumer(h);
        static_cast<Derived*>(this)->Schedule(wait);
        if (token.CanBeCanceled()) {
            std::weak_ptr<WaitState> weak = wait;
            wait->registration = token.Register([weak] {
                if (auto w = weak.lock()) w->Fire(true);
            });
        }
    }
    void await_resume() {
        wait->registration.Dispose();
        if (wait->canceled) throw OperationCanceledException();
    }
    bool Ready() const { return false; }
};

struct DelayAwaiter : WaitAwaiter<DelayAwaiter> {
    double seconds = 0;
    Clock clock = Clock::Game;
    void Schedule(const std::shared_ptr<WaitState>& w) {
        w->timer = Scheduler::Instance().AddTimerCallback(clock, seconds, Firer(w));
    }
};

struct NextFrameAwaiter : WaitAwaiter<NextFrameAwaiter> {
    void Schedule(const std::shared_ptr<WaitState>& w) { Scheduler::Instance().AddNextFrame(Firer(w)); }
};

struct EndOfFrameAwaiter : WaitAwaiter<EndOfFrameAwaiter> {
    void Schedule(const std::shared_ptr<WaitState>& w) { Scheduler::Instance().AddEndOfFrame(Firer(w)); }
};

struct WaitUntilAwaiter : WaitAwaiter<WaitUntilAwaiter> {
    std::function<bool()> predicate;
    bool Ready() const { return predicate(); }
    void Schedule(const std::shared_ptr<WaitState>& w) {
        std::weak_ptr<WaitState> weak = w;
        Scheduler::Instance().AddPoll([weak, p = predicate] {
            auto w = weak.lock();
            if (!w || w->fired) return true;
            if (!p()) return false;
            w->Fire(false);
            return true;
        });
    }
};

}  // namespace detail

// Waits `seconds` on the clock (at least until the next frame).
inline detail::DelayAwaiter Delay(double seconds, Clock clock = Clock::Game, CancellationToken token = {}) {
    detail::DelayAwaiter a;
    a.seconds = seconds;
    a.clock = clock;
    a.token = std::move(token);
    return a;
}
// Resumes in the next frame.
inline detail::NextFrameAwaiter NextFrame(CancellationToken token = {}) {
    detail::NextFrameAwaiter a;
    a.token = std::move(token);
    return a;
}
// Resumes at the end of the current frame, after drawing.
inline detail::EndOfFrameAwaiter EndOfFrame(CancellationToken token = {}) {
    detail::EndOfFrameAwaiter a;
    a.token = std::move(token);
    return a;
}
// Resumes once the predicate answers true (checked once per frame; at once when already true).
inline detail::WaitUntilAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {}) {
    detail::WaitUntilAwaiter a;
    a.predicate = std::move(predicate);
    a.token = std::move(token);
    return a;
}
inline detail::WaitUntilAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token = {}) {
    return WaitUntil([p = std::move(predicate)] { return !p(); }, std::move(token));
}

// Completes when every task has completed; then rethrows the first failure in argument order.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
        }
    }
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& t : tasks) results.push_back(t.Result());
    co_return results;
}
Task<void> WhenAll(std::vector<Task<void>> tasks);
namespace detail {
template <class T>
Task<void> AsVoid(Task<T> task) {
    co_await task;
}
}  // namespace detail
template <class... Ts>
Task<void> WhenAll(Task<Ts>... tasks) {
    std::vector<Task<void>> all;
    (all.push_back(detail::AsVoid(std::move(tasks))), ...);
    auto every = WhenAll(std::move(all));
    co_await every;
}

// Completes with the index of the first task to complete (successfully or not); the others go on.
template <class T>
Task<int> WhenAny(std::vector<Task<T>> tasks) {
    CompletionSource<int> first;
    for (int i = 0; i < static_cast<int>(tasks.size()); ++i) {
        tasks[i].OnCompleted([first, i]() mutable { first.TrySetResult(i); });
    }
    return first.Task();
}
template <class... Ts>
Task<int> WhenAny(Task<Ts>... tasks) {
    CompletionSource<int> first;
    int index = 0;
    ((tasks.OnCompleted([first, i = index]() mutable { first.TrySetResult(i); }), ++index), ...);
    return first.Task();
}

namespace detail {
// True when `seconds` pass on the clock before `whenDone` reports completion.
Task<bool> ClockWinsOver(std::function<void(std::function<void()>)> whenDone, double seconds, Clock clock);
}  // namespace detail

// The task's result, or TimeoutException when `seconds` pass first on the clock.
template <class T>
Task<T> Timeout(Task<T> task, double seconds, Clock clock = Clock::Game) {
    if (!task.IsCompleted()) {
        // Named before awaiting: GCC 12 mishandles non-trivial temporaries inside co_await.
        auto race = detail::ClockWinsOver(
            [task](std::function<void()> done) { task.OnCompleted(std::move(done)); }, seconds, clock);
        bool late = co_await race;
        if (late) throw TimeoutException();
    }
    if constexpr (std::is_void_v<T>) {
        co_await task;
    } else {
        co_return co_await task;
    }
}

// A mutual exclusion for coroutines: waiters take the lock in arrival order.
class AsyncLock {
  public:
    class Scope {
      public:
        Scope() = default;
        explicit Scope(AsyncLock* lock) : lock_(lock) {}
        Scope(Scope&& o) noexcept : lock_(o.lock_) { o.lock_ = nullptr; }
        Scope& operator=(Scope&& o) noexcept {
            Release();
            lock_ = o.lock_;
            o.lock_ = nullptr;
            return *this;
        }
        ~Scope() { Release(); }
        void Release() {
            if (lock_) lock_->Unlock();
            lock_ = nullptr;
        }

      private:
        AsyncLock* lock_ = nullptr;
    };

    Task<Scope> LockAsync();
    bool IsLocked() const { return locked_; }

  private:
    void Unlock();
    bool locked_ = false;
    std::deque<CompletionSource<void>> waiters_;
};

namespace detail {
void RunOnWorkerThread(std::function<void()> job);
}

// Runs fn on a worker thread; the task completes on the main thread (during a frame).
template <class F>
auto RunOnWorker(F fn) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    CompletionSource<R> source;
    detail::RunOnWorkerThread([source, fn = std::move(fn)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                MainThread::Post([source]() mutable { source.TrySetResult(); });
            } else {
                auto value = std::make_shared<R>(fn());
                MainThread::Post([source, value]() mutable { source.TrySetResult(std::move(*value)); });
            }
        } catch (...) {
            auto error = std::current_exception();
            MainThread::Post([source, error]() mutable { source.TrySetException(error); });
        }
    });
    return source.Task();
}

}  // namespace engine
