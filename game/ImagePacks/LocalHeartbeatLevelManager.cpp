#include "game/ImagePacks/LocalHeartbeatLevelManager.h"

#include "game/Core/DataStorage.h"
#include "game/Core/Utils.h"

#include "engine/log/Debug.h"

#include <exception>
#include <optional>

namespace game {

namespace {

std::optional<std::vector<LocalHeartbeatLevelModel>> g_datas;

std::vector<LocalHeartbeatLevelModel> ReadStored() {
    std::optional<std::string> text;
    try {
        text = detail::StoreRead(StorageType::SaveStore, LocalHeartbeatLevelManager::kSaveKey);
        if (!text) {
            detail::StoreWrite(StorageType::SaveStore, LocalHeartbeatLevelManager::kSaveKey, "[]");
            return {};
        }
        if (auto list = Utils::ParseAs1<std::vector<LocalHeartbeatLevelModel>>(*text))
            return std::move(*list);
        return {};
    } catch (...) {
        engine::Debug::LogError("[LocalHeartbeatLevelManager] heartbeat records unreadable: " +
                                engine::DescribeException(std::current_exception()));
        if (text) detail::StoreKeepAside(StorageType::SaveStore, LocalHeartbeatLevelManager::kSaveKey, *text);
        return {};
    }
}

}  // namespace

std::vector<LocalHeartbeatLevelModel>& LocalHeartbeatLevelManager::HeartbeatLevelDatas() {
    if (!g_datas) g_datas = ReadStored();
    return *g_datas;
}

int LocalHeartbeatLevelManager::GetCurrentExp(const std::string& roleId) {
    for (const auto& entry : HeartbeatLevelDatas())
        if (entry.roleId == roleId) return entry.totalExp;
    return 0;
}

void LocalHeartbeatLevelManager::GrowExp(int value, const std::string& roleId) {
    auto& list = HeartbeatLevelDatas();
    bool found = false;
    for (auto& entry : list) {
        if (entry.roleId == roleId) {
            entry.totalExp += value;
            found = true;
            break;
        }
    }
    if (!found) list.push_back({roleId, value});
    SaveHeartbeatLevelDatas();
}

void LocalHeartbeatLevelManager::SaveHeartbeatLevelDatas() {
    if (!g_datas) return;
    try {
        std::string text = Utils::ToJson(*g_datas);
        if (text.empty()) throw std::runtime_error("the list could not be written as JSON");
        detail::StoreWrite(StorageType::SaveStore, kSaveKey, text);
    } catch (...) {
        engine::Debug::LogError("[LocalHeartbeatLevelManager] heartbeat records not saved: " +
                                engine::DescribeException(std::current_exception()));
    }
}

void LocalHeartbeatLevelManager::ResetForTests() {
    g_datas.reset();
}

}  // namespace game
