/*
 * Turns a free scroll view into a carousel that settles on one item. Start collects the active
 * children and binds the drag handlers; a later Update restores the saved index. Clicks, Next,
 * Previous, drag releases and slow drifting all end in SnapToIndex, which announces and stores the
 * index, works out the content position and jumps or tweens there. isDragging_ and isSnapping_
 * keep Update from interfering with a finger or a running tween.
 */
#include "game/UI/Scroll/AutoSnapScroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

engine::Ease AutoSnapScroll::ToEase(EaseType type) {
    using engine::Ease;
    switch (type) {
        case EaseType::Linear:
            return Ease::Linear;
        case EaseType::EaseInQuad:
            return Ease::InQuad;
        case EaseType::EaseOutQuad:
            return Ease::OutQuad;
        case EaseType::EaseInOutQuad:
            return Ease::InOutQuad;
        case EaseType::EaseInCubic:
            return Ease::InCubic;
        case EaseType::EaseOutCubic:
            return Ease::OutCubic;
        case EaseType::EaseInOutCubic:
            return Ease::InOutCubic;
        case EaseType::EaseInQuart:
            return Ease::InQuart;
        case EaseType::EaseOutQuart:
            return Ease::OutQuart;
        case EaseType::EaseInOutQuart:
            return Ease::InOutQuart;
    }
    // Reached only by a value outside the enum, such as a bad cast; it matches the default of
    // easeType.
    return Ease::OutCubic;
}

int AutoSnapScroll::RestoredIndex(CarouselType type) {
    switch (type) {
        case CarouselType::ImagePack:
            return Cache::current_snap_ImgPack_index;
        case CarouselType::ImagePackChapter:
            return Cache::current_snap_ImgPackChapter_index;
        case CarouselType::ImagePackChapterRes:
            return Cache::current_snap_ImgPackChapterRes_index;
    }
    return 0;
}

// SnapToIndex calls this with the clamped index, so a slot written here held a valid position at
// the time of the snap.
void AutoSnapScroll::StoreIndex(int index) const {
    switch (carouselType) {
        case CarouselType::ImagePack:
            break;  // the home carousel only restores its slot
        case CarouselType::ImagePackChapter:
            Cache::UpdateCachecurrent_snap_ImgPackChapter_index(index);
            break;
        case CarouselType::ImagePackChapterRes:
            Cache::current_snap_ImgPackChapterRes_index = index;
            break;
    }
}

void AutoSnapScroll::Start() {
    engine::ScrollRect* scroll = gameObject()->GetComponent<engine::ScrollRect>();
    scrollView_ = scroll;
    if (scroll) {
        viewport_ = scroll->viewport();
        content_ = scroll->content();
    }
    engine::RectTransform* content = content_.get();
    if (content) {
        if (isHorizontal)
            layoutGroupH_ = content->gameObject()->GetComponent<engine::HorizontalLayoutGroup>();
        else
            layoutGroupV_ = content->gameObject()->GetComponent<engine::VerticalLayoutGroup>();
    }
    // childCount includes inactive children, so this test can pass while RefreshItems still finds
    // no item; isInitialized_ is therefore set from the list below.
    if (!content || content->childCount() == 0) {
        engine::Debug::LogError("[InfiniteScroll] Content下没有子物体！", this);
    } else {
        // A content exists only if the scroll view was found above, so scroll is not null in this
        // branch.
        RefreshItems();
        scroll->SetInertia(true);
        scroll->SetDecelerationRate(0.01f);
        engine::EventTrigger* trigger = gameObject()->GetComponent<engine::EventTrigger>();
        if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
        // Drops whatever the trigger held before, so the drag handlers are bound once; listeners
        // that must survive have to be added after Start.
        trigger->triggers().clear();
        trigger->AddListener(engine::EventTriggerType::BeginDrag,
                             engine::Bind<&AutoSnapScroll::OnBeginDrag>(this));
        trigger->AddListener(engine::EventTriggerType::Drag, engine::Bind<&AutoSnapScroll::OnDrag>(this));
        trigger->AddListener(engine::EventTriggerType::EndDrag,
                             engine::Bind<&AutoSnapScroll::OnEndDrag>(this));
        isInitialized_ = !items_.empty();
    }
    // The first snap waits for a later frame because it reads item positions, which a layout pass
    // may not have set yet.
    restorePending_ = true;
    startFrame_ = engine::Time::frameCount();
}

void AutoSnapScroll::OnEnable() {
    // The event carries only an index, not a carousel kind, so every enabled carousel reacts to
    // it.
    EventManager::OnClickToSnapEvent.Subscribe(engine::Bind<&AutoSnapScroll::OnClickToSnap>(this));
}

void AutoSnapScroll::OnDisable() {
    EventManager::OnClickToSnapEvent.Unsubscribe(engine::Bind<&AutoSnapScroll::OnClickToSnap>(this));
}

void AutoSnapScroll::OnDestroy() {
    CancelSnap();
}

void AutoSnapScroll::OnClickToSnap(int index) {
    SnapToIndex(index, false);
}

// Rebuilds the list in child order. Must be called again after children are added, since
// CleanItems only removes entries.
void AutoSnapScroll::RefreshItems() {
    items_.clear();
    if (engine::RectTransform* content = content_.get()) {
        for (int i = 0; i < content->childCount(); ++i) {
            auto* rect = engine::RectTransform::Of(content->GetChild(i));
            // Inactive children get no index: with A, an inactive B and C, item 1 is C.
            if (rect && rect->gameObject()->activeInHierarchy()) items_.emplace_back(rect);
        }
    }
    if (!items_.empty()) {
        // The extent includes the gap: an item 300 wide with a spacing of 20 gives 320, the
        // measure OnEndDrag compares a slow drag with. An empty list keeps the previous extent.
        float spacing = 0;
        if (engine::HorizontalLayoutGroup* h = layoutGroupH_.get())
            spacing = h->spacing();
        else if (engine::VerticalLayoutGroup* v = layoutGroupV_.get())
            spacing = v->spacing();
        // The width, also on a vertical carousel: its items are as wide as they are tall.
        itemWidth_ = items_.front()->rect().width + spacing;
    }
    isInitialized_ = !items_.empty();
}

// Drops entries that were destroyed, deactivated or moved to another parent, keeping the order of
// the rest. Run before indices are computed, so that they count only items that can be shown.
void AutoSnapScroll::CleanItems() {
    engine::RectTransform* content = content_.get();
    std::erase_if(items_, [content](const engine::Ref<engine::RectTransform>& r) {
        engine::RectTransform* rect = r.get();
        return !rect || !rect->gameObject()->activeInHierarchy() || rect->parent() != content;
    });
    isInitialized_ = !items_.empty();
}

glm::vec2 AutoSnapScroll::CentreInContent(engine::RectTransform* rect) const {
    engine::RectTransform* content = content_.get();
    if (!content || !rect) return {0, 0};
    const glm::vec2 local = rect->rect().center();
    // Going through world space puts items and the viewport, which have different parents and
    // pivots, into one frame where their centres can be compared.
    const glm::vec3 world = rect->TransformPoint(glm::vec3(local, 0));
    return glm::vec2(content->InverseTransformPoint(world));
}

// Gives the content position that centres the item: the current position plus the gap from the
// item's centre to the viewport's. With the content at -100, the item at 620 and the view centre
// at 300, the result is -100 + (300 - 620) = -420. This relies on the content not being scaled, as
// the gap is measured in its local space.
float AutoSnapScroll::TargetPosition(int index) {
    engine::RectTransform* content = content_.get();
    if (!content) return 0;
    const float current = Axis(content->anchoredPosition());
    // An index outside the list yields the current position, so the content stays put.
    if (index < 0 || index >= static_cast<int>(items_.size())) return current;
    engine::RectTransform* item = items_[static_cast<size_t>(index)].get();
    glm::vec2 itemCentre{0, 0};
    if (!item || !item->gameObject()->activeInHierarchy()) {
        engine::Debug::LogWarning("[AutoSnapScroll] 访问了已销毁或未激活的RectTransform，已从列表移除", this);
        items_.erase(items_.begin() + index);
        isInitialized_ = !items_.empty();
    } else {
        itemCentre = CentreInContent(item);
    }
    glm::vec2 viewCentre{0, 0};
    if (engine::RectTransform* view = viewport_.get()) viewCentre = CentreInContent(view);
    return current + Axis(viewCentre - itemCentre);
}

// Compares centres along the scroll axis. With items at 0, 320 and 640 and the view centre at 500,
// the distances are 500, 180 and 140, so the result is 2. A tie keeps the lower index, and a list
// of dead entries keeps the current one.
int AutoSnapScroll::NearestIndex() {
    if (items_.empty()) return 0;
    engine::RectTransform* view = viewport_.get();
    const float viewCentre = view ? Axis(CentreInContent(view)) : 0;
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        engine::RectTransform* item = items_[i].get();
        if (!item) continue;
        const float d = std::abs(Axis(CentreInContent(item)) - viewCentre);
        if (best < 0 || d < bestDistance) best = static_cast<int>(i), bestDistance = d;
    }
    return best < 0 ? currentIndex_ : best;
}

// Wraps one step past either end: with five items, 4 + 1 gives 0 and 0 - 1 gives 4. Step 0 returns
// the current index, and fewer than two items leave nothing to move to.
int AutoSnapScroll::LoopIndex(int step) const {
    const int count = static_cast<int>(items_.size());
    if (count < 2) return currentIndex_;
    int next = currentIndex_ + step;
    if (next < 0) next = count - 1;
    if (next > count - 1) next = 0;
    return next;
}

void AutoSnapScroll::CancelSnap() {
    snapTween_.Kill(false);
    snapTween_ = {};
    // Cleared here because a killed tween does not reach its completion callback; left set, it
    // would stop Update from settling the carousel.
    isSnapping_ = false;
}

// The single way to move to an item. Listeners of SnapEvent hear the target before the content
// moves, while onChange and currentIndex_ follow at once for a jump but only at the end of a
// tween.
void AutoSnapScroll::SnapToIndex(int index, bool immediate) {
    CleanItems();
    if (items_.empty()) {
        engine::Debug::LogWarning("items列表为空，无法执行吸附", this);
        return;
    }
    const int count = static_cast<int>(items_.size());
    const int clamped = std::clamp(index, 0, count - 1);
    // Listeners index their own lists with it, so they hear the index that is actually shown.
    if (clamped != index)
        engine::Debug::LogWarning("[AutoSnapScroll] index " + std::to_string(index) + " out of 0.." +
                                      std::to_string(count - 1) + ", snapping to " + std::to_string(clamped),
                                  this);
    EventManager::SnapEvent(clamped);
    StoreIndex(clamped);

    // Between the first and last item the content jumps, as a tween would run back across all the
    // others. With five items, 4 to 0 jumps; with two, either change does.
    const bool wraps =
        (currentIndex_ == 0 && index == count - 1) || (currentIndex_ == count - 1 && index == 0);
    engine::RectTransform* content = content_.get();
    engine::ScrollRect* scroll = scrollView_.get();
    const float target = TargetPosition(clamped);
    if (!content) return;
    if (immediate || wraps) {
        CancelSnap();
        currentIndex_ = clamped;
        glm::vec2 p = content->anchoredPosition();
        (isHorizontal ? p.x : p.y) = target;
        content->SetAnchoredPosition(p);
        // Leftover scroll velocity would carry the content off the position just set.
        if (scroll) scroll->StopMovement();
        // A jump raises onChange even if the index is unchanged; the tween below raises it only
        // for a new index.
        onChange.Invoke(currentIndex_);
        return;
    }
    // Stops the earlier tween first, so that two never drive the content at once.
    CancelSnap();
    isSnapping_ = true;
    if (scroll) scroll->StopMovement();
    snapTween_ = isHorizontal ? engine::DOAnchorPosX(content, target, snapDuration)
                              : engine::DOAnchorPosY(content, target, snapDuration);
    snapTween_.SetEase(ToEase(easeType))
        .OnComplete([this, self = engine::Ref<AutoSnapScroll>(this), clamped] {
            // The carousel may be gone when the tween ends; the captured Ref tells, and its
            // members must not be touched before this check.
            if (!self) return;
            if (currentIndex_ != clamped) {
                currentIndex_ = clamped;
                onChange.Invoke(clamped);
            }
            snapTween_ = {};
            isSnapping_ = false;
        });
}

void AutoSnapScroll::Next() {
    // Cleaned before LoopIndex runs, so the wrap uses the number of items still alive.
    CleanItems();
    SnapToIndex(LoopIndex(+1), false);
}

void AutoSnapScroll::Previous() {
    CleanItems();
    SnapToIndex(LoopIndex(-1), false);
}

void AutoSnapScroll::OnBeginDrag(engine::PointerEventData&) {
    isDragging_ = true;
    // Kept for OnEndDrag, which measures a slow drag from here.
    if (engine::RectTransform* content = content_.get()) dragStartPosition_ = content->anchoredPosition();
    // A running snap would pull the content against the finger.
    CancelSnap();
}

// Empty because only the start and end of a drag decide the snap.
void AutoSnapScroll::OnDrag(engine::PointerEventData&) {}

void AutoSnapScroll::OnEndDrag(engine::PointerEventData&) {
    isDragging_ = false;
    CleanItems();
    engine::ScrollRect* scroll = scrollView_.get();
    engine::RectTransform* content = content_.get();
    if (!scroll || !content) return;
    const float v = Axis(scroll->velocity());
    // A horizontal carousel moves forwards when swiped left; a vertical one when swiped up.
    const int forwards = isHorizontal ? -1 : +1;
    int step = 0;
    // A fast release goes by direction alone: on a horizontal carousel a velocity of -1200 exceeds
    // 800 and, being negative, gives step +1, the next item.
    if (std::abs(v) > velocityThreshold) {
        step = v > 0 ? forwards : -forwards;
    } else {
        const float d = Axis(content->anchoredPosition() - dragStartPosition_);
        // A slow release goes by distance: -100 over an extent of 320 is about 0.31, at least the
        // 0.25 threshold, so a horizontal carousel steps +1. The extent check also avoids dividing
        // by zero.
        if (itemWidth_ > 0 && std::abs(d) / itemWidth_ >= dragThreshold) step = d > 0 ? forwards : -forwards;
    }
    // With step 0 this still snaps, bringing the content back to the current item after a short
    // drag.
    SnapToIndex(LoopIndex(step), false);
}

void AutoSnapScroll::Update() {
    if (restorePending_ && engine::Time::frameCount() > startFrame_) {
        restorePending_ = false;
        // A saved index beyond the present items is clamped by SnapToIndex.
        SnapToIndex(RestoredIndex(carouselType), false);
    }
    engine::ScrollRect* scroll = scrollView_.get();
    if (!isInitialized_ || !scroll || isDragging_ || isSnapping_) return;
    const float speed = glm::length(scroll->velocity());
    // Content this slow counts as resting and is left where it is.
    if (speed <= 10) return;
    CleanItems();
    // With the default threshold, speeds above 10 and below 240 (0.3 * 800) let the nearest item
    // take over from the fading scroll; faster content keeps gliding.
    if (speed < 0.3f * velocityThreshold && !isSnapping_) {
        const int nearest = NearestIndex();
        if (nearest != currentIndex_) SnapToIndex(nearest, false);
    }
}

}  // namespace game
