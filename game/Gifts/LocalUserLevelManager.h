// The player's saved total experience ("LocalUserLevelDatas"): read on first use, saved after each grant.
#pragma once

#include "game/Core/SaveRecords.h"
#include "game/Core/Singleton.h"
#include "game/Gifts/UserLevelModels.h"

namespace game {

class LocalUserLevelManager : public Singleton<LocalUserLevelManager> {
  public:
    static constexpr const char* kSaveKey = "LocalUserLevelDatas";

    // The stored record; a new player's (0 experience, levels from 0) is saved first when none exists.
    // An unusable save is kept aside first (SaveRecords).
    [[nodiscard]] LocalUserLevelModel LoadUserLevelDatas();
    // False (logged) when the record was not written; the change stays in memory.
    bool SaveUserLevelDatas();
    // False, with the total in memory as before, when the grant could not be saved.
    bool GrowExp(int upgradeValue);
    [[nodiscard]] int GetCurrentExp();

    void ResetForTests() { _levelDatas.Reset(); }

  private:
    friend class Singleton<LocalUserLevelManager>;
    LocalUserLevelManager() = default;

    LocalUserLevelModel& Kept();

    CachedSaveRecord<LocalUserLevelModel> _levelDatas;
};

}  // namespace game
