// The scene's physics: queries (rays and boxes against colliders, filtered by layer), gravity, the
// layer collision matrix and the stepping. The world steps after each FixedUpdate pass of game time
// (nothing while game time is frozen); transforms moved outside physics reach the bodies before each
// step and each query, or at once on SyncTransforms.
#pragma once

#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Collider;

class Physics {
  public:
    // Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int AllLayers = -1;

    // The nearest collider the ray meets; triggers, disabled colliders and inactive objects are never hit.
    static std::optional<RaycastHit> Raycast(const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             int layerMask = DefaultRaycastLayers);
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             int layerMask = DefaultRaycastLayers);
    // The colliders overlapping a box (triggers excluded).
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                             int layerMask = AllLayers);

    // Brings every body up to date with its transform now.
    static void SyncTransforms();
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool v);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    // The collision matrix: layers a and b meet unless ignored (by default "PreviewItems" meets only
    // itself).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // The layers a layer meets.
    static int GetLayerCollisionMask(int layer);

    // Off: the world steps only on Simulate.
    static bool autoSimulation();
    static void SetAutoSimulation(bool v);
    static void Simulate(float step);

    // Bodies in the world and how many of them are awake (benchmarks read it).
    static int bodyCount();
    static int awakeBodyCount();
};

}  // namespace engine
