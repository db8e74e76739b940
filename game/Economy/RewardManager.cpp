#include "game/Economy/RewardManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

namespace {

// The section of the loaded file, kept once the file is there. Before the file is loaded the answer is
// an empty list that is not kept, so that an early question does not hide the boxes for the whole run.
template <class T, class Get>
const RewardManager::List<T>& Latch(RewardManager::List<T>& kept, Get get) {
    if (kept) return kept;
    const auto& loader = AppConfig::Data().GameCommonConfig;
    if (!loader.Data()) {
        static const RewardManager::List<T> kNone = std::make_shared<const std::vector<T>>();
        return kNone;
    }
    kept = (loader.*get)();
    if (!kept) kept = std::make_shared<const std::vector<T>>();
    return kept;
}

}  // namespace

const RewardManager::List<BoxModel>& RewardManager::BoxDatas() {
    return Latch<BoxModel>(boxes_, &GameCommonConfiguratioLoader::GetBoxConfig);
}

const RewardManager::List<RewardPoolModel>& RewardManager::RewardPoolDatas() {
    return Latch<RewardPoolModel>(pools_, &GameCommonConfiguratioLoader::GetRewardPoolConfig);
}

const BoxModel* RewardManager::GetBoxById(int boxId) {
    const std::vector<BoxModel>& boxes = *BoxDatas();
    engine::Debug::Log(fmt::format("[RewardManager] 获取宝箱ID：{0}", boxId));
    engine::Debug::Log(fmt::format("[RewardManager] 宝箱数量：{0}", boxes.size()));
    for (const BoxModel& box : boxes)
        engine::Debug::Log(
            fmt::format("[RewardManager] 宝箱ID：{0}，IsOpen：{1}", box.Id, box.IsOpen ? "True" : "False"));
    for (const BoxModel& box : boxes)
        if (box.IsOpen && box.Id == boxId) return &box;
    engine::Debug::Log("[RewardManager] 未找到匹配的宝箱");
    return nullptr;
}

const RewardPoolModel* RewardManager::GetRewardPoolById(const std::string& rewardPoolId) {
    engine::Debug::Log("[RewardManager] 获取奖励池ID：" + rewardPoolId);
    for (const RewardPoolModel& pool : *RewardPoolDatas())
        if (pool.Id == rewardPoolId) return &pool;
    engine::Debug::Log("[RewardManager] 未找到匹配的奖励池");
    return nullptr;
}

void RewardManager::ResetForTests() {
    boxes_.reset();
    pools_.reset();
}

}  // namespace game
