#include "game/Economy/UserOpenBoxManager.h"

#include "game/Core/DataStorage.h"
#include "game/Core/EventManager.h"
#include "game/Core/Utils.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/log/Debug.h"

#include <exception>
#include <optional>

namespace game {

namespace {

std::optional<std::vector<UserOpenBoxModel>> g_datas;

std::vector<UserOpenBoxModel> ReadStored() {
    std::optional<std::string> text;
    try {
        text = detail::StoreRead(StorageType::SaveStore, UserOpenBoxManager::kSaveKey);
        if (!text) {
            detail::StoreWrite(StorageType::SaveStore, UserOpenBoxManager::kSaveKey, "[]");
            return {};
        }
        if (auto list = Utils::ParseAs1<std::vector<UserOpenBoxModel>>(*text)) return std::move(*list);
        return {};
    } catch (...) {
        engine::Debug::LogError("加载用户开箱数据失败：" +
                                engine::DescribeException(std::current_exception()));
        if (text) detail::StoreKeepAside(StorageType::SaveStore, UserOpenBoxManager::kSaveKey, *text);
        return {};
    }
}

}  // namespace

std::vector<UserOpenBoxModel>& UserOpenBoxManager::UserOpenBoxDatas() {
    if (!g_datas) g_datas = LoadUserOpenBoxDatas();
    return *g_datas;
}

std::vector<UserOpenBoxModel> UserOpenBoxManager::LoadUserOpenBoxDatas() {
    return ReadStored();
}

void UserOpenBoxManager::SaveUserOpenBoxDatas() {
    if (!g_datas) return;
    try {
        std::string text = Utils::ToJson(*g_datas);
        if (text.empty()) throw std::runtime_error("the log could not be written as JSON");
        detail::StoreWrite(StorageType::SaveStore, kSaveKey, text);
        engine::Debug::Log("用户开箱数据保存成功");
    } catch (...) {
        engine::Debug::LogError("保存用户开箱数据失败：" +
                                engine::DescribeException(std::current_exception()));
    }
}

void UserOpenBoxManager::AddUserOpenBoxDatas(GetBoxWay way, std::string key, int boxId, float probability,
                                             std::vector<IsHasRewardModel> rewards) {
    UserOpenBoxModel record;
    record.Key = std::move(key);
    record.Way = way;
    record.BoxId = boxId;
    record.OpenTime = engine::DateTime::UtcNow();
    record.Rewards = std::move(rewards);
    record.Probability = probability;
    UserOpenBoxDatas().push_back(std::move(record));
    SaveUserOpenBoxDatas();
    EventManager::UserActionsEvent(UserActionsType::BlindBox, 1, std::to_string(boxId), "", false);
}

std::vector<UserOpenBoxModel> UserOpenBoxManager::GetUserOpenBoxDatas(int boxId, engine::DateTime startTime,
                                                                      engine::DateTime endTime) {
    const bool openEnd = endTime == engine::DateTime();
    std::vector<UserOpenBoxModel> out;
    for (const UserOpenBoxModel& r : UserOpenBoxDatas()) {
        if (boxId != -1 && r.BoxId != boxId) continue;
        if (r.OpenTime < startTime || (!openEnd && r.OpenTime >= endTime)) continue;
        out.push_back(r);
    }
    return out;
}

void UserOpenBoxManager::ResetForTests() {
    g_datas.reset();
}

}  // namespace game
