/*
 * Passes the static calls on to the one PhysicsWorld, which W() fetches and which is created on
 * first use, so even a getter can bring it into being. The layer functions work on the shared
 * matrix directly, and a change to it must then be pushed to the objects already in the world.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace physics_detail {
// Defined at the end of PhysicsWorld.cpp, so the signatures must stay the same in both places.
std::array<unsigned, 32>& LayerMatrix();
bool LayersCollide(int a, int b);
}  // namespace physics_detail

namespace {
physics_detail::PhysicsWorld& W() {
    return physics_detail::PhysicsWorld::Get();
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return W().Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, int layerMask) {
    return W().Raycast(origin, direction, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, int layerMask) {
    return W().OverlapBox(center, halfExtents, orientation, layerMask);
}

void Physics::SyncTransforms() {
    W().Sync();
}
bool Physics::autoSyncTransforms() {
    return W().autoSync;
}
// When off, queries see the poses of the last sync; a step still syncs first.
void Physics::SetAutoSyncTransforms(bool v) {
    W().autoSync = v;
}

glm::vec3 Physics::gravity() {
    return W().gravity();
}
void Physics::SetGravity(const glm::vec3& g) {
    W().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto& m = physics_detail::LayerMatrix();
    // Ignoring layers 3 and 5 clears bit 5 of row 3, then bit 3 of row 5; both are written because
    // lookups read a single row.
    auto set = [&](int row, int col) {
        if (ignore)
            m[static_cast<size_t>(row)] &= ~(1u << col);
        else
            m[static_cast<size_t>(row)] |= 1u << col;
    };
    set(a, b);
    set(b, a);
    // Objects carry masks computed from the matrix earlier; this recomputes them and ends trigger
    // pairs whose layers no longer meet.
    W().RefreshLayerMatrix();
}

// A layer outside 0 to 31 counts as ignored.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !physics_detail::LayersCollide(a, b);
}

int Physics::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer >= 32) return 0;
    return static_cast<int>(physics_detail::LayerMatrix()[static_cast<size_t>(layer)]);
}

bool Physics::autoSimulation() {
    return W().autoSimulate;
}
void Physics::SetAutoSimulation(bool v) {
    W().autoSimulate = v;
}
// Works with auto simulation on too; a step of zero or less does nothing.
void Physics::Simulate(float step) {
    W().Step(step);
}

int Physics::bodyCount() {
    return W().bodyCount();
}
int Physics::awakeBodyCount() {
    return W().awakeBodyCount();
}

}  // namespace engine
