/*
 * Runs a horizontal list that loops by jumping one cycle and eases an item to the viewport centre.
 * Start builds the loop and listens to the scroll view; each scroll event restarts a short timer,
 * and when it runs out Update begins to ease towards the nearest child. SnapToItem enters the same
 * easing with a fixed target. Distances are measured in world x against centerPosX_, which Start
 * reads once, and MoveContent turns them into the content's own units.
 */
#include "game/UI/Scroll/InfiniteScrollSnap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace game {

void InfiniteScrollSnap::Start() {
    engine::ScrollRect* scroll = scrollView.get();
    if (!scroll) {
        engine::Debug::LogError("[InfiniteScrollSnap] 请在Inspector中指定ScrollRect！", this);
        return;
    }
    contentRect_ = scroll->content();
    viewportRect_ = scroll->viewport();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetInertia(true);
    if (engine::RectTransform* view = viewportRect_.get())
        centerPosX_ = view->TransformPoint(glm::vec3(view->rect().center(), 0)).x;
    BuildLoop();
    scroll->onValueChanged().AddListener(engine::Bind<&InfiniteScrollSnap::OnScrolled>(this));
}

void InfiniteScrollSnap::OnDestroy() {
    pauseCheck_.Kill();
    if (engine::ScrollRect* scroll = scrollView.get())
        scroll->onValueChanged().RemoveListener(engine::Bind<&InfiniteScrollSnap::OnScrolled>(this));
}

// Items A B C become C A B C A, while itemCount_ stays 3. With a pitch of 220 and the first item
// at x 100, base is -120 and the children stand at -120, 100, 320, 540 and 760 in a content 1100
// wide.
void InfiniteScrollSnap::BuildLoop() {
    engine::RectTransform* content = contentRect_.get();
    if (!content) return;
    itemCount_ = content->childCount();
    if (itemCount_ < 2) {
        engine::Debug::LogError("Content下至少需要2个子物体！", this);
        return;
    }
    // Children become: copy of the last item, the items, copy of the first item, one pitch apart from
    // where the first item stood; child k shows item (k - 1) mod n, so child k and child k + n look alike.
    const float pitch = itemWidth + spacing;
    // Both ends are looked up before any copy goes in, because the copy placed first shifts the
    // index of every item.
    auto* first = engine::RectTransform::Of(content->GetChild(0));
    auto* last = engine::RectTransform::Of(content->GetChild(itemCount_ - 1));
    if (!first || !last) return;
    const float base = first->anchoredPosition().x - pitch;
    engine::GameObject* head = engine::Instantiate(last->gameObject(), content);
    head->SetName(last->gameObject()->name());
    head->transform()->SetAsFirstSibling();
    engine::GameObject* tail = engine::Instantiate(first->gameObject(), content);
    tail->SetName(first->gameObject()->name());
    tail->transform()->SetAsLastSibling();
    for (int k = 0; k < content->childCount(); ++k) {
        if (auto* rect = engine::RectTransform::Of(content->GetChild(k))) {
            glm::vec2 p = rect->anchoredPosition();
            p.x = base + static_cast<float>(k) * pitch;
            rect->SetAnchoredPosition(p);
        }
    }
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                       pitch * static_cast<float>(itemCount_ + 2));
    // Until this is set, Wrap, OnScrolled and SnapToItem do nothing, so a list with fewer than two
    // items never snaps.
    loopBuilt_ = true;
    // Open on the first real item.
    MoveContent(centerPosX_ - ChildCentreX(1));
}

// A child that can't be measured reports the centre itself, so its offset is zero and nothing
// moves.
float InfiniteScrollSnap::ChildCentreX(int child) const {
    engine::RectTransform* content = contentRect_.get();
    if (!content || child < 0 || child >= content->childCount()) return centerPosX_;
    auto* rect = engine::RectTransform::Of(content->GetChild(child));
    if (!rect) return centerPosX_;
    return rect->TransformPoint(glm::vec3(rect->rect().center(), 0)).x;
}

// A parent scaled to 0.5 gives w = 0.5 and scale = 2, so a world shift of 10 becomes 20 in
// anchored units.
void InfiniteScrollSnap::MoveContent(float dx) {
    engine::RectTransform* content = contentRect_.get();
    if (!content) return;
    // World units to the content's parent units (scaled canvases).
    float scale = 1;
    if (engine::Transform* parent = content->parent()) {
        const float w = parent->TransformPoint({1, 0, 0}).x - parent->TransformPoint({0, 0, 0}).x;
        if (std::abs(w) > 1e-6f) scale = 1.0f / w;
    }
    glm::vec2 p = content->anchoredPosition();
    p.x += dx * scale;
    content->SetAnchoredPosition(p);
}

int InfiniteScrollSnap::NearestChild() const {
    engine::RectTransform* content = contentRect_.get();
    if (!content) return -1;
    int best = -1;
    float bestDistance = 0;
    for (int k = 0; k < content->childCount(); ++k) {
        // Without this skip such a child would count as distance 0 and win. On equal distances the
        // lower index stays.
        if (!engine::RectTransform::Of(content->GetChild(k))) continue;
        const float d = std::abs(ChildCentreX(k) - centerPosX_);
        if (best < 0 || d < bestDistance) best = k, bestDistance = d;
    }
    return best;
}

void InfiniteScrollSnap::Wrap() {
    if (!loopBuilt_) return;
    const int nearest = NearestChild();
    engine::RectTransform* content = contentRect_.get();
    if (!content || nearest < 0) return;
    // Measured between two children in world units, so the canvas scale is already in it. With 3
    // items and child 0 nearest, the content moves left by 3 pitches and child 3 takes its place;
    // from child 4 it moves right and child 1 does.
    const float pitchWorld = ChildCentreX(1) - ChildCentreX(0);
    // On the copy of the last item: jump to the last item itself; on the copy of the first: to the first.
    if (nearest == 0)
        MoveContent(-pitchWorld * static_cast<float>(itemCount_));
    else if (nearest == itemCount_ + 1)
        MoveContent(pitchWorld * static_cast<float>(itemCount_));
}

void InfiniteScrollSnap::OnScrolled(glm::vec2) {
    // Events during a snap are ignored, so the easing's own movement can't start the timer again.
    if (isSnapping_ || !loopBuilt_) return;
    pauseCheck_.Kill();
    pauseCheck_ = engine::Tweens::DelayedCall(0.2f, [self = engine::Ref<InfiniteScrollSnap>(this)] {
        if (!self) return;
        self->targetChild_ = -1;
        self->isSnapping_ = true;
    });
}

void InfiniteScrollSnap::SnapToItem(int index) {
    if (!loopBuilt_ || index < 0 || index >= itemCount_) return;
    // A pending check would otherwise fire during the approach, reset targetChild_ to -1 and steer
    // to the nearest child instead.
    pauseCheck_.Kill();
    // Child 0 is the copy of the last item, so item 0 is child 1.
    targetChild_ = index + 1;
    isSnapping_ = true;
}

void InfiniteScrollSnap::Update() {
    if (!isSnapping_) return;
    const int child = targetChild_ >= 0 ? targetChild_ : NearestChild();
    if (child < 0) {
        isSnapping_ = false;
        return;
    }
    const float offset = centerPosX_ - ChildCentreX(child);
    if (std::abs(offset) > 1) {
        // At 0.02 s a frame and speed 10, a fifth of the offset is closed: 100 shrinks to 80. The
        // cap at 1 keeps a long frame from overshooting the centre.
        MoveContent(offset * std::min(1.0f, engine::Time::deltaTime() * snapSpeed));
        if (engine::ScrollRect* scroll = scrollView.get()) scroll->StopMovement();
        return;
    }
    // Only a snap to the nearest child can end on a copy; SnapToItem targets children 1 to
    // itemCount_, so it needs no wrap.
    if (targetChild_ < 0) {
        MoveContent(offset);
        Wrap();
    }
    targetChild_ = -1;
    isSnapping_ = false;
}

}  // namespace game
