// Facade over the common configuration's unlock rules: look-ups and the evaluation of a rule for the
// player as things stand.
#pragma once

#include "game/Gifts/UnlockDetail.h"
#include "game/Gifts/UnlockModel.h"

#include "engine/json/DateTime.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class GameCommonController {
  public:
    GameCommonController() = delete;

    [[nodiscard]] static const UnlockModel* GetUnlockConfig(int id);
    [[nodiscard]] static const std::vector<UnlockModel>& GetAllUnlockConfigs();
    [[nodiscard]] static const UnlockModel* GetUnlockDetailByUserLevel(UnlockType unlockType, int value);
    [[nodiscard]] static UnlockType GetUnlockType(int unlockType) {
        return static_cast<UnlockType>(unlockType);
    }

    // A new evaluation of the rule (looked up by unlockId when none is given); none when no such rule
    // exists. startTime counts only for user-statistics rules; the default date-time means "from ever".
    [[nodiscard]] static std::shared_ptr<UnlockDetail> GetUnlockDetail(int unlockId,
                                                                       engine::DateTime startTime = {},
                                                                       const UnlockModel* rule = nullptr);
    [[nodiscard]] static std::shared_ptr<UnlockDetail> GetUnlockDetail(const UnlockModel& rule,
                                                                       engine::DateTime startTime);

    // What the user-action log answers for the user-statistics rules (activities and business events
    // are asked directly). Until the log is in place a statistics sum is 0.
    struct Sources {
        // Sum of the counts of the user actions of that type name and key from startTime.
        std::function<double(const std::string& actionType, const std::string& key, engine::DateTime from)>
            SumUserActions;
    };
    static inline Sources sources;
};

}  // namespace game
