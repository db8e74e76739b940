/*
 * Ties a collider to the physics world and answers questions about its shape. Enabling registers
 * it and disabling unregisters it; in between, changes to the shape or trigger flag are passed on
 * only while entry_ is set. Bounds are worked out from what the subclass's shape() returns,
 * without asking the world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

// entry_ is left out and stays null, so a copy never shares the original's registration and gets
// its own through OnEnable.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), material_(other.material_) {}

Collider::~Collider() = default;

void Collider::OnEnable() {
    physics_detail::PhysicsWorld::Get().Register(this);
}

void Collider::OnDisable() {
    if (auto* w = physics_detail::PhysicsWorld::Existing()) w->Unregister(this);
}

void Collider::ShapeChanged() {
    if (entry_)
        if (auto* w = physics_detail::PhysicsWorld::Existing()) w->ShapeChanged(this);
}

void Collider::SetIsTrigger(bool v) {
    if (isTrigger_ == v) return;
    isTrigger_ = v;
    if (entry_)
        if (auto* w = physics_detail::PhysicsWorld::Existing()) w->TriggerChanged(this);
}

void Collider::SetMaterial(std::shared_ptr<PhysicsMaterial> m) {
    material_ = std::move(m);  // read by every new contact
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* go = gameObject(); go;) {
        // A disabled body does not end the search; the walk goes on to the next ancestor.
        if (auto* b = go->GetComponent<Rigidbody>(); b && b->isActiveAndEnabled()) return b;
        Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

Bounds Collider::localBounds() const {
    const ColliderShape s = shape();
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return Bounds(s.center, glm::abs(s.size));
        case ColliderShape::Kind::Sphere:
            return Bounds(s.center, glm::vec3(std::abs(s.radius) * 2));
        case ColliderShape::Kind::Capsule: {
            glm::vec3 size(std::abs(s.radius) * 2);
            // The height includes both round ends, so it cannot be less than the diameter: radius
            // 0.5 with height 0.4 gives 1.0 along the axis. The clamp keeps the index within the
            // vector.
            size[std::clamp(s.direction, 0, 2)] = std::max(std::abs(s.height), std::abs(s.radius) * 2);
            return Bounds(s.center, size);
        }
        case ColliderShape::Kind::ConvexHull: {
            if (!s.points || s.points->empty()) return Bounds(s.center, glm::vec3(0));
            // Starting from the first point rather than zero keeps the origin out of the bounds of
            // a hull that lies away from it.
            glm::vec3 lo = s.points->front(), hi = lo;
            for (const glm::vec3& p : *s.points) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            return Bounds::FromMinMax(lo, hi);
        }
    }
    return {};
}

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled()) return Bounds(transform()->position(), glm::vec3(0));
    return localBounds().Transformed(transform()->localToWorldMatrix());
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    auto* w = physics_detail::PhysicsWorld::Existing();
    if (!w || !entry_) return std::nullopt;
    return w->RaycastCollider(this, ray.origin, ray.direction, maxDistance);
}

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
