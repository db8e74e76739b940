// The close button of a screen: hides its layer (given, or named by the button's grandparent object)
// through the layer manager, shows the top bar again, and may open a follow-up layer.
#pragma once

#include "game/UI/Layers/BaseLayer.h"
#include "game/UI/Layers/LAYERS.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class CloseBtn : public engine::ComponentBase<CloseBtn> {
  public:
    engine::Ref<engine::Button> closeBtn;
    LAYERS layer = LAYERS::None;
    // Takes precedence over `layer`.
    engine::Ref<BaseLayer> targetLayer;
    LAYERS targetOpenLayer = LAYERS::None;

    void Close();

  protected:
    void Start() override;

  private:
    void HideThenOpen(LAYERS toHide);
};

}  // namespace game
