// What a ray met: the collider, its body (if any), the point and surface normal in world space and the
// distance from the ray's origin. Valid for the frame it was made in.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;

    Transform* transform() const;
};

}  // namespace engine
