/*
 * Resets the star progress at level start, keeping open stars within the star count and the fill
 * within 0..1.
 */
#include "game/Level/GameProcessHandleManager.h"

#include <algorithm>

namespace game {

void GameProcessHandleManager::InitLevelData(const UserLevelDataModel& model) {
    IsGmCompletionRequested = false;
    nowstarIndex = model.CurrentResIndex;
    // An index becomes a count: 1 opens two stars, -1 none.
    SetData(model.TotalResCount, model.CurrentResIndex + 1, 0);
}

void GameProcessHandleManager::SetData(int stars, int openStars, float fill) {
    stars_ = std::max(0, stars);
    openStars_ = std::clamp(openStars, 0, stars_);
    fill_ = std::clamp(fill, 0.0f, 1.0f);
}

}  // namespace game
