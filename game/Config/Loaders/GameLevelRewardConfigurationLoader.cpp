/*
 * Works out the coins for a finished level from the loaded record. The main level is looked up
 * first, then its sub level, whose own range goes before the shared default. Both the chance and
 * the amount come from Draw, so a replaced random function controls the two. Missing data at a
 * step pays 0.
 */
#include "game/Config/Loaders/GameLevelRewardConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

#include <random>

namespace game {

template class ConfigurationSystem::Loaders::ConfigDataLoader<GameLevelRewardConfigData>;

// Both bounds are included, and low must not exceed high, as the standard distribution requires.
// The generator is seeded once per thread, so threads share no generator state.
int GameLevelRewardConfigurationLoader::Draw(int low, int high) const {
    if (random_) return random_(low, high);
    static thread_local std::mt19937 engine(std::random_device{}());
    return std::uniform_int_distribution<int>(low, high)(engine);
}

int GameLevelRewardConfigurationLoader::Pay(const std::optional<RewardData>& reward) const {
    if (!reward || !reward->coin || reward->coin->size() < 2) return 0;
    int low = (*reward->coin)[0];
    // {20, 10} and {10, 10} both pay 10. Leaving here also keeps a reversed range away from Draw.
    int high = (*reward->coin)[1];
    // A range written the wrong way round pays its lower bound, never a negative or reversed draw.
    if (high <= low) return std::max(0, std::min(low, high));
    // Draw includes its upper bound but the configured range does not, hence the minus one: {10,
    // 20} draws from 10 to 19.
    return std::max(0, Draw(low, high - 1));
}

int GameLevelRewardConfigurationLoader::GetGameLevelReward(int mainLevelId, int subLevelId,
                                                           GameZT gameStatus) const {
    if (!_configurationData || !_configurationData->gameLevelReward) return 0;
    const GameLevelRewardDatas& datas = *_configurationData->gameLevelReward;
    if (!datas.levelReward) return 0;
    const GameLevelRewardData* entry = nullptr;
    for (const auto& candidate : *datas.levelReward) {
        if (candidate.mainLevelId == mainLevelId) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) return 0;
    const SubLevelRewardData* sub = nullptr;
    if (entry->subLevelReward) {
        for (const auto& candidate : *entry->subLevelReward) {
            if (candidate.levelId == subLevelId) {
                sub = &candidate;
                break;
            }
        }
    }
    if (!entry->isActive) return 0;
    // A listed sub level settles the result: if its range is missing it pays 0 and does not use
    // the default.
    if (sub != nullptr) {
        if (gameStatus == GameZT::WIN) return Pay(sub->success);
        if (gameStatus == GameZT::FAIL) return Pay(sub->fail);
        return 0;
    }
    if (!datas.defaultReward) return 0;
    const DefaultRewardData& fallback = *datas.defaultReward;
    if (entry->strategy == 1) {
        if (gameStatus == GameZT::WIN) return Pay(fallback.success);
        if (gameStatus == GameZT::FAIL) return Pay(fallback.fail);
        return 0;
    }
    if (entry->strategy == 2) {
        if (gameStatus != GameZT::WIN && gameStatus != GameZT::FAIL) return 0;
        // This draw decides only whether to pay; Pay draws the amount separately. A successChance
        // of 0.25 gives 25, so a draw of 24 pays and 25 does not.
        int r = Draw(0, 100);
        if (gameStatus == GameZT::WIN)
            return fallback.successChance * 100.0f > static_cast<float>(r) ? Pay(fallback.success) : 0;
        return fallback.failChance * 100.0f > static_cast<float>(r) ? Pay(fallback.fail) : 0;
    }
    return 0;
}

}  // namespace game
