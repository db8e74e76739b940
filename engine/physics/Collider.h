// Base of the collision shapes on scene objects. A collider belongs to the nearest enabled Rigidbody on
// its object or above it (a body's shape is the compound of its enabled colliders on active objects
// down to the next body); without one it is static. Shapes follow the object's world scale. A trigger
// collides with nothing and reports what enters and leaves it (TriggerHandler).
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
class PhysicsWorld;
}  // namespace physics_detail

// The shape a collider stands for, in its own object's space (before that object's scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexHull };
    Kind kind = Kind::Box;
    glm::vec3 center{0};
    glm::vec3 size{1};                               // box
    float radius = 0.5f;                             // sphere, capsule
    float height = 2.0f;                             // capsule, end to end
    int direction = 1;                               // capsule axis: 0 x, 1 y, 2 z
    const std::vector<glm::vec3>* points = nullptr;  // convex hull
};

class Collider : public Component {
  public:
    Collider() = default;
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool v);
    // The material (null: the default one). Shared: changing it changes every collider using it.
    const std::shared_ptr<PhysicsMaterial>& material() const { return material_; }
    const std::shared_ptr<PhysicsMaterial>& sharedMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<PhysicsMaterial> m);
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial> m) { SetMaterial(std::move(m)); }
    const PhysicsMaterial& effectiveMaterial() const {
        return material_ ? *material_ : PhysicsMaterial::Default();
    }

    // The body this collider is part of, or null (static or not registered).
    Rigidbody* attachedRigidbody() const;
    // World-space bounds of the shape; empty at the object's position while the collider is disabled or
    // its object inactive.
    Bounds bounds() const;
    // Casts a ray against this collider alone (also a trigger); none when disabled or missed.
    std::optional<RaycastHit> Raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity()) const;

    virtual ColliderShape shape() const = 0;
    // The shape's bounds in its own object's space.
    Bounds localBounds() const;

  protected:
    Collider(const Collider& other);
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when their shape's parameters change.
    void ShapeChanged();

  private:
    friend class physics_detail::PhysicsWorld;
    bool isTrigger_ = false;
    std::shared_ptr<PhysicsMaterial> material_;
    physics_detail::ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
