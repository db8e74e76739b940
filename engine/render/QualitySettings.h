// The device's graphics quality level, 0 the lowest: effects with a budget (score particles, impact
// puffs) read it and do less on weak devices. One value for the process, set at start-up.
#pragma once

namespace engine {

class QualitySettings {
  public:
    static constexpr int Lowest = 0;
    static constexpr int Highest = 2;

    [[nodiscard]] static int GetQualityLevel() { return level_; }
    // Clamped to Lowest..Highest.
    static void SetQualityLevel(int level) {
        level_ = level < Lowest ? Lowest : (level > Highest ? Highest : level);
    }
    [[nodiscard]] static bool IsLowest() { return level_ == Lowest; }

  private:
    static inline int level_ = Highest;
};

}  // namespace engine
