// Races a task against a time-out counted in game time (so it does not run out while the game is
// paused): true when the task finished first (its failure reaches the caller), false when the
// time-out did; the task is left running then.
#pragma once

#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/async/Clock.h"
#include "engine/json/TimeSpan.h"

namespace game {

class TaskTimeoutExtensions {
  public:
    TaskTimeoutExtensions() = delete;

    template <class T>
    [[nodiscard]] static engine::Task<bool> WithTimeout(engine::Task<T> task, engine::TimeSpan timeout) {
        if (!task.IsCompleted()) {
            engine::CompletionSource<bool> first;
            auto timer = engine::Scheduler::Instance().AddTimerCallback(
                engine::Clock::Game, timeout.TotalSeconds(),
                [first]() mutable { first.TrySetResult(false); });
            task.OnCompleted([first]() mutable { first.TrySetResult(true); });
            // Named, not a temporary of the co_await (GCC 12 mishandles those).
            engine::Task<bool> race = first.Task();
            const bool finished = co_await race;
            timer->Cancel();
            if (!finished) co_return false;
        }
        co_await task;  // a failure of the task goes on to the caller
        co_return true;
    }
};

}  // namespace game
