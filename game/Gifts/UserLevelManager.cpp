#include "game/Gifts/UserLevelManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

const UserLevelModel& UserLevelManager::LevelDatas() {
    if (!_levelDatas) {
        const auto& data = AppConfig::Data().GameCommonConfig.Data();
        if (!data || !data->userLevels) {
            static const UserLevelModel kNone;
            return kNone;  // not kept: the loaded file is read on the next question
        }
        _levelDatas = *data->userLevels;
    }
    return *_levelDatas;
}

int UserLevelManager::GetCurrentLevelExp(int level, int progressionVersion) {
    if (level == 0 || (level == 1 && progressionVersion == LocalUserLevelModel::LevelZeroProgressionVersion))
        return 100;
    const UserLevelModel& table = LevelDatas();
    int growth =
        table.GrowthInterval == 0 ? 0 : table.LevelGrowthValue * ((level - 1) / table.GrowthInterval);
    return table.InitialLevelExp + growth;
}

std::tuple<int, int, int> UserLevelManager::GetLevelAndExp(int totalExp, int progressionVersion) {
    if (!AppConfig::IsReady()) return {0, 0, 0};
    int level = progressionVersion == LocalUserLevelModel::LevelZeroProgressionVersion ? 0 : 1;
    long long spent = 0;
    while (true) {
        int need = GetCurrentLevelExp(level, progressionVersion);
        // A table that gives a level no positive need would never end the count: stop at that level.
        if (need <= 0) {
            engine::Debug::LogError(fmt::format(
                "[UserLevelManager] Level {0} needs {1} experience; the level table is broken", level, need));
            return {level, static_cast<int>(totalExp - spent), need};
        }
        if (totalExp < spent + need) return {level, static_cast<int>(totalExp - spent), need};
        spent += need;
        ++level;
    }
}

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
