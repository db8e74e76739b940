/*
 * Changes and saves the music switch in the record first, then starts or stops the music whatever
 * the save answered.
 */
#include "game/Core/UserGameDataController.h"

#include "game/Audio/BgmManager.h"

namespace game {

bool UserGameDataController::SetAudioOn(bool isOn) {
    const bool saved = _userManager().SetAudioOn(isOn);
    if (isOn)
        BgmManager::Instance()->StartBgm();
    else
        BgmManager::Instance()->StopBgm();
    return saved;
}

}  // namespace game
