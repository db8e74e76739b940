/*
 * Finds unlock rules by id, type or target value with linear scans of one list taken from the
 * common configuration. The look-ups go through LoadUnlockDatas first, which fetches the list
 * until it gets one.
 */
#include "game/Gifts/UnlockManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

namespace game {

std::shared_ptr<const std::vector<UnlockModel>> UnlockManager::LoadUnlockDatas() {
    if (!_unlockDatas) _unlockDatas = AppConfig::Data().GameCommonConfig.GetUnlockConfig();
    return _unlockDatas;
}

const UnlockModel* UnlockManager::GetUnlockConfig(int id) {
    if (!LoadUnlockDatas()) return nullptr;
    for (const UnlockModel& rule : *_unlockDatas) {
        if (rule.Id == id) return &rule;
    }
    return nullptr;
}

// An unknown type name gives no value, while a known type without rules, or a list not loaded yet,
// gives an empty vector.
std::optional<std::vector<UnlockModel>> UnlockManager::GetUnlockDetail(const std::string& unlockType) {
    std::optional<UnlockType> type = engine::json::EnumFromName<UnlockType>(unlockType);
    if (!type) return std::nullopt;
    std::vector<UnlockModel> rules;
    if (LoadUnlockDatas()) {
        for (const UnlockModel& rule : *_unlockDatas) {
            if (rule.Type == *type) rules.push_back(rule);
        }
    }
    return rules;
}

// The value must be equal, not merely reached: 7 does not find a rule for 5.
const UnlockModel* UnlockManager::GetUnlockDetailByUserLevel(UnlockType unlockType, int value) {
    if (!LoadUnlockDatas()) return nullptr;
    for (const UnlockModel& rule : *_unlockDatas) {
        if (rule.Type == unlockType && rule.Value == value) return &rule;
    }
    return nullptr;
}

}  // namespace game
