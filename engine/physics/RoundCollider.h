// Base of the round shapes (sphere, capsule): a `center` in the object's space and a `radius`.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class RoundCollider : public Collider {
  public:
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

  protected:
    RoundCollider() = default;
    RoundCollider(const RoundCollider&) = default;

    // The shape of `kind` with this centre and radius; subclasses add their own parameters.
    ColliderShape RoundShape(ColliderShape::Kind kind) const {
        ColliderShape s;
        s.kind = kind;
        s.center = center_;
        s.radius = radius_;
        return s;
    }

  private:
    glm::vec3 center_{0};
    float radius_ = 0.5f;
};

}  // namespace engine
