// Fans the pictures of the level just played out like a hand of cards: each card scales in, then the
// row spreads and tilts away from the middle. The level-complete panel's entrance starts it.
#pragma once

#include "game/ChapterPackages/ImgPackageItem.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace game {

class OutImage : public engine::ComponentBase<OutImage> {
  public:
    // The card template (its child "Image Frame" carries the frame).
    std::string spawnTemplate;
    engine::Ref<engine::RectTransform> imagesObj;
    float itemSpacing = 80;
    float moveToDisplayDuration = 0.5f;
    float moveToDisplayInterval = 0.1f;
    float spreadAngle = 10;
    float cardWidth = 35;
    std::vector<engine::Ref<engine::GameObject>> spawnedObjects;

    // The pictures of the current level.
    void InitImage();
    // Replaces the cards with one per resource of the chapter and starts the fan.
    void ShowImages(const std::vector<std::optional<ImgPackageItem>>& imgPackageItems);
    // Where card i of n ends: its anchored position and its tilt in degrees.
    struct Placement {
        glm::vec2 position;
        float angle;
    };
    [[nodiscard]] Placement FanPlacement(int i, int n) const;

  private:
    engine::Task<void> ScaleAndSpreadImages();
};

}  // namespace game
