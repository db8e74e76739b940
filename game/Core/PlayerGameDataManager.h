// Owns the player's two records in memory: loads them on first use, creates the profile on the first
// run and saves a record after every change.
#pragma once

#include "game/Core/PlayerData.h"
#include "game/Core/PlayerGameData.h"
#include "game/Core/SaveRecords.h"
#include "game/Core/Singleton.h"
#include "game/Roles/CharacterPhoto.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class PlayerGameDataManager : public Singleton<PlayerGameDataManager> {
  public:
    // The cached records, loaded when none is cached. A record that cannot be loaded while the reset
    // switch is off throws DataStorageLoadException.
    [[nodiscard]] std::shared_ptr<PlayerGameData> userGameData();
    void SetUserGameData(std::shared_ptr<PlayerGameData> data) { _userGameData.Set(std::move(data)); }
    [[nodiscard]] std::shared_ptr<PlayerData> userData();
    void SetUserData(std::shared_ptr<PlayerData> data) { _userData.Set(std::move(data)); }

    // The boot step: loads both records (creating, migrating or replacing them as needed); a failure
    // is logged and the boot goes on.
    void InitUserGameData();
    // The stored record, else a new one that is not saved.
    [[nodiscard]] std::shared_ptr<PlayerGameData> LoadUserGameData();
    // The stored profile, else a first-run profile, cached and saved at once.
    [[nodiscard]] std::shared_ptr<PlayerData> LoadUserData();
    // Each answers whether the store saved the record.
    bool SaveUserGameData();
    bool SaveUserData();

    // Answers whether the switch was saved now; a refused save keeps it in the record, which the save
    // retry writes once there is room.
    bool SetAudioOn(bool isOn);
    // The pack now played; answers whether it was saved now (a refused save is retried as for the switch).
    bool SetCurrentPlayImgpackData(std::shared_ptr<ImgPackageData> data);
    // Answers whether the name was saved now (a refused save is retried as for the switch).
    bool SetUserData(const std::string& name);
    // Keeps the photos that carry photo data, in order, and marks today (local) as the refresh date;
    // answers whether it was saved now (a refused save is retried as for the switch).
    bool SetCurrentDiscountPhotos(const std::vector<CharacterPhoto>& photos);

    // Free uses of the lucky star left today (UTC); 0 for a limit of 0 or less.
    [[nodiscard]] int GetLuckyStarFreeUsesRemaining(int dailyLimit);
    // Counts one free use and saves; false (nothing counted) when none is left or the count was not saved.
    [[nodiscard]] bool TryConsumeLuckyStarFreeUse(int dailyLimit);

    // Forgets the cached records, as a restart of the app does (tests).
    static void ResetCacheForTests();

  private:
    friend class Singleton<PlayerGameDataManager>;
    PlayerGameDataManager() = default;

    static inline CachedSaveRecord<std::shared_ptr<PlayerGameData>> _userGameData;
    static inline CachedSaveRecord<std::shared_ptr<PlayerData>> _userData;
};

}  // namespace game
