// The festival activities as the rest of the game asks about them: an activity's record by id and
// whether the player completed it. The activities' content manager hands over the loaded records.
#pragma once

#include "game/LiveFeatures/ActivitySO.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class ActivityController {
  public:
    ActivityController() = delete;

    // The loaded record with that id, or null.
    [[nodiscard]] static std::shared_ptr<ActivitySO> GetActivityConfigByID(std::string_view festivalEventId);
    // False when no loaded record has that id; otherwise whether the player reached the activity's
    // grand final reward (kept by the activity progress, which comes with the activities' content).
    [[nodiscard]] static bool IsEventCompleted(std::string_view festivalEventId);

    static void SetLoadedActivityConfigs(std::vector<std::shared_ptr<ActivitySO>> configs);
    // Marks the grand final reward of an activity as reached (the activity progress calls it).
    static void SetEventCompleted(std::string_view festivalEventId);
    static void Reset();

  private:
    static inline std::vector<std::shared_ptr<ActivitySO>> configs_;
    static inline std::vector<std::string> completed_;
};

}  // namespace game
