// The star-bar door of the level: one of three images (closed, pending, open) by its state, swapped
// without motion; paused and done show none.
#pragma once

#include "game/Level/Score/DoorManager.h"

#include "engine/object/Ref.h"

namespace engine {
class Image;
}

namespace game {

class BoxManager : public engine::ComponentBase<BoxManager, DoorManager> {
  public:
    engine::Ref<engine::Image> closeImage;
    engine::Ref<engine::Image> pendingImage;
    engine::Ref<engine::Image> openImage;

  protected:
    void OnEnable() override;

    engine::Task<void> PlayOpenAnimation() override { return HandleState(); }
    engine::Task<void> PlayPendingAnimation() override { return HandleState(); }
    engine::Task<void> PlayCloseAnimation() override { return HandleState(); }
    engine::Task<void> PauseAnimation() override { return HandleState(); }
    engine::Task<void> HandleState() override;
    engine::Task<void> Init() override;
};

}  // namespace game
