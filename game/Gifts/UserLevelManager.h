// The level table of the common configuration ("userLevels") and the level computation over it. The
// table is taken from the loaded file on first use and kept (asked for again while the file has
// none), and checked then: a table that would give a level a need below 1 is reported once, and such
// levels need 1, so the count always ends and no view shows a level that needs nothing.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/UserLevelModels.h"
#include "game/Gifts/UserLevelUpgradeType.h"

#include <memory>
#include <tuple>

namespace game {

class UserLevelManager : public Singleton<UserLevelManager> {
  public:
    // (level, experience within the level, experience the level needs); (0, 0, 0) before the boot
    // configuration is ready.
    [[nodiscard]] std::tuple<int, int, int> GetLevelAndExp(int totalExp, int progressionVersion);
    // At least 1.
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

    std::shared_ptr<const UserLevelModel> _levelDatas;
};

}  // namespace game
