/*
 * Gives a collider the convex hull of its mesh, thinned to a point budget. Setting the mesh or the
 * budget runs Rebuild, which fetches the points from HullOf and then reports the change. HullOf
 * keeps one cache for all colliders, so those with the same mesh, revision and budget share one
 * point list.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/ConvexHull.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    Rebuild();
}

void MeshCollider::SetMaxHullPoints(int n) {
    // ConvexHull::Compute has the same floor; applying it here too keeps budgets of 3 and 4 from
    // making separate cache entries.
    maxHullPoints_ = n < 4 ? 4 : n;
    Rebuild();
}

namespace {

struct HullKey {
    const Mesh* mesh;
    std::uint64_t revision;
    int maxPoints;
    bool operator==(const HullKey&) const = default;
};
struct HullKeyHash {
    std::size_t operator()(const HullKey& k) const {
        std::size_t h = std::hash<const void*>()(k.mesh);
        h ^= std::hash<std::uint64_t>()(k.revision) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        h ^= std::hash<int>()(k.maxPoints) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};
struct HullEntry {
    std::weak_ptr<Mesh> mesh;  // a dead mesh's address may come back for another mesh
    std::shared_ptr<const std::vector<glm::vec3>> points;
};

// The mesh must not be null. The lock is held while the hull is computed, so two threads cannot
// compute the same one twice.
std::shared_ptr<const std::vector<glm::vec3>> HullOf(const std::shared_ptr<Mesh>& mesh, int maxPoints) {
    static std::mutex lock;
    static std::unordered_map<HullKey, HullEntry, HullKeyHash> hulls;
    static std::size_t pruneAt = 64;
    const HullKey key{mesh.get(), mesh->revision(), maxPoints};
    std::lock_guard guard(lock);
    if (auto it = hulls.find(key); it != hulls.end()) {
        if (it->second.mesh.lock() == mesh) return it->second.points;
        hulls.erase(it);
    }
    if (hulls.size() >= pruneAt) {
        std::erase_if(hulls, [](const auto& entry) { return entry.second.mesh.expired(); });
        // The limit follows what survived, so sweeps stay rare: 50 entries left set it to 100, 10
        // left set it to 64.
        pruneAt = std::max<std::size_t>(64, hulls.size() * 2);
    }
    auto points =
        std::make_shared<const std::vector<glm::vec3>>(ConvexHull::Compute(mesh->vertices(), maxPoints));
    hulls[key] = HullEntry{mesh, points};
    return points;
}

}  // namespace

const std::shared_ptr<const std::vector<glm::vec3>>& MeshCollider::Empty() {
    static const auto empty = std::make_shared<const std::vector<glm::vec3>>();
    return empty;
}

void MeshCollider::Rebuild() {
    points_ = mesh_ ? HullOf(mesh_, maxHullPoints_) : Empty();
    ShapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::ConvexHull;
    // Borrowed from points_, so the shape must not be kept past the next Rebuild or this
    // collider's life.
    s.points = points_.get();
    return s;
}

}  // namespace engine
