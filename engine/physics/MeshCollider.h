// The convex hull of a mesh's vertices (reduced to at most `maxHullPoints` points spread over its
// surface). Only convex: a hull collides on any body.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

class MeshCollider : public ComponentBase<MeshCollider, Collider> {
  public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider&) = default;

    static constexpr int kDefaultMaxHullPoints = 255;

    Mesh* sharedMesh() const { return mesh_.get(); }
    const std::shared_ptr<Mesh>& sharedMeshShared() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    bool convex() const { return true; }
    void SetConvex(bool) {}
    int maxHullPoints() const { return maxHullPoints_; }
    void SetMaxHullPoints(int n);
    // The hull's points in the object's space.
    const std::vector<glm::vec3>& hullPoints() const { return *points_; }

    ColliderShape shape() const override;

  private:
    void Rebuild();

    std::shared_ptr<Mesh> mesh_;
    int maxHullPoints_ = kDefaultMaxHullPoints;
    // Shared by every collider of the same mesh (its revision) and budget: a gift's many copies
    // compute their hull once.
    std::shared_ptr<const std::vector<glm::vec3>> points_ = Empty();

    static const std::shared_ptr<const std::vector<glm::vec3>>& Empty();
};

}  // namespace engine
