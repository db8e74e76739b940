// The combo counter of the level HUD: eliminations in quick succession raise the count, which sets a
// combo level from 0 to 3 (at 3, 6 and 9) and the experience multiplier the scoring applies. What
// stands here today is the count and what it decides; the badge and its countdown come with the HUD.
#pragma once

#include "game/Core/MonoSingleton.h"

#include "engine/events/Event.h"

namespace game {

class ComboManager : public MonoSingleton<ComboManager> {
  public:
    static constexpr int COMBO_LEVEL_MAX = 3;
    static constexpr int COMBO_LEVELUP_NEEDS = 3;
    static constexpr int COMBO_NUM_FEVER = 9;

    ComboManager() = default;
    ComboManager(const ComboManager& other) : MonoSingleton(other), _comboNum(other._comboNum) {}

    // Raised with the combo level of the new count on every change of the count.
    engine::Event<int> OnComboLevelChanged;

    [[nodiscard]] int ComboNum() const { return _comboNum; }
    // A different value is stored and announced; the same value does nothing.
    void SetComboNum(int value);
    [[nodiscard]] int ComboLevel() const { return LevelOf(_comboNum); }
    // 1 at level 0; the common configuration's DifficultyRatingT0 to T2 at levels 1 to 3 (read each time).
    [[nodiscard]] float ComboExpMultiplier() const;

    [[nodiscard]] static int LevelOf(int comboNum);

  private:
    int _comboNum = 0;
};

}  // namespace game
