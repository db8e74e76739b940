// The player's heartbeat experience per role ("LocalUserHeartbeatLevelDatas"): read once through the
// save records' one path, kept, saved whole after every change. An entry with an empty role id is the
// pool of heartbeat energy that can later become a chosen role's experience.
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

    // The live list.
    std::vector<LocalHeartbeatLevelModel>& HeartbeatLevelDatas();
    std::vector<LocalHeartbeatLevelModel> LoadHeartbeatLevelDatas();
    bool SaveHeartbeatLevelDatas();

    [[nodiscard]] int GetCurrentExp(const std::string& roleId);
    // Adds to the role's entry (a new one when it has none) and saves; totals stop at the largest int.
    // False, with the list in memory as before, when the save failed.
    bool GrowExp(int value, const std::string& roleId);
    // Adds to the pool; nothing (and true) for 0 or less.
    bool GrowHeartbeatEnergy(int value);
    [[nodiscard]] int GetCurrentHeartbeatEnergy();
    // Moves energy from the pool to the role; false, changing nothing, when the pool holds less or the
    // move could not be saved.
    bool ConvertHeartbeatEnergyToExp(const std::string& roleId, int energy);

    void ResetForTests();

  private:
    friend class Singleton<LocalHeartbeatLevelManager>;
    LocalHeartbeatLevelManager() = default;

    LocalHeartbeatLevelModel* Entry(const std::string& roleId);
    LocalHeartbeatLevelModel* Pool();
    bool SavedOrPutBack(const std::vector<LocalHeartbeatLevelModel>& before);
};

}  // namespace game
