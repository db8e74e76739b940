// A horizontal looping list: the first and last items are copied past the ends, so that the content
// can jump by one cycle without the picture changing; once scrolling pauses, the item nearest the
// viewport centre eases into the centre.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

class InfiniteScrollSnap : public engine::ComponentBase<InfiniteScrollSnap> {
  public:
    engine::Ref<engine::ScrollRect> scrollView;
    float itemWidth = 200;
    float spacing = 20;
    // Share of the remaining offset closed per second.
    float snapSpeed = 10;

    // Eases item `index` (of the items before the loop was built) to the centre.
    void SnapToItem(int index);
    [[nodiscard]] bool isSnapping() const { return isSnapping_; }
    [[nodiscard]] int itemCount() const { return itemCount_; }
    [[nodiscard]] float cycle() const { return static_cast<float>(itemCount_) * (itemWidth + spacing); }
    // Shifts the content by one cycle when the centre has run onto a copy; the picture stays the same.
    void Wrap();
    // The content child under the viewport centre (nearest by world x), or -1.
    [[nodiscard]] int NearestChild() const;

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void BuildLoop();
    void OnScrolled(glm::vec2 value);
    float ChildCentreX(int child) const;
    void MoveContent(float dx);

    engine::Ref<engine::RectTransform> contentRect_;
    engine::Ref<engine::RectTransform> viewportRect_;
    int itemCount_ = 0;
    float centerPosX_ = 0;
    bool isSnapping_ = false;
    bool loopBuilt_ = false;
    // -1: settle on the nearest child; else approach that child and stop within a unit.
    int targetChild_ = -1;
    engine::Tween pauseCheck_;
};

}  // namespace game
