// The home top bar with the coin, energy and gem counters. Full-screen pages slide it away and bring
// it back; the slides run on game time.
#pragma once

#include "game/Core/MonoSingleton.h"

#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {

class TopPanel : public MonoSingleton<TopPanel> {
  public:
    static constexpr float kShownY = -200.0f;
    static constexpr float kHiddenY = 200.0f;
    static constexpr float kSlideSeconds = 0.35f;

    // The home's counters (CoinPanel, Heart, DiamondPanel) on the bar; the bar only holds them.
    engine::Ref<engine::Component> coinPanel;
    engine::Ref<engine::Component> heartPanel;
    engine::Ref<engine::Component> diamondPanel;

    // Slides the bar in; nothing when it is showing and active already.
    void Show();
    // Slides the bar out and deactivates it at the end of the slide.
    void Hide();
    [[nodiscard]] bool IsShowing() const { return _isShowing; }
    // Bound to the bar's settings button.
    void OnClickSettings();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::RectTransform> _rect;
    engine::Tween _visibilityTween;
    bool _isShowing = false;
};

}  // namespace game
