// The player's heartbeat experience per role ("LocalUserHeartbeatLevelDatas"): read once, kept, saved
// whole after every change. An entry with an empty role id is the heartbeat-energy pool.
#pragma once

#include "game/Core/Singleton.h"

#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

struct LocalHeartbeatLevelModel {
    std::string roleId;
    int totalExp = 0;
};
ENGINE_JSON_RECORD(LocalHeartbeatLevelModel, roleId, totalExp)

class LocalHeartbeatLevelManager : public Singleton<LocalHeartbeatLevelManager> {
  public:
    static constexpr const char* kSaveKey = "LocalUserHeartbeatLevelDatas";

    std::vector<LocalHeartbeatLevelModel>& HeartbeatLevelDatas();
    [[nodiscard]] int GetCurrentExp(const std::string& roleId);
    // Adds to the role's entry (a new one when it has none) and saves.
    void GrowExp(int value, const std::string& roleId);
    void SaveHeartbeatLevelDatas();

    void ResetForTests();

  private:
    friend class Singleton<LocalHeartbeatLevelManager>;
    LocalHeartbeatLevelManager() = default;
};

}  // namespace game
