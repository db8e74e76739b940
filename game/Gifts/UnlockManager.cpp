#include "game/Gifts/UnlockManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/log/Debug.h"

namespace game {

const std::vector<UnlockModel>& UnlockManager::LoadUnlockDatas() {
    if (!_unlockDatas) {
        const auto& data = AppConfig::Data().GameCommonConfig.Data();
        // Before the file is loaded the answer is empty and nothing is kept, so a later read sees it.
        if (!data || !data->unlockConfig) {
            static const std::vector<UnlockModel> kNone;
            engine::Debug::LogWarning("[UnlockManager] Unlock rules are not loaded yet");
            return kNone;
        }
        _unlockDatas = *data->unlockConfig;
    }
    return *_unlockDatas;
}

const UnlockModel* UnlockManager::GetUnlockConfig(int id) {
    for (const UnlockModel& rule : LoadUnlockDatas()) {
        if (rule.Id == id) return &rule;
    }
    return nullptr;
}

std::optional<std::vector<UnlockModel>> UnlockManager::GetUnlockDetail(const std::string& unlockType) {
    std::optional<UnlockType> type = engine::json::EnumFromName<UnlockType>(unlockType);
    if (!type) return std::nullopt;
    std::vector<UnlockModel> rules;
    for (const UnlockModel& rule : LoadUnlockDatas()) {
        if (rule.Type == *type) rules.push_back(rule);
    }
    return rules;
}

const UnlockModel* UnlockManager::GetUnlockDetailByUserLevel(UnlockType unlockType, int value) {
    for (const UnlockModel& rule : LoadUnlockDatas()) {
        if (rule.Type == unlockType && rule.Value == value) return &rule;
    }
    return nullptr;
}

}  // namespace game
