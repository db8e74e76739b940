// The mystery gift box's entrance on the home screen: its badge, and a tap that opens the box list
// when the tutorial lets the feature be used. On the home the entrance is the mystery gift's feature
// icon, whose button routes the tap (a locked box stays closed); EnterButton is then left unset.
#pragma once

#include "game/LiveFeatures/RedDot.h"

#include "engine/object/Ref.h"

namespace engine {
class Button;
}

namespace game {

class BoxBlindEntrance : public engine::ComponentBase<BoxBlindEntrance, RedDot> {
  public:
    engine::Ref<engine::Button> EnterButton;  // optional
    engine::Ref<engine::GameObject> redDotPoint;

    [[nodiscard]] std::string Key() const override;
    [[nodiscard]] engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }
    void OnEnterButtonClick();

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    bool wired_ = false;
};

}  // namespace game
