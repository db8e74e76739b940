// The player level: one total of experience, from which the level, the experience within it and the
// experience it needs are computed with the configured level table.
#pragma once

#include "game/Gifts/UserLevelModels.h"
#include "game/Gifts/UserLevelUpgradeType.h"

#include <functional>
#include <tuple>

namespace game {

class UserLevelController {
  public:
    UserLevelController() = delete;

    using GrowCallback = std::function<void(bool rose, int level)>;

    // (level, experience within it, experience it needs) of the saved total, or of exp when isCache.
    [[nodiscard]] static std::tuple<int, int, int> GetCurrentLevelAndExp(int exp, bool isCache);
    [[nodiscard]] static int GetCurrentExp();
    // Grants the experience configured for the source (none for a source without a row). Answers
    // whether it was saved; the callback (whether the level rose, the level after) runs only then.
    static bool GrowExp(UserLevelUpgradeType upgradeType, const GrowCallback& callback);
    static bool GrowExp(int exp, const GrowCallback& callback);
    [[nodiscard]] static const UserLevelDetailModel* GetUpgradeType(UserLevelUpgradeType upgradeType);
    // The tier of the advert rules: 0 below level 3, 1 up to level 10, 2 from level 11.
    [[nodiscard]] static int GetPlayerLevel();
};

}  // namespace game
