// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy itself:
// the parent, the ordered children (sibling order), lookup of children by name or path.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Transform : public ComponentBase<Transform> {
  public:
    Transform() = default;
    Transform(const Transform& other);  // copies the local pose, not the hierarchy
    ~Transform() override = default;

    // Whether the local pose comes from a rectangle laid out in the parent's (a UI RectTransform); lets
    // the UI tell its transforms apart without a dynamic_cast on every frame.
    bool layoutDriven() const { return layoutDriven_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/' ("Panel/Title").
    Transform* Find(std::string_view nameOrPath) const;
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() - 1 : 0); }
    void DetachChildren();
    // Bumped whenever any transform changes parent (systems that cache who is below whom compare it).
    static uint64_t hierarchyVersion();

    // Local pose
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    // Euler angles in degrees, applied z, then x, then y.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);

    // Bumped whenever this transform's world pose may have changed (by itself or through its parent).
    // A change further up reaches a descendant only through dirty-marking, which stops at transforms
    // already dirty: to watch a descendant of a watched transform, sum the revisions along the path.
    uint64_t poseRevision() const { return poseRevision_; }

    // Set whenever the pose changes; cleared by whoever consumes it.
    bool hasChanged() const { return hasChanged_; }
    void SetHasChanged(bool v) { hasChanged_ = v; }

    // The local matrix of this transform (overridden by layout-driven transforms).
    virtual glm::mat4 LocalMatrix() const;

  protected:
    bool layoutDriven_ = false;
    // A transform lives and dies with its object.
    std::string_view DestroyRefusal() const override {
        return "[Object] Destroying the Transform component is not permitted; destroy the object instead.";
    }
    // Marks this transform and its descendants as moved.
    void Invalidate();
    // Called after the parent changed (layout-driven transforms recompute here).
    virtual void OnParentChangedInternal() {}

  private:
    friend class GameObject;
    friend struct CloneSupport;
    friend struct LifeCycle;

    void InsertChild(std::shared_ptr<GameObject> child, int index);
    std::shared_ptr<GameObject> RemoveChild(GameObject* child);

    Transform* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    bool hasChanged_ = true;
    uint64_t poseRevision_ = 1;
};

}  // namespace engine
