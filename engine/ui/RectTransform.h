// The transform of UI objects: a rectangle placed in its parent's rectangle by anchors (fractions of the
// parent), a pivot, an anchored position (pivot offset from the anchor point) and a size delta (size
// beyond the anchors' span). AddComponent<RectTransform>() replaces the plain transform in place.
#pragma once

#include "engine/core/Transform.h"
#include "engine/render/Rect.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

class Camera;

class RectTransform : public ComponentBase<RectTransform, Transform> {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() { layoutDriven_ = true; }
    RectTransform(const RectTransform& other);

    // The transform as a RectTransform, or null (a plain Transform); no dynamic_cast.
    static RectTransform* Of(Transform* t) {
        return t && t->layoutDriven() ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t && t->layoutDriven() ? static_cast<const RectTransform*>(t) : nullptr;
    }

    glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 v);
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 v);
    glm::vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(glm::vec3 v);
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 v);
    // Lower-left and upper-right corners relative to the anchors.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(glm::vec2 v);
    glm::vec2 offsetMax() const;
    void SetOffsetMax(glm::vec2 v);

    // The rectangle in local space (the pivot is at the origin).
    Rect rect() const;
    // Sets the size along an axis keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, with that size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Stretches over the whole parent.
    void StretchToParent();

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    std::array<glm::vec3, 4> GetLocalCorners() const;

    // Keeps the anchored position when the parent's rectangle changed since the last call (the UI
    // does this every frame before layout and drawing).
    void SyncWithParent();
    // Bumped whenever the rectangle's size or placement changes.
    uint64_t rectRevision() const { return rectRevision_; }

  protected:
    void OnParentChangedInternal() override;

  private:
    Rect ParentRect() const;
    glm::vec2 AnchorReference(const Rect& parent) const;
    void Changed();
    void SizeChanged();
    void MoveLocal(glm::vec3 p);

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100, 100};
    // The parent as a rect transform, looked up again when the parent changes.
    mutable const Transform* parentSeen_ = nullptr;
    mutable const RectTransform* parentRect_ = nullptr;
    mutable Rect rectCache_;
    mutable uint64_t rectEpoch_ = 0;
    Rect cachedParent_;
    bool hasCachedParent_ = false;
    uint64_t rectRevision_ = 1;
};

// Conversions between screen points and rectangles (screen points in pixels, origin lower-left).
class RectTransformUtility {
  public:
    // `camera` null: screen-overlay canvas (world units are screen pixels).
    [[nodiscard]] static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                                 glm::vec2 screenPoint, const Camera* camera,
                                                                 glm::vec2& localPoint);
    [[nodiscard]] static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                                 glm::vec2 screenPoint, const Camera* camera,
                                                                 glm::vec3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint,
                                             const Camera* camera = nullptr);
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
};

}  // namespace engine
