/*
 * Moves a content rectangle within a viewport by drag, wheel, inertia and elastic return. Limits
 * are worked out in the viewport's local space: UpdateBounds caches the view and content boxes,
 * and CalculateOffset reads them, so they must be current before it is called. Drag and wheel
 * handlers set the position directly. LateUpdate then handles inertia and spring-back, measures
 * velocity during a drag, and raises the change event when the view, the content box or the
 * position differs from what was last reported.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How far content visibly moves when pulled `over` past its edge; it nears viewSize without
// reaching it. Pulling 100 in a view of 400 gives (1 - 1 / 1.1375) * 400, about 48. The sign
// follows `over`.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring step, with a polynomial standing in for the exponential decay.
// `velocity` is read and updated, so the caller must carry it from frame to frame.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would pass the target ends exactly on it with no velocity, so the spring doesn't
    // swing back.
    if ((originalTo - current > 0) == (out > originalTo)) {
        out = originalTo;
        velocity = dt > 0 ? (out - originalTo) / dt : 0;
    }
    return out;
}
}  // namespace

// Falls back to this object's own rectangle; null if that is a plain transform.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return RectTransform::Of(transform());
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewport();
    RectTransform* content = content_.get();
    if (!view) return;
    Rect vr = view->rect();
    view_ = {vr.min(), vr.max()};
    if (!content) {
        contentBounds_ = {};
        return;
    }
    // A view scaled to nothing (a panel closed by scaling it to 0) has no inverse: the bounds stay as
    // they were rather than turning into infinities that would fling the content away.
    if (std::abs(glm::determinant(glm::mat3(view->localToWorldMatrix()))) < 1e-12f) return;
    // Takes content corners through world space into the view's space. The box around all four
    // then allows for scale and rotation between the two.
    glm::mat4 toView = view->worldToLocalMatrix() * content->localToWorldMatrix();
    auto corners = content->GetLocalCorners();
    glm::vec2 mn(1e30f), mx(-1e30f);
    for (auto& c : corners) {
        glm::vec2 p(toView * glm::vec4(c, 1));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    glm::vec2 size = mx - mn, centre = (mn + mx) * 0.5f, pivot = content->pivot();
    glm::vec2 excess = view_.size() - size;
    for (int a = 0; a < 2; ++a) {
        // For a view of 0..400 and content at 300..400 with pivot y = 1, the excess is 300: the
        // centre moves from 350 to 200 and the box becomes 0..400, still holding the content's top
        // edge.
        if (excess[a] > 0) {
            centre[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = view_.size()[a];
        }
    }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// The shift that brings the content, once moved by `delta`, back over the view; zero on an axis
// without a gap or with scrolling off. With a view of 0..400 and content of 0..1000, a delta of 50
// opens a gap on the left and gives -50.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0);
    if (movementType_ == MovementType::Unrestricted) return offset;
    glm::vec2 mn = contentBounds_.min, mx = contentBounds_.max;
    if (horizontal_) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = view_.max.x - mx.x, minOffset = view_.min.x - mn.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = view_.max.y - mx.y, minOffset = view_.min.y - mn.y;
        // The top edge is tested first here, as the left edge is above, so that edge wins if both
        // show a gap.
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// An axis that doesn't scroll keeps its current coordinate whatever the caller asked for. The
// bounds are refreshed after a move so that later reads match it.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 p) {
    RectTransform* content = content_.get();
    if (!content) return;
    glm::vec2 cur = content->anchoredPosition();
    if (!horizontal_) p.x = cur.x;
    if (!vertical_) p.y = cur.y;
    if (p != cur) {
        content->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Pressing stops content that is still gliding, even if no drag follows.
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position,
                                                                  e.pressEventCamera(), local))
        return;
    // Pointer and content positions are stored as a pair; OnDrag measures from both.
    pointerStart_ = local;
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_)
        return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position,
                                                                  e.pressEventCamera(), local))
        return;
    UpdateBounds();
    // Measured from the start of the drag, not added up per event, so the elastic resistance below
    // isn't applied on top of itself.
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    glm::vec2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        // The offset has put the content back on its edge; this lets it out again by the damped
        // distance only.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // The velocity is left as it is, for LateUpdate to carry on with.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    glm::vec2 delta = e.scrollDelta;
    delta.y *= -1;  // wheel up moves the content down
    // A list with one axis takes the stronger of the two wheel directions, so a vertical wheel
    // also scrolls a horizontal list.
    if (vertical_ && !horizontal_) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    glm::vec2 position = content_->anchoredPosition() + delta * scrollSensitivity_ * 20.0f;
    // Elastic content may overshoot here; LateUpdate pulls it back.
    if (movementType_ == MovementType::Clamped)
        position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.get();
    if (!content) return;
    UpdateBounds();
    if (std::abs(glm::determinant(glm::mat3(viewport() ? viewport()->localToWorldMatrix() : glm::mat4(1)))) < 1e-12f)
        return;  // nothing moves while the view is scaled to nothing
    float dt = Time::unscaledDeltaTime();
    glm::vec2 offset = CalculateOffset({0, 0});
    if (dt > 0 && !dragging_ && (offset != glm::vec2(0) || velocity_ != glm::vec2(0))) {
        glm::vec2 position = content->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType_ == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                // The target is the current position plus the offset, which is the edge itself.
                // Speeds under 1 are then cut to 0 so that the motion comes to an end.
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity_, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at a rate
                // of 0.1, a speed of 1000 falls to 100 after one second.
                velocity_[a] *= std::pow(decelerationRate_, dt);
                if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        // Has to run before prevPosition_ is updated below. Blending steadies the release speed: a
        // frame of 0.02 s takes over 20% of the newly measured velocity.
        glm::vec2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
        velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.0f, dt * 10);
    }
    if (view_.min != prevView_.min || view_.max != prevView_.max || contentBounds_.min != prevContent_.min ||
        contentBounds_.max != prevContent_.max || content->anchoredPosition() != prevPosition_) {
        onValueChanged_.Invoke(normalizedPosition());
        prevView_ = view_;
        prevContent_ = contentBounds_;
        prevPosition_ = content->anchoredPosition();
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    float cs = contentBounds_.size().x, vs = view_.size().x;
    // With nothing to scroll the division below would be by zero or less, so the result is just 0
    // or 1. Otherwise content of 1000 in a view of 400, starting 300 before it, gives 300 / 600 =
    // 0.5.
    if (cs <= vs + 1e-4f) return view_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
    return (view_.min.x - contentBounds_.min.x) / (cs - vs);
}

// With y pointing up, 0 means the bottom edges meet and 1 the top edges.
float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    float cs = contentBounds_.size().y, vs = view_.size().y;
    if (cs <= vs + 1e-4f) return view_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
    return (view_.min.y - contentBounds_.min.y) / (cs - vs);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = content_.get();
    if (!content) return;
    UpdateBounds();
    // The length outside the view: with 600 hidden, a value of 0.5 puts the content's lower edge
    // 300 before the view's.
    float hidden = contentBounds_.size()[axis] - view_.size()[axis];
    float contentMin = view_.min[axis] - value * hidden;
    // Local position in the parent of the content; content and view usually share a parent or nest.
    glm::vec3 lp = content->localPosition();
    float target = lp[axis] + contentMin - contentBounds_.min[axis];
    if (std::abs(lp[axis] - target) > 0.01f) {
        lp[axis] = target;
        content->SetLocalPosition(lp);
        // Stops inertia on this axis from carrying the content off the position just set.
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

}  // namespace engine
