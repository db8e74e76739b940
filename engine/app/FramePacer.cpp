/*
 * Hands out frame start times from a running series of slots.
 */
#include "engine/app/FramePacer.h"

namespace engine {

FramePacer::Clock::time_point FramePacer::NextFrameAt(Clock::time_point now, int targetFrameRate,
                                                      int vSyncCount) {
    if (targetFrameRate <= 0 || vSyncCount > 0) {
        started_ = false;
        return now;
    }
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    if (!started_ || target_ != targetFrameRate) {
        started_ = true;
        target_ = targetFrameRate;
        slot_ = now;
    }
    // At 50 fps with the last slot at 20 ms, a frame done at 45 gets slot 40 and starts at once;
    // the next slot is still 60.
    slot_ += interval;
    if (now - slot_ > MaxLag) slot_ = now;
    return slot_ > now ? slot_ : now;
}

}  // namespace engine
