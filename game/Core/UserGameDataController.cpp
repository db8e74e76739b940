#include "game/Core/UserGameDataController.h"

#include "game/Audio/BgmManager.h"

namespace game {

void UserGameDataController::SetAudioOn(bool isOn) {
    _userManager().SetAudioOn(isOn);
    if (isOn)
        BgmManager::Instance()->StartBgm();
    else
        BgmManager::Instance()->StopBgm();
}

}  // namespace game
