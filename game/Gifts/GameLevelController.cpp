/*
 * Forwards each question to the GameLevelManager singleton and keeps no state of its own. The
 * returned pointers and the reference lead into data the manager holds, so callers must not delete
 * them.
 */
#include "game/Gifts/GameLevelController.h"

#include "game/Gifts/GameLevelManager.h"

namespace game {

const GameLevel* GameLevelController::GetMainLevels(int level) {
    return GameLevelManager::Instance().GetMainLevels(level);
}

const GameLevel* GameLevelController::GetSubLevels(int level) {
    return GameLevelManager::Instance().GetSubLevels(level);
}

const SubLevel* GameLevelController::GetSubLevel(int mainLevel, int subLevel) {
    return GameLevelManager::Instance().GetSubLevel(mainLevel, subLevel);
}

const UnLimited& GameLevelController::GetUnLimited() {
    return GameLevelManager::Instance().GetUnLimited();
}

}  // namespace game
