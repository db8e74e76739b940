/*
 * Answers questions about the heartbeat table, which Config() copies from the common configuration
 * once it is there. A total is turned into a level by walking up from level 1 and adding each
 * level's need until the total no longer covers the next one. That walk relies on needs above 0,
 * so the table is checked when it is taken and the walk has its own stop as well.
 */
#include "game/ImagePacks/HeartbeatLevelManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace game {

namespace {

// Whether every level needs at least 1: the need starts at InitialLevelExp and moves by
// LevelGrowthValue per step, the steps counting up with a positive interval and down with a negative one.
bool EveryLevelNeedsSomething(const HeartbeatLevelModel& table) {
    if (table.InitialLevelExp < 1) return false;
    // Steps grow without bound in the interval's direction, so a growth value of the opposite sign
    // would sooner or later pull the need below 1.
    if (table.GrowthInterval > 0) return table.LevelGrowthValue >= 0;
    if (table.GrowthInterval < 0) return table.LevelGrowthValue <= 0;
    return true;
}

}  // namespace

const HeartbeatLevelModel* HeartbeatLevelManager::Config() {
    if (!config_) {
        auto section = AppConfig::Data().GameCommonConfig.GetHeartbeatLevelConfig();
        if (!section) return nullptr;  // not kept: the loaded file is read on the next question
        config_ = *section;
        if (!EveryLevelNeedsSomething(*config_)) {
            engine::Debug::LogError(fmt::format(
                "[HeartbeatLevelManager] The heartbeat table (InitialLevelExp {0}, GrowthInterval {1}, "
                "LevelGrowthValue {2}) gives some levels a need below 1; no role rises past the first of them",
                config_->InitialLevelExp, config_->GrowthInterval, config_->LevelGrowthValue));
        }
    }
    return &*config_;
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
    // The division truncates, so with interval 5 levels 1 to 5 take 0 steps and level 6 takes 1.
    // Starting at 100 and growing by 20, level 11 needs 100 + 20 x 2 = 140. Interval 0 means the
    // same need for every level and must not reach the division.
    const long long steps = config->GrowthInterval == 0 ? 0 : (level - 1) / config->GrowthInterval;
    const long long need = config->InitialLevelExp + static_cast<long long>(config->LevelGrowthValue) * steps;
    return static_cast<int>(
        std::clamp<long long>(need, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int HeartbeatLevelManager::GetHeartbeatUpgradeValue(int ExpType) {
    auto detail = GetHeartbeatLevelDetail(static_cast<RoleHeartbeatLevelUpgradeType>(ExpType));
    return detail ? detail->ExperienceValue : 0;
}

int HeartbeatLevelManager::GetRequiredSourceCompletionCount(int ExpType) {
    auto detail = GetHeartbeatLevelDetail(static_cast<RoleHeartbeatLevelUpgradeType>(ExpType));
    return detail ? detail->RequiredSourceCompletionCount : 0;
}

HeartbeatLevel HeartbeatLevelManager::GetHeartbeatLevelAndExp(int totalExp) {
    if (!AppConfig::IsReady()) return {1, 0, 0, IntimacyLevel::Stranger};
    int level = 1;
    // Wider than int, because the needs added up can pass the int range before the walk ends.
    long long sum = 0;
    while (true) {
        const int need = GetCurrentHeartbeatLevelExp(level);
        // A need of 0 or less would never end the walk: the level stops there (named at load).
        if (need <= 0 || totalExp < sum + need || level == std::numeric_limits<int>::max())
            return {level, static_cast<int>(totalExp - sum), need, GetRoleIntimacyLevel(level)};
        sum += need;
        ++level;
    }
}

IntimacyLevel HeartbeatLevelManager::GetRoleIntimacyLevel(int level) {
    if (level >= 2 && level <= 10) return static_cast<IntimacyLevel>(level - 1);
    return IntimacyLevel::Stranger;
}

}  // namespace game
