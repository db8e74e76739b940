/*
 * Turns the combo count into a level, and the level into an experience multiplier.
 */
#include "game/Level/ComboManager.h"

#include "game/Gifts/GameCommonController.h"

#include <algorithm>

namespace game {

void ComboManager::SetComboNum(int value) {
    if (value == _comboNum) return;
    _comboNum = value;
    // Raised even when the level stays the same: going from 3 to 4 announces level 1 again.
    OnComboLevelChanged.Raise(ComboLevel());
}

int ComboManager::LevelOf(int comboNum) {
    if (comboNum < COMBO_LEVELUP_NEEDS) return 0;
    // Whole division, then the cap: 7 gives 2, while 12 gives 4 and returns 3.
    return std::min(comboNum / COMBO_LEVELUP_NEEDS, COMBO_LEVEL_MAX);
}

float ComboManager::ComboExpMultiplier() const {
    const int level = ComboLevel();
    if (level == 0) return 1.0f;
    const GameInitModel init = GameCommonController::GetGameInitValues();
    if (level == 1) return init.DifficultyRatingT0;
    if (level == 2) return init.DifficultyRatingT1;
    return init.DifficultyRatingT2;
}

}  // namespace game
