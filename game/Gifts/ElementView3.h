// The gift card shown wherever gifts are listed: the picture of the gift's level stage, its rarity
// frame and glow, its lock, level, experience, stage progress and pips, the tag telling why it is in the
// coming level, the upgrade arrow and a badge. Its button opens the upgrade screen; it also buys one
// level of its gift when the pre-level panel announces it, with the upgrade, promote and shake effects.
#pragma once

#include "game/Gifts/ElementLevelOptionsData.h"
#include "game/Gifts/ElementModelInPanel.h"
#include "game/Gifts/UnitPreview.h"
#include "game/LiveFeatures/RedDot.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Effects/GlowLightEffect.h"
#include "game/UI/Layers/LAYERS.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEffect.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ElementView3 : public engine::ComponentBase<ElementView3, RedDot> {
  public:
    static constexpr int kMaxLevel = 30;
    // The upgrade effect's length at speed 1 (the "ElementUpgrade" sequence on upgradeObj).
    static constexpr float kUpgradeSeconds = 0.733f;
    static constexpr float kShakeSeconds = 2.0f;
    // The outline of an owned gift: its soft edge's opacity, and the fade-in of the outline's picture.
    static constexpr float kOutlineShadowFade = 0.1f;
    static constexpr float kOutlineFadeSeconds = 0.25f;

    engine::Ref<engine::GameObject> elementModel;
    engine::Ref<engine::Image> elementImage;
    engine::Ref<engine::Image> elementMaskImage;
    engine::Ref<engine::Image> rarityIcon;
    engine::Ref<engine::Transform> levelStageIconsContainer;
    engine::Ref<engine::GameObject> upgradeIcon;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> expText;
    engine::Ref<UnlockView> unlockView;
    engine::Ref<engine::Button> upgradeBtn;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::GameObject> favElementDoubleExpObj;
    engine::Ref<engine::Text> favElementDoubleExpText;
    engine::Ref<engine::GameObject> upgradeObj;
    // Playback speed of the upgrade effect (the animation controller's speed); 0 means no effect.
    float animatorSpeed = 1.0f;
    engine::Ref<engine::Image> promoteLight;
    engine::Ref<engine::Image> elementTypeImage;
    engine::Ref<engine::Image> ElementMatchSourceTypeBG;
    engine::Ref<engine::GameObject> redDotPoint;
    // The rarity glow behind the picture.
    engine::Ref<GlowLightEffect> glowEffect;
    // A lent 3D preview of the gift, handed back to the preview pool when the card goes away.
    engine::Ref<UnitPreview> preview;
    // The outline around an owned gift (an effect on the outline's own picture); tweenFadeOutline fades
    // that picture in and is killed when the card is disabled.
    engine::Ref<engine::UIEffect> outlineEffect;
    engine::Tween tweenFadeOutline;

    std::string Key() const override;
    engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }

    // Shows a record; completes when the picture is in place (the pips keep animating).
    engine::Task<void> SetElementData(std::optional<ElementModelInPanel> elementData, bool isShowUnlock,
                                      std::optional<ElementLevelOptionsData> elementLevelOptionsData = {});
    void SetupShowAnim();
    engine::Task<void> PlayShowAnim();

    [[nodiscard]] bool IsUnlock() const { return _elementData && _elementData->IsUnlock; }
    [[nodiscard]] const std::optional<ElementModelInPanel>& elementData() const { return _elementData; }
    [[nodiscard]] const std::optional<ElementLevelOptionsData>& levelOptions() const {
        return elementLevelOptionsData;
    }

    void SetPromoteLight(bool isShow);
    engine::Task<void> StartUpgradeAnimation(std::function<engine::Task<void>()> onComplete);
    void StartPromoteAnimation();
    engine::Task<void> ElementShakeEffect(std::function<engine::Task<void>()> onComplete);
    void ElementScaleEffect();

    void OnUpgradeBtnClick();
    void GiftElementUpgrade(int elementId, int upgradeLevel, bool isToStore);
    void OnElementUpgradeComplete(LAYERS layer, LAYERS layerDo, bool isFresh, std::string elementId);

    // The pool key of the card's lent preview: "P{id}_{rarity}".
    [[nodiscard]] static std::string PreviewKey(int elementId, ElementRarity rarity);

    // The sprite path of a gift's picture at a level stage.
    [[nodiscard]] static std::string PicturePath(int elementId, int levelStage);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> SetElementModel();
    void ShowDetails();
    void ShowPips();
    void ShowTag();
    // Turns the outline on for an owned gift (fading its picture in when asked, or when it was off) and
    // off otherwise.
    void ApplyOutline(bool fadeIn);
    engine::Task<void> OnUpgraded(bool isPromotion, ElementModelInPanel next);

    std::optional<ElementModelInPanel> _elementData;
    bool _isShowUnlock = false;
    std::optional<ElementLevelOptionsData> elementLevelOptionsData;
    std::shared_ptr<engine::CancellationTokenSource> _elementSpriteLoadCts;
    engine::Tween _elementShakeTween;
    engine::Tween _promoteSpin;
    glm::vec3 _rarityScale{1, 1, 1};
};

}  // namespace game
