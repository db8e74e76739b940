// The player-level bar: the level and the next one, the experience still needed, and a fill that
// animates to the share of the level reached, with a second fill running slightly ahead. It refreshes
// whenever a player-level change is announced.
#pragma once

#include "game/Gifts/UserLevelUpgradeType.h"

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UserLevelView : public engine::ComponentBase<UserLevelView> {
  public:
    static constexpr float OFFSET = 0.02f;
    // The fills' detail texture moves with the share reached: (0, (1 - v) * 0.08 + 0.05) on the fill,
    // OFFSET less on the fill ahead.
    [[nodiscard]] static float DetailOffset(float value) { return (1 - value) * 0.08f + 0.05f; }

    engine::Ref<engine::Button> upgradeBtn;
    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Text> currentLevel2Text;
    engine::Ref<engine::Text> currentLevel21Text;
    engine::Ref<engine::Text> nextLevelText;
    engine::Ref<engine::Text> needExpText;
    engine::Ref<engine::Text> fillText;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Image> fillImage2;
    engine::Ref<engine::Image> fillImage2BG;

    void InitLevelView();
    // Overridden by views that draw the bar their own way (the heartbeat widget).
    virtual void AnimateFill(float value);
    void UpgradeBtnClick();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnLevelEvent(UserLevelUpgradeType upgradeType, bool isUpgradeSuccess, int level);
};

}  // namespace game
