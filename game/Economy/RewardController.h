// The one way every payer grants a prize (the dispatch hands each prize kind to the subsystem that owns
// that kind of asset), and the box-opening log as the feature badges and box screens ask it. Main
// thread only.
#pragma once

#include "game/Economy/Reward.h"
#include "game/Economy/UserAssetsModels.h"
#include "game/Economy/UserOpenBoxManager.h"

#include "engine/json/DateTime.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// A prize whose key or amount cannot name what it grants; nothing of it is granted.
class InvalidRewardException : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class RewardController {
  public:
    using PrizeCallback = std::function<void(bool, int)>;
    RewardController() = delete;

    // Grants one prize; `comeType` reaches the stores that record it (currencies, props, energy). The
    // callback's integer is always 0; kinds the dispatch does not grant (None, REWARDPOOL, PUZZLE,
    // GIFT) never call it. Throws InvalidRewardException for a key or amount that names nothing.
    static void Prize(PrizeType prizeType, int prizeNum, const std::string& prizeChildKey,
                      GetRewardWay comeType, const PrizeCallback& callback = {});
    // The same with the record's kind, its Value read as a decimal integer and its Key.
    static void Prize(const Reward& reward, GetRewardWay comeType);

    // A decimal integer, or InvalidRewardException.
    [[nodiscard]] static int ParseAmount(const std::string& text);

    // The openings of a box (every box for -1) from startTime up to, not including, endTime.
    [[nodiscard]] static std::vector<UserOpenBoxModel> GetUserOpenBoxRecords(int boxId,
                                                                             engine::DateTime startTime,
                                                                             engine::DateTime endTime) {
        return UserOpenBoxManager::Instance().GetUserOpenBoxDatas(boxId, startTime, endTime);
    }
    // The whole log as a new list.
    [[nodiscard]] static std::vector<UserOpenBoxModel> GetUserOpenBoxDatas() {
        return UserOpenBoxManager::Instance().GetUserOpenBoxDatas(-1, {}, {});
    }
};

}  // namespace game
