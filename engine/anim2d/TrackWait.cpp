/*
 * Turns the graphic's completion callback into an awaitable task: a listener on Complete raises a
 * shared flag, and the wait ends once that flag is set or the token is cancelled.
 */
#include "engine/anim2d/TrackWait.h"

#include "engine/object/Ref.h"

namespace engine {

Task<void> WaitForTrackComplete(SkeletonGraphic* graphic, std::shared_ptr<TrackEntry> started,
                                CancellationToken token, std::function<void(TrackEntry&)> onComplete) {
    if (!graphic || !started) co_return;
    auto done = std::make_shared<bool>(false);
    const int listener = graphic->Complete.Add([done, started, onComplete](TrackEntry& entry) {
        if (onComplete) onComplete(entry);
        // Compared by address, so another entry's completion does not end the wait; capturing
        // `started` keeps that address from being reused.
        if (&entry == started.get()) *done = true;
    });
    Ref<SkeletonGraphic> alive(graphic);
    try {
        // Named before it is awaited: GCC 12 destroys a std::function temporary inside co_await twice.
        auto completed = WaitUntil([done] { return *done; }, token);
        co_await completed;
    } catch (...) {
        if (SkeletonGraphic* still = alive.get()) still->Complete.Remove(listener);
        throw;
    }
    if (SkeletonGraphic* still = alive.get()) still->Complete.Remove(listener);
}

}  // namespace engine
