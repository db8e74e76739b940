// Developer texts of unlock kinds and activity kinds, for logs and debugging panels; no screen shows
// them (players see the rules' localised texts).
#pragma once

#include "game/Gifts/UnlockType.h"
#include "game/LiveFeatures/ActivityType.h"

#include <string>

namespace game {

class GetUnlockDesc {
  public:
    GetUnlockDesc() = delete;

    // "None", "Buy in Stroe by {0} Coin", "Buy in Stroe by {0} Gem", the activity's text for Activity,
    // else "Unknown".
    [[nodiscard]] static std::string GetUnlockTypeDesc(UnlockType unlockType, ActivityType activityType);
    // The text of the activity kinds 0 to 16; "Unknown" for the others.
    [[nodiscard]] static std::string GetActivityTypeDesc(ActivityType activityType);
};

}  // namespace game
