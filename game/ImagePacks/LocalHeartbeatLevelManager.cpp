#include "game/ImagePacks/LocalHeartbeatLevelManager.h"

#include "game/Core/SaveRecords.h"

namespace game {

namespace {

CachedSaveRecord<std::vector<LocalHeartbeatLevelModel>>& Kept() {
    static CachedSaveRecord<std::vector<LocalHeartbeatLevelModel>> kept;
    return kept;
}

// A missing key is first saved empty; an unusable list is kept aside.
std::vector<LocalHeartbeatLevelModel> ReadStored() {
    return SaveRecords::LoadOrCreate<std::vector<LocalHeartbeatLevelModel>>(
        LocalHeartbeatLevelManager::kSaveKey, [] { return std::vector<LocalHeartbeatLevelModel>{}; });
}

}  // namespace

std::vector<LocalHeartbeatLevelModel>& LocalHeartbeatLevelManager::HeartbeatLevelDatas() {
    return Kept().Get(ReadStored);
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
    (void)SaveRecords::Save(kSaveKey, HeartbeatLevelDatas());
}

void LocalHeartbeatLevelManager::ResetForTests() {
    Kept().Reset();
}

}  // namespace game
