// Facade of the reward records: the box-opening log as the feature badges and box screens ask it.
#pragma once

#include "game/Economy/UserOpenBoxManager.h"

#include "engine/json/DateTime.h"

#include <vector>

namespace game {

class RewardController {
  public:
    RewardController() = delete;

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
