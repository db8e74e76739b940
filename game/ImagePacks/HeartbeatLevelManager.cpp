#include "game/ImagePacks/HeartbeatLevelManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

namespace game {

const HeartbeatLevelModel* HeartbeatLevelManager::Config() {
    if (!config_) {
        if (auto section = AppConfig::Data().GameCommonConfig.GetHeartbeatLevelConfig()) config_ = *section;
    }
    return config_ ? &*config_ : nullptr;
}

std::optional<HeartbeatLevelDetailModel> HeartbeatLevelManager::GetHeartbeatLevelDetail(
    RoleHeartbeatLevelUpgradeType upgradeType) {
    const HeartbeatLevelModel* config = Config();
    if (!config) return std::nullopt;
    for (const HeartbeatLevelDetailModel& detail : config->LevelDetails)
        if (detail.ExperienceSourceType == static_cast<int>(upgradeType)) return detail;
    return std::nullopt;
}

int HeartbeatLevelManager::GetCurrentHeartbeatLevelExp(int level) {
    const HeartbeatLevelModel* config = Config();
    if (!config) return 0;
    const int growth = config->GrowthInterval > 0 ? (level - 1) / config->GrowthInterval : 0;
    return config->InitialLevelExp + config->LevelGrowthValue * growth;
}

HeartbeatLevel HeartbeatLevelManager::GetHeartbeatLevelAndExp(int totalExp) {
    if (!AppConfig::IsReady()) return {1, 0, 0};
    int level = 1;
    long long sum = 0;
    while (true) {
        const int need = GetCurrentHeartbeatLevelExp(level);
        // A need of 0 or less would never end the walk: such a table stops at that level.
        if (need <= 0 || totalExp < sum + need) return {level, static_cast<int>(totalExp - sum), need};
        sum += need;
        ++level;
    }
}

}  // namespace game
