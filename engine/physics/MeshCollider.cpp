#include "engine/physics/MeshCollider.h"

#include "engine/physics/ConvexHull.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    Rebuild();
}

void MeshCollider::SetMaxHullPoints(int n) {
    maxHullPoints_ = n < 4 ? 4 : n;
    Rebuild();
}

void MeshCollider::Rebuild() {
    points_ = mesh_ ? ConvexHull::Compute(mesh_->vertices(), maxHullPoints_) : std::vector<glm::vec3>();
    ShapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::ConvexHull;
    s.points = &points_;
    return s;
}

}  // namespace engine
