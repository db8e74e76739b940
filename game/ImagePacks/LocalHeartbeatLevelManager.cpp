#include "game/ImagePacks/LocalHeartbeatLevelManager.h"

#include "game/Core/SaveRecords.h"

#include "engine/log/Debug.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {

CachedSaveRecord<std::vector<LocalHeartbeatLevelModel>>& Kept() {
    static CachedSaveRecord<std::vector<LocalHeartbeatLevelModel>> kept;
    return kept;
}

// Sums in 64 bits, kept within an int.
int Added(int total, long long value) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(total) + value,
                                                  std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

std::vector<LocalHeartbeatLevelModel>& LocalHeartbeatLevelManager::HeartbeatLevelDatas() {
    return Kept().Get([this] { return LoadHeartbeatLevelDatas(); });
}

std::vector<LocalHeartbeatLevelModel> LocalHeartbeatLevelManager::LoadHeartbeatLevelDatas() {
    // A missing key is first saved empty; an unusable list has been kept aside (or its key protected)
    // by the store's path, and every role starts again from nothing.
    std::string problem;
    auto list = SaveRecords::LoadOrCreate<std::vector<LocalHeartbeatLevelModel>>(
        kSaveKey, [] { return std::vector<LocalHeartbeatLevelModel>{}; }, &problem);
    if (!problem.empty())
        engine::Debug::LogError("[LocalHeartbeatLevelManager] The heartbeat list could not be read: " +
                                problem);
    return list;
}

bool LocalHeartbeatLevelManager::SaveHeartbeatLevelDatas() {
    return SaveRecords::Save(kSaveKey, HeartbeatLevelDatas());
}

LocalHeartbeatLevelModel* LocalHeartbeatLevelManager::Entry(const std::string& roleId) {
    for (auto& entry : HeartbeatLevelDatas())
        if (entry.roleId == roleId) return &entry;
    return nullptr;
}

LocalHeartbeatLevelModel* LocalHeartbeatLevelManager::Pool() {
    return Entry("");
}

int LocalHeartbeatLevelManager::GetCurrentExp(const std::string& roleId) {
    const LocalHeartbeatLevelModel* entry = Entry(roleId);
    return entry ? entry->totalExp : 0;
}

bool LocalHeartbeatLevelManager::GrowExp(int value, const std::string& roleId) {
    const std::vector<LocalHeartbeatLevelModel> before = HeartbeatLevelDatas();
    if (LocalHeartbeatLevelModel* entry = Entry(roleId))
        entry->totalExp = Added(entry->totalExp, value);
    else
        HeartbeatLevelDatas().push_back({roleId, value});
    return SavedOrPutBack(before);
}

bool LocalHeartbeatLevelManager::GrowHeartbeatEnergy(int value) {
    if (value <= 0) return true;
    return GrowExp(value, "");
}

bool LocalHeartbeatLevelManager::SavedOrPutBack(const std::vector<LocalHeartbeatLevelModel>& before) {
    if (SaveHeartbeatLevelDatas()) return true;
    // Experience not saved is not the player's: memory shows what the store holds.
    HeartbeatLevelDatas() = before;
    return false;
}

int LocalHeartbeatLevelManager::GetCurrentHeartbeatEnergy() {
    const LocalHeartbeatLevelModel* pool = Pool();
    return pool ? pool->totalExp : 0;
}

bool LocalHeartbeatLevelManager::ConvertHeartbeatEnergyToExp(const std::string& roleId, int energy) {
    // A negative amount would move experience back into the pool.
    if (energy <= 0) return false;
    LocalHeartbeatLevelModel* pool = Pool();
    if (!pool || pool->totalExp < energy) return false;
    const std::vector<LocalHeartbeatLevelModel> before = HeartbeatLevelDatas();
    if (!Entry(roleId)) HeartbeatLevelDatas().push_back({roleId, 0});
    pool = Pool();  // the push may have moved it
    pool->totalExp -= energy;
    LocalHeartbeatLevelModel* role = Entry(roleId);
    role->totalExp = Added(role->totalExp, energy);
    return SavedOrPutBack(before);
}

void LocalHeartbeatLevelManager::ResetForTests() {
    Kept().Reset();
}

}  // namespace game
