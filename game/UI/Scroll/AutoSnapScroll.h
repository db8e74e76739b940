// A carousel on a scroll view: it always comes to rest with one item centred, moves one item per swipe,
// wraps at both ends and keeps its index in the play-state slot of its kind. Screens talk to it through
// EventManager::OnClickToSnapEvent; every snap is announced through EventManager::SnapEvent.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEvent.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class HorizontalLayoutGroup;
class PointerEventData;
class RectTransform;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace engine

namespace game {

// Which carousel a snap scroll is: selects the play-state slot of its index.
enum class CarouselType { ImagePack = 0, ImagePackChapter = 1, ImagePackChapterRes = 2 };

class AutoSnapScroll : public engine::ComponentBase<AutoSnapScroll> {
  public:
    enum class EaseType {
        Linear = 0,
        EaseInQuad = 1,
        EaseOutQuad = 2,
        EaseInOutQuad = 3,
        EaseInCubic = 4,
        EaseOutCubic = 5,
        EaseInOutCubic = 6,
        EaseInQuart = 7,
        EaseOutQuart = 8,
        EaseInOutQuart = 9,
    };

    float snapDuration = 0.5f;
    // Share of one item extent a slow drag must cover to change item.
    float dragThreshold = 0.25f;
    // Release speed (canvas units per second) above which the direction alone decides.
    float velocityThreshold = 800;
    EaseType easeType = EaseType::EaseOutCubic;
    engine::UIEvent<int> onChange;
    bool isHorizontal = true;
    CarouselType carouselType = CarouselType::ImagePack;

    void SnapToIndex(int index, bool immediate);
    void Next();
    void Previous();
    [[nodiscard]] int GetCurrentIndex() const { return currentIndex_; }
    [[nodiscard]] int GetItemCount() const { return static_cast<int>(items_.size()); }
    void RefreshItems();
    [[nodiscard]] bool isSnapping() const { return isSnapping_; }
    [[nodiscard]] bool isInitialized() const { return isInitialized_; }
    [[nodiscard]] float itemWidth() const { return itemWidth_; }

    // Bound to the object's event trigger at start.
    void OnBeginDrag(engine::PointerEventData& e);
    void OnDrag(engine::PointerEventData& e);
    void OnEndDrag(engine::PointerEventData& e);

    static engine::Ease ToEase(EaseType type);
    // The slot a carousel kind restores its index from.
    static int RestoredIndex(CarouselType type);

  protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnClickToSnap(int index);
    void CleanItems();
    // The centre of `rect` in the content's local space; a dead entry counts as the origin.
    glm::vec2 CentreInContent(engine::RectTransform* rect) const;
    float TargetPosition(int index);
    int NearestIndex();
    int LoopIndex(int step) const;
    void CancelSnap();
    void StoreIndex(int index) const;
    float Axis(glm::vec2 v) const { return isHorizontal ? v.x : v.y; }

    engine::Ref<engine::ScrollRect> scrollView_;
    engine::Ref<engine::RectTransform> viewport_;
    engine::Ref<engine::RectTransform> content_;
    engine::Ref<engine::HorizontalLayoutGroup> layoutGroupH_;
    engine::Ref<engine::VerticalLayoutGroup> layoutGroupV_;
    std::vector<engine::Ref<engine::RectTransform>> items_;
    float itemWidth_ = 0;
    int currentIndex_ = 0;
    bool isSnapping_ = false;
    bool isDragging_ = false;
    glm::vec2 dragStartPosition_{0};
    engine::Tween snapTween_;
    bool isInitialized_ = false;
    bool restorePending_ = false;
    std::int64_t startFrame_ = 0;
};

}  // namespace game
