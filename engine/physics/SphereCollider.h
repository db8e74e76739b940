// A sphere around `center`; its radius follows the largest axis of the object's scale.
#pragma once

#include "engine/physics/RoundCollider.h"

namespace engine {

class SphereCollider : public ComponentBase<SphereCollider, RoundCollider> {
  public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    ColliderShape shape() const override { return RoundShape(ColliderShape::Kind::Sphere); }
};

}  // namespace engine
