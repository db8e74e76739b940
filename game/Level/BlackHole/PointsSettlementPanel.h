// The end of a black-hole challenge: the points scored and the coins they are worth count up side by
// side (a touch jumps them to the end), and the claim pays the coins and goes home. A HUD child that
// starts inactive: its set-up runs the first time it is shown. The level's clock stands while it shows.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class GameBlackHoleCreate;

class PointsSettlementPanel : public engine::ComponentBase<PointsSettlementPanel> {
  public:
    // Game seconds between two steps of a count-up (one frame in practice).
    static constexpr double kStepSeconds = 0.0005;

    engine::Ref<engine::Text> score, cointext;
    int coinReward = 0;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<GameBlackHoleCreate> gameCreate;

    // The coins of a score at a multiplier: truncated towards zero, within [0, int max].
    [[nodiscard]] static int CoinsFor(int score, float multiplier);
    // Pays and goes home; a payment the store refused keeps the panel for another try.
    void OnClaimButtonClick();
    // Counts `text` up from 1 to `target`, one step a frame; a touch writes the target at once.
    engine::Task<void> ShowNum(int target, engine::Ref<engine::Text> text);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void InitData();
    bool initialised_ = false;
    bool leaving_ = false;
};

}  // namespace game
