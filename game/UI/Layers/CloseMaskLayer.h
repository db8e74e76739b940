// The darkened background of a screen: a tap on it hides the screen named by the mask's parent
// object and shows the top bar again.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class CloseMaskLayer : public engine::ComponentBase<CloseMaskLayer> {
  public:
    engine::Ref<engine::Button> maskBG;

    void Close();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
