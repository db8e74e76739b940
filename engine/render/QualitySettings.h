// The engine's named quality levels, 0 the lowest, and the vertical sync of the swap chain. Effects with
// a budget (score particles, impact puffs) read IsLowest and do less; the power-saving level also
// switches post-processing off. One value for the process.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
    std::string name;
    bool lowParticleBudgets = false;
    bool postProcessing = true;
};

class QualitySettings {
  public:
    static constexpr int Lowest = 0;
    static constexpr int Highest = 1;

    // "Mobile_PowerSaving" (0) and "Mobile_High" (1), in index order.
    [[nodiscard]] static const std::vector<QualityLevel>& levels();
    [[nodiscard]] static std::vector<std::string> names();
    [[nodiscard]] static int GetQualityLevel() { return level_; }
    // Clamped to the levels. The expensive part of a change (post-processing, which costs render
    // targets) follows the level only when `applyExpensiveChanges` is set; otherwise it keeps its state
    // until the next change that applies it.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    [[nodiscard]] static bool IsLowest() {
        return levels()[static_cast<std::size_t>(level_)].lowParticleBudgets;
    }
    [[nodiscard]] static bool postProcessing() { return postProcessing_; }

    // Frames between buffer swaps: 0 swaps at once (the target frame rate paces), 1 every vertical blank.
    [[nodiscard]] static int vSyncCount() { return vSyncCount_; }
    static void SetVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : (count > 4 ? 4 : count); }

  private:
    static inline int level_ = Highest;
    static inline bool postProcessing_ = true;
    static inline int vSyncCount_ = 1;
};

}  // namespace engine
