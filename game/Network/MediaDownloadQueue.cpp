/*
 * Shares one process-wide count of running downloads and two queues of waiters. Acquire hands out
 * a slot or queues the caller; releasing, destroying or overwriting a held slot leads to Give,
 * which passes it to a waiter or lowers the count. The state has no lock, so calls must not run at
 * the same time.
 */
#include "game/Network/MediaDownloadQueue.h"

#include <utility>

namespace game {

namespace {

struct QueueState {
    std::uint64_t generation = 1;
    int running = 0;
    std::deque<engine::CompletionSource<MediaDownloadQueue::Slot>> foreground;
    std::deque<engine::CompletionSource<MediaDownloadQueue::Slot>> background;
};

QueueState& State() {
    static QueueState state;
    return state;
}

}  // namespace

MediaDownloadQueue::Slot& MediaDownloadQueue::Slot::operator=(Slot&& other) noexcept {
    if (this != &other) {
        // A slot already held is given back before it is overwritten; otherwise it would stay
        // counted for good.
        Release();
        generation_ = other.generation_;
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

void MediaDownloadQueue::Slot::Release() {
    if (!held_) return;
    // Cleared before Give, so a later Release or the destructor does not return the same slot
    // twice.
    held_ = false;
    Give(generation_);
}

engine::Task<MediaDownloadQueue::Slot> MediaDownloadQueue::Acquire(Priority priority) {
    QueueState& s = State();
    if (s.running < MaxRunning) {
        ++s.running;
        return engine::FromResult(Slot(s.generation));
    }
    engine::CompletionSource<Slot> waiter;
    (priority == Priority::Foreground ? s.foreground : s.background).push_back(waiter);
    return waiter.Task();
}

void MediaDownloadQueue::Give(std::uint64_t generation) {
    QueueState& s = State();
    // Reset raised the generation and zeroed the count, so an older slot must not lower it.
    if (generation != s.generation) return;
    // The slot passes straight to the next waiter, so the count stays as it is.
    for (auto* queue : {&s.foreground, &s.background}) {
        while (!queue->empty()) {
            engine::CompletionSource<Slot> next = std::move(queue->front());
            queue->pop_front();
            if (next.TrySetResult(Slot(s.generation))) return;
        }
    }
    --s.running;
}

int MediaDownloadQueue::Running() {
    return State().running;
}

int MediaDownloadQueue::Waiting() {
    return static_cast<int>(State().foreground.size() + State().background.size());
}

void MediaDownloadQueue::Reset() {
    QueueState& s = State();
    ++s.generation;
    s.running = 0;
    s.foreground.clear();
    s.background.clear();
}

}  // namespace game
