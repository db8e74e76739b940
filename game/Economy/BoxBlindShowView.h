// The mystery gift box's details (layer 59): the box's guaranteed prize, grand prize and normal
// prizes, its level pictures and title, and its buttons (one or ten draws for gems or coins, the
// advert box's button with the day's count). A button checks the balance or the day's limit and hands
// the opening to the box-opening screen, which charges and draws.
#pragma once

#include "game/Economy/AssetTypes.h"
#include "game/Economy/BoxModel.h"
#include "game/Economy/IsHasRewardModel.h"
#include "game/Economy/LotteryType.h"
#include "game/Economy/RewardUnit.h"
#include "game/Economy/UserOpenBoxModel.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
class UIEffect;
}  // namespace engine

namespace game {

class BoxBlindShowView : public engine::ComponentBase<BoxBlindShowView, BaseLayer> {
  public:
    engine::Ref<engine::Button> OneTimeButton;
    engine::Ref<engine::Button> TenTimeButton;
    engine::Ref<engine::Button> AdsButton;
    engine::Ref<engine::Text> OneTimePriceText;
    engine::Ref<engine::Text> TenTimePriceText;
    engine::Ref<engine::Image> OneTimeIcon;
    engine::Ref<engine::Image> TenTimeIcon;
    engine::Ref<engine::Text> AdsTimesText;
    engine::Ref<engine::Text> DescriptionText;
    engine::Ref<RewardUnit> MustgetItem;
    engine::Ref<RewardUnit> GrandItem;
    engine::Ref<engine::Transform> NormalRewardContainer;
    engine::Ref<RewardUnit> normalRewardTemplate;
    engine::Ref<engine::Image> BoxLevelIcon;
    engine::Ref<engine::Image> ShowBoxIcon;
    engine::Ref<engine::Image> ShowBoxTitleIcon;
    engine::Ref<engine::Image> ShowBoxBgIcon;
    engine::Ref<engine::UIEffect> bgEffect;

    static constexpr int kDailyAdOpenings = 6;
    static constexpr int kNormalCells = 5;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::BoxShowPage; }

    void SetId(LotteryType lotteryType, int boxId);
    void UpdateUI();
    void InitBtnShow();
    void UpdateBoxDataUI();
    void UpdateBoxRes();
    void ButtonClick(int times);

    [[nodiscard]] int boxId() const { return BoxId; }
    [[nodiscard]] LotteryType lotteryType() const { return LotteryType_; }
    [[nodiscard]] CURRENCY currencyType() const { return currencyType_; }
    [[nodiscard]] int priceUnit() const { return priceUnit_; }
    [[nodiscard]] int adsTimes() const { return AdsTimes; }
    // The tutorial's label over the one-draw button, once made.
    [[nodiscard]] engine::Text* tutorialFreeLabel() const;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Wire();
    void UpdateTutorialLabel();

    int BoxId = 0;
    LotteryType LotteryType_ = LotteryType::None;
    CURRENCY currencyType_ = CURRENCY::None;
    int priceUnit_ = 1;
    GetBoxWay GetBoxWay_ = GetBoxWay::NONE;
    std::optional<BoxModel> BoxData;
    std::vector<IsHasRewardModel> isHasRewardModel;
    int AdsTimes = 0;
    engine::Ref<engine::Text> tutorialFreeLabel_;
    bool wired_ = false;
    bool subscribed_ = false;
};

}  // namespace game
