// A button of the home tab bar: selects its tab, shows whether it is the selected one (a punch, a
// glowing icon, the selected background fading in) and carries the tab's badge.
#pragma once

#include "game/LiveFeatures/RedDot.h"
#include "game/UI/Layers/HomeTabName.h"
#include "game/UI/Layers/TabViewGroup.h"

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"

#include <glm/vec3.hpp>

namespace game {

class HomeTabBtn : public engine::ComponentBase<HomeTabBtn, RedDot> {
  public:
    static constexpr float kSelectedColorIntensity = 0.299f;
    static constexpr float kSelectedShadowFade = 0.025f;

    HomeTabName Name = HomeTabName::MainPanel;
    engine::Ref<engine::GameObject> redDotPoint;
    engine::Ref<engine::Text> Label;
    engine::Ref<engine::Image> BGSelected;
    engine::Ref<engine::Image> BGNormal;
    engine::Ref<engine::UIEffect> iconSelectedUIEffect;

    std::string Key() const override { return std::string(engine::json::EnumName(Name)); }
    engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }

    void OnTabSelected(HomeTabName tab);
    [[nodiscard]] engine::Button* button() const { return _button.get(); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnClick();
    void StopSelectionAnimations();

    engine::Ref<engine::Button> _button;
    engine::Ref<TabViewGroup> _tabViewGroup;
    engine::Tween _punchTween;
    engine::Tween _colorTween;
    engine::Tween _shadowTween;
    engine::Tween _fadeTween;
    glm::vec3 _normalScale{1.0f};
    bool _hasNormalScale = false;
};

}  // namespace game
