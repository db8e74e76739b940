// The popup after a won level's leftover gifts turned into coins: a bar fills with the coins, gems come
// when the coins overflowed the bar, and the confirm button pays both (doubled by the privilege
// DoubleLevelReward), shows the rewards popup and, a second later, completes the level.
#pragma once

#include "game/Economy/NormalRewardModel.h"
#include "game/Gifts/GameElementModel.h"
#include "game/Level/Director/LevelCompleteStatus.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Task.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GiftTurnRewardPanel : public engine::ComponentBase<GiftTurnRewardPanel, BaseLayer> {
  public:
    static constexpr const char* DoubleRewardPrivilege = "DoubleLevelReward";

    engine::Ref<engine::Text> fillText, coinNumberText, gemsNumberText;
    engine::Ref<engine::Image> fillImage, lightImage, gem1Image;
    engine::Ref<engine::Button> confirmButton;
    GiftsTurnToCoinModel data;
    LevelCompleteStatus completeStatus = LevelCompleteStatus::NotComplete;
    int coinNumber = 0, gemsNumber = 0;
    engine::Ref<engine::Transform> coinRewardRoot, gemsRewardRoot, collector;
    std::vector<std::shared_ptr<NormalRewardModel>> rewards;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::GiftTurnRewardPanel; }
    void SetData(const GiftsTurnToCoinModel& result, LevelCompleteStatus status);
    // Pays once per opening: the button stays off from the first press until the next opening.
    void OnConfirmButtonClick();
    // "{fill × limit rounded half to even}/{limit}".
    [[nodiscard]] static std::string FillLabel(float fill, int maxNumberReward);
    [[nodiscard]] static int RoundHalfToEven(double value);

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    void InitUI();
    engine::Task<void> UpdateUI(int opening);
    engine::Task<void> AnimLightAndGemsIcon(int opening);
    engine::Task<void> CompleteLater(LevelCompleteStatus status);
    [[nodiscard]] bool StillOpening(int opening) const;

    int opening_ = 0;
    bool claimed_ = false;
};

}  // namespace game
