// Paces the window's frames to Application::targetFrameRate while vertical sync is off: it says when
// the next frame may start, keeping a steady cadence (a late frame is caught up by the next one) and
// dropping the cadence after a stall so that it does not rush frames to make up for it. It only
// computes; the runner does the waiting, so tests drive it with their own time points.
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // Called once a frame is done, at `now`: the moment the next frame may begin (`now` when unpaced,
    // that is with a target of 0 or less or with vertical sync on).
    Clock::time_point NextFrameAt(Clock::time_point now, int targetFrameRate, int vSyncCount);
    void Reset() { started_ = false; }

    // A frame this far behind its slot starts a new cadence.
    static constexpr std::chrono::milliseconds MaxLag{250};

  private:
    bool started_ = false;
    int target_ = 0;
    Clock::time_point slot_{};
};

}  // namespace engine
