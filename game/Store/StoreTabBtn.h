// A tab button of the store screen: selects its tab, shows whether it is the selected one (a punch of
// the selected background, the selected icon growing in) and carries the tab's badge.
#pragma once

#include "game/Core/Cache.h"
#include "game/LiveFeatures/RedDot.h"

#include "engine/object/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tween.h"

#include <string>

namespace game {

class StoreTabViewGroup;

class StoreTabBtn : public engine::ComponentBase<StoreTabBtn, RedDot> {
  public:
    engine::Ref<engine::GameObject> redDotPoint;
    StoreTabName Name = StoreTabName::HOME;
    engine::Ref<engine::Text> Label;
    engine::Ref<engine::Image> BGSelected;
    engine::Ref<engine::Image> BGUnselected;
    engine::Ref<engine::Image> IconSelected;

    std::string Key() const override;
    engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }

    void OnStoreTabSelected(StoreTabName tab);
    [[nodiscard]] engine::Button* button() const { return _button.get(); }
    // Selections of its own tab so far (each one punches the background).
    [[nodiscard]] int punches() const { return punches_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void OnClick();

    engine::Ref<engine::Button> _button;
    engine::Ref<StoreTabViewGroup> _group;
    engine::Tween _punchTween;
    engine::Tween _iconTween;
    int punches_ = 0;
};

}  // namespace game
