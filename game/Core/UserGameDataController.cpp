#include "game/Core/UserGameDataController.h"

#include "game/Audio/BgmManager.h"

namespace game {

bool UserGameDataController::SetAudioOn(bool isOn) {
    if (!_userManager().SetAudioOn(isOn)) return false;
    if (isOn)
        BgmManager::Instance()->StartBgm();
    else
        BgmManager::Instance()->StopBgm();
    return true;
}

}  // namespace game
