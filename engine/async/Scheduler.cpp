/*
 * Runs queued main-thread work at fixed points of a frame. BeginFrame has to come before Tick,
 * because it supplies the frame number and clock values that Tick compares against. Tick then goes
 * through next-frame callbacks, timers, polls and posted work in that order, and RunEndOfFrame
 * handles its own list. Only the posted queue has a mutex, so the rest must be used from the main
 * thread alone.
 */
#include "engine/async/Scheduler.h"

#include "engine/async/UnhandledException.h"
#include "engine/log/Debug.h"

#include <chrono>

namespace engine {
namespace {

// Logs and reports whatever fn throws, so one failing callback does not stop the others in its
// queue.
void RunGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        Debug::LogError("[Scheduler] scheduled work failed: " + DescribeException(std::current_exception()));
        ReportUnhandledException(std::current_exception());
    }
}

}  // namespace

Scheduler& Scheduler::Instance() {
    static Scheduler scheduler;
    return scheduler;
}

std::shared_ptr<Scheduler::TimerEntry> Scheduler::AddTimerCallback(Clock clock, double seconds,
                                                                   std::function<void()> fn) {
    auto entry = std::make_shared<TimerEntry>();
    entry->fn = std::move(fn);
    int c = static_cast<int>(clock);
    // Negative seconds count as zero: with the clock at 10, both -2 and 0 are due at 10. seq_
    // breaks such ties in the order of adding.
    timers_[c].push(HeapItem{now_[c] + (seconds > 0 ? seconds : 0), seq_++, frame_, entry});
    return entry;
}

void Scheduler::AddNextFrame(std::function<void()> fn) {
    nextFrame_.emplace_back(frame_, std::move(fn));
}
void Scheduler::AddEndOfFrame(std::function<void()> fn) {
    endOfFrame_.push_back(std::move(fn));
}
void Scheduler::AddPoll(std::function<bool()> poll) {
    polls_.push_back(std::move(poll));
}

void Scheduler::Post(std::function<void()> fn) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(fn));
    }
    postedCv_.notify_all();
}

void Scheduler::WaitForPosted(double seconds) {
    std::unique_lock lock(postedMutex_);
    // Returns at once if work is already queued, and a spurious wake goes back to waiting. The
    // work itself is left for DrainPosted.
    postedCv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return !posted_.empty(); });
}

void Scheduler::DrainPosted() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    // Work posted by these callbacks lands in posted_ and waits for the next drain, so this loop
    // ends.
    for (auto& fn : work) RunGuarded(fn);
}

void Scheduler::BeginFrame(std::int64_t frame, const double now[3]) {
    frame_ = frame;
    for (int c = 0; c < 3; ++c) now_[c] = now[c];
}

void Scheduler::Tick() {
    const std::int64_t frame = frame_;
    // Callbacks registered during this frame wait for the following one.
    if (!nextFrame_.empty()) {
        std::vector<std::pair<std::int64_t, std::function<void()>>> pending;
        pending.swap(nextFrame_);
        for (auto& [added, fn] : pending) {
            // An entry stamped 7 runs in frame 8's tick, while one stamped 8 goes back with its
            // stamp unchanged.
            if (added < frame)
                RunGuarded(fn);
            else
                nextFrame_.emplace_back(added, std::move(fn));
        }
    }

    for (int c = 0; c < 3; ++c) {
        auto& heap = timers_[c];
        // Entries added during this loop (frameAdded == frame) stay for a later frame.
        std::vector<HeapItem> deferred;
        while (!heap.empty() && heap.top().due <= now_[c]) {
            HeapItem item = heap.top();
            heap.pop();
            if (item.entry->cancelled) continue;
            if (item.frameAdded >= frame) {
                // Set aside until the loop is over, because an item that is due would return to
                // the top and be popped forever.
                deferred.push_back(std::move(item));
                continue;
            }
            // Moved to a local first, so that a Cancel from inside the callback clears the entry
            // without destroying the function being run.
            auto fn = std::move(item.entry->fn);
            item.entry->fn = nullptr;
            item.entry->cancelled = true;
            if (fn) RunGuarded(fn);
        }
        for (auto& item : deferred) heap.push(std::move(item));
    }

    if (!polls_.empty()) {
        std::vector<std::function<bool()>> polls;
        polls.swap(polls_);
        std::vector<std::function<bool()>> keep;
        for (auto& poll : polls) {
            // A poll that throws keeps this value and is dropped, so it is not called again next
            // frame.
            bool done = true;
            try {
                done = poll();
            } catch (...) {
                Debug::LogError("[Scheduler] poll failed: " + DescribeException(std::current_exception()));
            }
            if (!done) keep.push_back(std::move(poll));
        }
        // Polls added while polling run from the next frame on.
        for (auto& p : polls_) keep.push_back(std::move(p));
        polls_.swap(keep);
    }

    DrainPosted();
}

void Scheduler::RunEndOfFrame() {
    std::vector<std::function<void()>> run;
    run.swap(endOfFrame_);
    for (auto& fn : run) RunGuarded(fn);
}

void Scheduler::Reset() {
    for (auto& heap : timers_) heap = Heap();
    frame_ = 0;
    for (double& n : now_) n = 0;
    nextFrame_.clear();
    endOfFrame_.clear();
    polls_.clear();
    std::lock_guard lock(postedMutex_);
    posted_.clear();
}

std::size_t Scheduler::PendingTimers() const {
    // Cancelled timers count too until they come due and Tick pops them.
    return timers_[0].size() + timers_[1].size() + timers_[2].size();
}

}  // namespace engine
