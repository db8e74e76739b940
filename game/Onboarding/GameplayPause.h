// The one registry that stops a level's clocks: every owner (a lesson, an advert, a popup) holds its
// own pause, so no one needs to know who else paused. Timers stop the level's countdowns; Full also
// freezes game time, saved once when the first full owner arrives and restored when the last leaves.
#pragma once

#include <map>

namespace game {

enum class OnboardingPause : int { None = 0, Timers = 1, Full = 2 };

class GameplayPause {
  public:
    GameplayPause() = delete;

    // Registers or changes the owner's pause (owners compared by identity); None removes it.
    static void Set(const void* owner, OnboardingPause mode);
    static void Release(const void* owner) { Set(owner, OnboardingPause::None); }
    // Any owner holds any pause: the level's countdowns stand still.
    [[nodiscard]] static bool TimersPaused() { return !owners_.empty(); }
    // Some owner holds Full.
    [[nodiscard]] static bool FullPaused() { return fullPaused_; }
    static void SetFullPaused(bool v) { fullPaused_ = v; }
    // Forgets every owner; neither reads nor writes the time scale (start of a run).
    static void Reset();

  private:
    static inline std::map<const void*, OnboardingPause> owners_;
    static inline bool frozeTime_ = false;
    static inline float restoreScale_ = 1.0f;
    static inline bool fullPaused_ = false;
};

}  // namespace game
