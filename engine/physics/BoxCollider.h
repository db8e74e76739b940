// A box of `size` around `center`, in the object's space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// Holds a box's centre and size and hands them out as a ColliderShape; each setter stores its
// value before calling ShapeChanged, so a shape() read in response already sees it.
class BoxCollider : public ComponentBase<BoxCollider, Collider> {
  public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c) {
        center_ = c;
        ShapeChanged();
    }
    glm::vec3 size() const { return size_; }
    // Negative sizes are stored as given; localBounds takes their absolute value.
    void SetSize(const glm::vec3& s) {
        size_ = s;
        ShapeChanged();
    }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.center = center_;
        s.size = size_;
        return s;
    }

  private:
    glm::vec3 center_{0};
    glm::vec3 size_{1};
};

}  // namespace engine
