/*
 * Derives a rectangle's size and position from its parent's rectangle, its anchors, pivot and
 * sizeDelta. The local position is what is stored; the anchored position is computed from it and
 * the parent rectangle it was last matched with (cachedParent_). SyncWithParent therefore has to
 * run after a parent's size changes, and setters that depend on the anchored position call it
 * first. Sizes are cached against a global epoch, which changes to size, anchors, pivot or parent
 * raise.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/LayoutRebuilder.h"

#include "engine/render/Camera.h"

namespace engine {

RectTransform::RectTransform(const RectTransform& other)
    : ComponentBase<RectTransform, Transform>(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      cachedParent_(other.cachedParent_),
      hasCachedParent_(other.hasCachedParent_) {
    layoutDriven_ = true;
}

// The lookup is repeated only when the parent pointer changes. Without a parent rectangle the
// result is empty, so the size comes from sizeDelta alone.
Rect RectTransform::ParentRect() const {
    const Transform* p = parent();
    if (p != parentSeen_) {
        parentSeen_ = p;
        parentRect_ = RectTransform::Of(p);
    }
    return parentRect_ ? parentRect_->rect() : Rect(0, 0, 0, 0);
}

// The point between the anchors at the pivot's fraction: for a parent from x -100 to 100, anchors
// 0.5 and 1 and pivot 0.5 give 0.75, so x = 50.
glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    glm::vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.min() + parent.size() * a;
}

namespace {
// Bumped by every change that can alter a rectangle's size anywhere (anchors, size, pivot, parent), so
// that rect() can answer from its cache in the (usual) frames where nothing changed.
uint64_t g_sizeEpoch = 1;
}  // namespace

void RectTransform::Changed() {
    ++rectRevision_;
    SetHasChanged(true);
    LayoutRebuilder::MarkLayoutDirty();
}

// Invalidates the cached size of all rectangles, since those below this one may depend on it.
void RectTransform::SizeChanged() {
    ++g_sizeEpoch;
    Changed();
}

void RectTransform::MoveLocal(glm::vec3 p) {
    if (p == localPosition()) return;
    SetLocalPosition(p);
}

// A parent width of 200 with anchors 0.25 to 0.75 and sizeDelta 20 gives 120; with pivot 0.5 the
// rectangle starts at x = -60, as the origin is the pivot. A stale cache makes the call climb
// through the parents.
Rect RectTransform::rect() const {
    if (rectEpoch_ == g_sizeEpoch) return rectCache_;
    Rect p = ParentRect();
    glm::vec2 size = p.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    rectCache_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    rectEpoch_ = g_sizeEpoch;
    return rectCache_;
}

void RectTransform::SyncWithParent() {
    Rect p = ParentRect();
    // The first call only records the parent's rectangle. Later, if a centred parent grows from
    // 200 to 300 wide, a child anchored at its right edge moves by 50.
    if (hasCachedParent_ && !(p == cachedParent_)) {
        // Keep the anchored position: move the local position by the change of the anchor point.
        glm::vec2 delta = AnchorReference(p) - AnchorReference(cachedParent_);
        glm::vec3 lp = localPosition();
        cachedParent_ = p;
        MoveLocal({lp.x + delta.x, lp.y + delta.y, lp.z});
        Changed();
    }
    cachedParent_ = p;
    hasCachedParent_ = true;
}

// Records the new parent's rectangle without moving, so the local position stays and the anchored
// position may change.
void RectTransform::OnParentChangedInternal() {
    ++g_sizeEpoch;
    cachedParent_ = ParentRect();
    hasCachedParent_ = true;
    Changed();
}

glm::vec2 RectTransform::anchoredPosition() const {
    // Uses the recorded rectangle even if the parent has since been resized; the current one would
    // give a false offset until the next sync.
    Rect p = hasCachedParent_ ? cachedParent_ : ParentRect();
    glm::vec3 lp = localPosition();
    return glm::vec2(lp.x, lp.y) - AnchorReference(p);
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // Brings cachedParent_ up to date before the anchor point is taken from it.
    SyncWithParent();
    glm::vec2 ref = AnchorReference(cachedParent_);
    glm::vec3 lp = localPosition();
    glm::vec3 next(ref.x + v.x, ref.y + v.y, lp.z);
    if (next == lp) return;
    SetLocalPosition(next);
    Changed();
}

glm::vec3 RectTransform::anchoredPosition3D() const {
    glm::vec2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 v) {
    // Sets x and y first; z has no anchor and is written straight to the local position.
    SetAnchoredPosition({v.x, v.y});
    glm::vec3 lp = localPosition();
    SetLocalPosition({lp.x, lp.y, v.z});
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    SyncWithParent();
    // Read under the old anchors and written back under the new ones, so the anchored position
    // keeps its value while the local position changes.
    glm::vec2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SizeChanged();
    SetAnchoredPosition(ap);
}

void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_) return;
    SyncWithParent();
    glm::vec2 ap = anchoredPosition();
    pivot_ = v;
    SizeChanged();
    SetAnchoredPosition(ap);
}

// Needs no repositioning, because the anchor point does not depend on sizeDelta.
void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    SizeChanged();
}

// With anchored position 10, sizeDelta 100 and pivot 0.5, the lower offset is -40 and the upper
// one 60.
glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (glm::vec2(1) - pivot_);
}

// Moves the lower left corner and leaves the upper right where it is: with pivot 0.5, an offset of
// 20 shrinks the size by 20 and shifts the position by 10.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 offset = v - offsetMin();
    if (offset == glm::vec2(0)) return;
    sizeDelta_ -= offset;
    SizeChanged();
    SetAnchoredPosition(anchoredPosition() + offset * (glm::vec2(1) - pivot_));
}

// The mirror case: the position shifts by the pivot's share, which holds the lower left corner in
// place.
void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 offset = v - offsetMax();
    if (offset == glm::vec2(0)) return;
    sizeDelta_ += offset;
    SizeChanged();
    SetAnchoredPosition(anchoredPosition() + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    glm::vec2 sd = sizeDelta_;
    Rect p = ParentRect();
    float parentSize = i == 0 ? p.width : p.height;
    // Solves the formula in rect() for sizeDelta: size 150 in a parent of 200 with anchors 0 and 1
    // needs -50.
    sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

// Puts both anchors of one axis on the given edge, so the size no longer follows the parent there;
// the other axis keeps its anchors and anchored position.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    glm::vec2 amin = anchorMin_, amax = anchorMax_;
    amin[axis] = anchor;
    amax[axis] = anchor;
    SyncWithParent();
    glm::vec2 ap = anchoredPosition();
    if (amin != anchorMin_ || amax != anchorMax_ || sizeDelta_[axis] != size) {
        anchorMin_ = amin;
        anchorMax_ = amax;
        sizeDelta_[axis] = size;
        SizeChanged();
    }
    // The position is that of the pivot, and y points up: size 40, inset 10 and pivot 0.5 give 30
    // from the left edge and -30 from the top.
    ap[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    SetAnchoredPosition(ap);
}

// Zero sizeDelta with full anchors makes the rectangle cover its parent exactly, whatever the
// pivot.
void RectTransform::StretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    SizeChanged();
    SetAnchoredPosition({0, 0});
}

// Lower left, upper left, upper right, lower right.
std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {glm::vec3(r.x, r.y, 0), glm::vec3(r.x, r.yMax(), 0), glm::vec3(r.xMax(), r.yMax(), 0),
            glm::vec3(r.xMax(), r.y, 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    const glm::mat4& m = localToWorldMatrix();
    for (auto& p : c) p = glm::vec3(m * glm::vec4(p, 1));
    return c;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              glm::vec2 screenPoint, const Camera* camera,
                                                              glm::vec3& worldPoint) {
    if (!rect) return false;
    if (!camera) {
        worldPoint = {screenPoint, rect->position().z};
        // Overlay canvases lie in the z = 0 plane of screen pixels; a rotated rect still gets the ray.
    }
    // Without a camera, the ray starts at the pixel far in front and runs along z, so a tilted
    // rectangle is hit at its true depth.
    Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{{screenPoint, -1000.0f}, {0, 0, 1}};
    glm::vec3 normal = rect->rotation() * glm::vec3(0, 0, -1);
    glm::vec3 origin = rect->position();
    float denom = glm::dot(ray.direction, normal);
    // The ray runs almost parallel to the rectangle's plane, so there is no usable intersection.
    if (std::abs(denom) < 1e-8f) return false;
    float t = glm::dot(origin - ray.origin, normal) / denom;
    // The plane lies behind the camera. Without a camera a negative distance is accepted.
    if (camera && t < 0) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              glm::vec2 screenPoint, const Camera* camera,
                                                              glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    glm::vec3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint,
                                                        const Camera* camera) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect->rect();
    // Edges count as inside.
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    // Without a camera, world x and y already are screen pixels.
    if (!camera) return {world.x, world.y};
    glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace engine
