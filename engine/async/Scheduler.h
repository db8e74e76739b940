// The main thread's scheduler: timers on the three clocks, next-frame and end-of-frame callbacks,
// per-frame polls, and the queue through which worker threads hand work back. The runtime ticks it
// once per frame; every coroutine of the game is resumed from here or from a completing task.
#pragma once

#include "engine/async/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <utility>
#include <vector>

namespace engine {

class Scheduler {
  public:
    struct TimerEntry {
        std::function<void()> fn;
        bool cancelled = false;
        void Cancel() {
            cancelled = true;
            fn = nullptr;
        }
    };

    static Scheduler& Instance();

    // Runs fn once `seconds` have passed on `clock`, at the earliest on the next frame.
    std::shared_ptr<TimerEntry> AddTimerCallback(Clock clock, double seconds, std::function<void()> fn);
    // Runs fn during the next frame's tick.
    void AddNextFrame(std::function<void()> fn);
    // Runs fn at the end of the current frame (after LateUpdate and drawing).
    void AddEndOfFrame(std::function<void()> fn);
    // Calls poll once per frame until it answers true.
    void AddPoll(std::function<bool()> poll);
    // Thread-safe: runs fn on the main thread during the next tick.
    void Post(std::function<void()> fn);
    // Blocks the calling (main) thread until something was posted or `seconds` of real time passed.
    void WaitForPosted(double seconds);

    // Called by the runtime: at the start of every frame (the clocks have advanced), once per frame
    // after Update, and at the end of the frame.
    void BeginFrame(std::int64_t frame, const double now[3]);
    void Tick();
    void RunEndOfFrame();
    // Runs what worker threads posted (also part of Tick).
    void DrainPosted();
    // Drops every pending wait (runtime shutdown).
    void Reset();

    std::size_t PendingTimers() const;

  private:
    struct HeapItem {
        double due;
        std::uint64_t seq;
        std::int64_t frameAdded;
        std::shared_ptr<TimerEntry> entry;
        bool operator>(const HeapItem& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    using Heap = std::priority_queue<HeapItem, std::vector<HeapItem>, std::greater<HeapItem>>;

    Heap timers_[3];
    std::uint64_t seq_ = 0;
    std::int64_t frame_ = 0;
    double now_[3] = {0, 0, 0};
    std::vector<std::pair<std::int64_t, std::function<void()>>> nextFrame_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::function<bool()>> polls_;

    mutable std::mutex postedMutex_;
    std::condition_variable postedCv_;
    std::deque<std::function<void()>> posted_;
};

// Hands work from any thread to the main thread.
namespace MainThread {
inline void Post(std::function<void()> fn) {
    Scheduler::Instance().Post(std::move(fn));
}
}  // namespace MainThread

}  // namespace engine
