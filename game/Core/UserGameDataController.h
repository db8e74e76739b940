// The static facade through which the game reaches the player's records and their changes.
#pragma once

#include "game/Core/PlayerGameDataManager.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class UserGameDataController {
  public:
    UserGameDataController() = delete;

    static void InitUserGameData() { _userManager().InitUserGameData(); }
    [[nodiscard]] static std::shared_ptr<PlayerGameData> GetUserGameData() {
        return _userManager().userGameData();
    }
    [[nodiscard]] static std::shared_ptr<PlayerData> GetUserData() { return _userManager().userData(); }
    // Stores the music switch, saves, then starts or stops the music; answers whether the save went
    // through (a refused one is retried with the record).
    static bool SetAudioOn(bool isOn);
    // Answers whether the pack now played was saved (a refused save is retried with the record).
    static bool SetCurrentPlayImgpackData(std::shared_ptr<ImgPackageData> data) {
        return _userManager().SetCurrentPlayImgpackData(std::move(data));
    }
    // Answers whether the name was saved.
    static bool SetUserData(const std::string& name) { return _userManager().SetUserData(name); }
    static bool SetCurrentDiscountPhotos(const std::vector<CharacterPhoto>& photos) {
        return _userManager().SetCurrentDiscountPhotos(photos);
    }

  private:
    static PlayerGameDataManager& _userManager() { return PlayerGameDataManager::Instance(); }
};

}  // namespace game
