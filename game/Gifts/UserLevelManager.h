// The level table of the common configuration and the level computation over it.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/UserLevelModels.h"
#include "game/Gifts/UserLevelUpgradeType.h"

#include <optional>
#include <tuple>

namespace game {

class UserLevelManager : public Singleton<UserLevelManager> {
  public:
    // (level, experience within the level, experience the level needs); (0, 0, 0) before the boot
    // configuration is ready.
    [[nodiscard]] std::tuple<int, int, int> GetLevelAndExp(int totalExp, int progressionVersion);
    [[nodiscard]] int GetCurrentLevelExp(int level, int progressionVersion);
    [[nodiscard]] const UserLevelDetailModel* GetUserLevelDetail(UserLevelUpgradeType upgradeType);
    // 0 for a source without a row.
    [[nodiscard]] int GetUpgradeValue(int ExpType);
    [[nodiscard]] int GetRequiredSourceCompletionCount(int ExpType);

    void ResetForTests() { _levelDatas.reset(); }

  private:
    friend class Singleton<UserLevelManager>;
    UserLevelManager() = default;

    const UserLevelModel& LevelDatas();

    std::optional<UserLevelModel> _levelDatas;
};

}  // namespace game
