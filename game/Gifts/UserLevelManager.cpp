/*
 * Turns an experience total into a level by walking up from the first level and taking off each
 * level's need until the rest no longer fills one. The needs and the experience sources both come
 * from one table, which LevelDatas fetches on first use and checks once.
 */
#include "game/Gifts/UserLevelManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace game {

namespace {

// Whether the table gives every level from 2 on (and level 1 of old saves) a need of at least 1: the
// need starts at InitialLevelExp and moves by LevelGrowthValue per step, steps counting up with a
// positive interval and down with a negative one.
bool EveryLevelNeedsSomething(const UserLevelModel& table) {
    if (table.InitialLevelExp < 1) return false;
    if (table.GrowthInterval > 0) return table.LevelGrowthValue >= 0;
    // With interval -5 and growth -10, level 11 is 10 / -5 = -2 steps, and -2 times -10 raises the
    // need by 20.
    if (table.GrowthInterval < 0) return table.LevelGrowthValue <= 0;
    return true;
}

}  // namespace

const UserLevelModel& UserLevelManager::LevelDatas() {
    if (!_levelDatas) {
        _levelDatas = AppConfig::Data().GameCommonConfig.GetUserLevelConfig();
        if (!_levelDatas) {
            // Static, so that the returned reference outlives the call. Its empty list yields no
            // source rows.
            static const UserLevelModel kNone;
            return kNone;  // not kept: the loaded file is read on the next question
        }
        if (!EveryLevelNeedsSomething(*_levelDatas)) {
            engine::Debug::LogError(fmt::format(
                "[UserLevelManager] The level table (InitialLevelExp {0}, GrowthInterval {1}, "
                "LevelGrowthValue "
                "{2}) gives some levels a need below 1; those levels need 1",
                _levelDatas->InitialLevelExp, _levelDatas->GrowthInterval, _levelDatas->LevelGrowthValue));
        }
    }
    return *_levelDatas;
}

int UserLevelManager::GetCurrentLevelExp(int level, int progressionVersion) {
    // These first levels bypass the table; level 1 of the older counting takes the table's need.
    if (level == 0 || (level == 1 && progressionVersion == LocalUserLevelModel::LevelZeroProgressionVersion))
        return 100;
    const UserLevelModel& table = LevelDatas();
    // Integer division makes the need rise in blocks: with 100 initially, interval 5 and growth
    // 20, levels 2 to 5 need 100, level 6 needs 120 and level 11 needs 140. Widening before the
    // multiplication keeps large table values from overflowing int.
    const long long growth = table.GrowthInterval == 0 ? 0
                                                       : static_cast<long long>(table.LevelGrowthValue) *
                                                             ((level - 1) / table.GrowthInterval);
    const long long need = table.InitialLevelExp + growth;
    return static_cast<int>(std::clamp<long long>(need, 1, std::numeric_limits<int>::max()));
}

std::tuple<int, int, int> UserLevelManager::GetLevelAndExp(int totalExp, int progressionVersion) {
    if (!AppConfig::IsReady()) return {0, 0, 0};
    int level = progressionVersion == LocalUserLevelModel::LevelZeroProgressionVersion ? 0 : 1;
    long long spent = 0;
    while (true) {
        const int need = GetCurrentLevelExp(level, progressionVersion);  // at least 1: the count ends
        // An exact fill moves on to the next level. Counting from 0 with a total of 250, levels 0
        // and 1 take 100 each, and if level 2 needs 120 the answer is (2, 50, 120).
        if (totalExp < spent + need) return {level, static_cast<int>(totalExp - spent), need};
        spent += need;
        ++level;
    }
}

// The first row wins when a source is listed twice. The pointer leads into the kept table, so it
// must not be used after that table is released.
const UserLevelDetailModel* UserLevelManager::GetUserLevelDetail(UserLevelUpgradeType upgradeType) {
    for (const UserLevelDetailModel& row : LevelDatas().LevelDetails) {
        if (row.ExperienceSourceType == static_cast<int>(upgradeType)) return &row;
    }
    return nullptr;
}

int UserLevelManager::GetUpgradeValue(int ExpType) {
    const UserLevelDetailModel* row = GetUserLevelDetail(static_cast<UserLevelUpgradeType>(ExpType));
    return row ? row->ExperienceValue : 0;
}

int UserLevelManager::GetRequiredSourceCompletionCount(int ExpType) {
    const UserLevelDetailModel* row = GetUserLevelDetail(static_cast<UserLevelUpgradeType>(ExpType));
    return row ? row->RequiredSourceCompletionCount : 0;
}

}  // namespace game
