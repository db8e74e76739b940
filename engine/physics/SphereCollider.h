// A sphere around `center`; its radius follows the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public ComponentBase<SphereCollider, Collider> {
  public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c) {
        center_ = c;
        ShapeChanged();
    }
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.center = center_;
        s.radius = radius_;
        return s;
    }

  private:
    glm::vec3 center_{0};
    float radius_ = 0.5f;
};

}  // namespace engine
