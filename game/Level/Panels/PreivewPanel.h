// The level's preview screen: its skip button asks the level to skip the photo or video clip being shown.
#pragma once

#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
}

namespace game {

class PreivewPanel : public engine::ComponentBase<PreivewPanel, BaseLayer> {
  public:
    engine::Ref<engine::Button> skipClipButton;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::PreviewPanel; }

    // Bound to the skip button by the screen that builds it.
    void OnClickSkipClipButton();
};

}  // namespace game
