// The level widget of the character page: the player level drawn as the player-level bar draws it,
// with a third fill, the fills' detail textures moved by the share still to go, and a softly pulsing
// level label.
#pragma once

#include "game/Gifts/UserLevelView.h"

#include "engine/object/Ref.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class HeartbeatLevelView : public engine::ComponentBase<HeartbeatLevelView, UserLevelView> {
  public:
    engine::Ref<engine::Image> fillImage;

    void AnimateFill(float value) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
