// The chapter strip of the revive panel: one card per photo or video of the chapter, those unlocked in
// this level showing their picture, and an arrow on a bar that moves to the progress reached.
#pragma once

#include "game/ChapterPackages/ImgPackageItem.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <vector>

namespace engine {
class Slider;
class Transform;
}  // namespace engine

namespace game {

class MoveArrowUnlockImage : public engine::ComponentBase<MoveArrowUnlockImage> {
  public:
    // Places the arrow, 0 to 1.
    engine::Ref<engine::Slider> scrollbar;
    // One card per resource in chapter order, each with "ShowCard" holding "Image Frame".
    engine::Ref<engine::Transform> ImagePackChapter;

    // After 0.1 s of game time the unlocked cards show their pictures.
    engine::Task<void> ShowImages(std::vector<ImgPackageItem> imgPackageItems);
    // Where the arrow goes: the share of the chapter unlocked, 0 for a chapter without resources.
    [[nodiscard]] static float ArrowTarget();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> MoveArrowToUnlock();
};

}  // namespace game
