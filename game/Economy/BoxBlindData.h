// One card of the mystery gift box's list (layer 58): the box's showable prizes in cells, the day's
// count of openings for the advert box, an idle bounce of the open button, and a tap that plays the
// button's effect and opens the box's details. The component sits on the object that holds the cells.
#pragma once

#include "game/Economy/LotteryType.h"
#include "game/Economy/RewardUnit.h"
#include "game/LiveFeatures/RedDot.h"

#include "engine/object/Ref.h"
#include "engine/tween/Sequence.h"

#include <functional>

namespace engine {
class Button;
class Text;
class UIEffect;
}  // namespace engine

namespace game {

class BoxBlindData : public engine::ComponentBase<BoxBlindData, RedDot> {
  public:
    int BoxId = 0;
    game::LotteryType LotteryType = game::LotteryType::None;
    engine::Ref<RewardUnit> rewardUnitTemplate;
    engine::Ref<engine::Button> OpenButton;
    engine::Ref<engine::Text> AdsTimesText;
    engine::Ref<engine::UIEffect> OpenButtonEffect;
    engine::Ref<engine::GameObject> redDotPoint;

    static constexpr int kDailyAdOpenings = 6;

    [[nodiscard]] std::string Key() const override;
    [[nodiscard]] engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }

    void InitData();
    void SetAdsTimes();
    [[nodiscard]] bool IsAdBox() const { return LotteryType == game::LotteryType::ADS; }
    void OnOpenButtonClick();
    void PlayButtonClickEffect(std::function<void()> onComplete);
    void AnimBoxPunchScale(bool play, float strength, float interval, float delay);

    [[nodiscard]] int adsTimes() const { return AdsTimes; }
    [[nodiscard]] bool idlePlaying() const { return boxScaleSeq.IsActive(); }
    [[nodiscard]] float idleStrength() const { return idleStrength_; }
    [[nodiscard]] float idleInterval() const { return idleInterval_; }
    [[nodiscard]] float idleDelay() const { return idleDelay_; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    int AdsTimes = 0;
    engine::Sequence boxScaleSeq;
    float idleStrength_ = 0, idleInterval_ = 0, idleDelay_ = 0;
    bool wired_ = false;
    bool subscribed_ = false;
};

}  // namespace game
