// The level's star progress: the star bar of the HUD with one milestone door per star, and the game
// logic that fills it from eliminations. What stands here today is the level start: the bar is set
// for the sub-level's stars, those reached in earlier attempts open, the fill at 0.
#pragma once

#include "game/ImagePacks/UserLevelDataModel.h"

#include "engine/core/Component.h"

namespace game {

class GameProcessHandleManager : public engine::ComponentBase<GameProcessHandleManager> {
  public:
    bool IsGmCompletionRequested = false;
    // The last star whose presentation was settled; starts at the level's reached resource.
    int nowstarIndex = -1;
    int countEliminate = 0;
    int WaitForStarFlyTime = 2600;

    // Once per level start, with the level's start data.
    void InitLevelData(const UserLevelDataModel& model);
    // The bar: `stars` doors, the first `openStars` open without animation, the fill in 0..1.
    void SetData(int stars, int openStars, float fill);

    [[nodiscard]] int StarCount() const { return stars_; }
    [[nodiscard]] int OpenStarCount() const { return openStars_; }
    [[nodiscard]] float Fill() const { return fill_; }

  private:
    int stars_ = 0;
    int openStars_ = 0;
    float fill_ = 0;
};

}  // namespace game
