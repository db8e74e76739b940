// The gift upgrade screen: the gift's card, its current and next level with their experience, the stage
// progress, the price on the upgrade button, the experience-cap hint of the coming level, and the upgrade
// with its effects and result messages. Any gift card's upgrade button opens it.
#pragma once

#include "game/Gifts/ElementLevelOptionsData.h"
#include "game/Gifts/ElementModelInPanel.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

#include <optional>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ElementView3;

class ElementsUpgradeView : public engine::ComponentBase<ElementsUpgradeView, BaseLayer> {
  public:
    static constexpr int kMaxLevel = 30;

    engine::Ref<engine::GameObject> rarityObj3;
    engine::Ref<ElementView3> elementView3;
    engine::Ref<engine::Text> levelText1;
    engine::Ref<engine::Text> expText1;
    engine::Ref<engine::Text> levelText2;
    engine::Ref<engine::Text> expText2;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Button> upgradeBtn;
    engine::Ref<engine::Text> upgradeBtnText;
    engine::Ref<engine::Text> maxLevelText;
    engine::Ref<engine::Image> levelFill;
    engine::Ref<engine::Text> fillText;
    std::optional<ElementModelInPanel> curElementModel;
    std::optional<ElementModelInPanel> nextLevelelementModel;
    engine::Ref<engine::Text> upgradeTip;
    engine::Ref<engine::GameObject> favoriteHintObj;
    bool isShowNextLevelDetail = false;
    std::optional<ElementLevelOptionsData> elementLevelOptionsData;
    bool isHasUpgradeData = false;

    LAYERS GetLayerType() const override { return LAYERS::ElementUpgradePanel; }

    engine::Task<void> SetData(int elementId);
    void SetGiftLevelLowData(std::optional<ElementLevelOptionsData> options) {
        elementLevelOptionsData = std::move(options);
    }
    void OnUpgradeBtnClick();
    void UpgradeBtnState(bool isInteractable);
    void SetUpgradeTip(int exp);
    void SetElementView();
    void SetFillAmount(const ElementModelInPanel& elementData);
    static void SetLevelText(const ElementModelInPanel& elementData, engine::Text* levelText);
    static void SetExpText(const ElementModelInPanel& elementData, engine::Text* expText);
    void SetUpgradeBtnText(const ElementModelInPanel& curElementModel);
    [[nodiscard]] int elementId() const { return _elementId; }
    // The "not enough coins" alert of an upgrade: it leads to the coin store and closes this screen.
    static void OpenCoinsShortAlert();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> HandleUpgrade(bool isSuccess, int errorCode, int currentStage, int nextStage);

    int _elementId = 0;
    engine::Tween upgradeTipTween;
};

}  // namespace game
