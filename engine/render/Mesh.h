// A triangle mesh: positions with optional normals, uvs and colours, one triangle list per sub-mesh
// (drawn with the renderer's material of the same index) and its local bounds. Front faces wind
// clockwise seen from the front, as in the engine's left-handed world. GPU back ends keep a copy keyed
// on meshId() and refresh it when revision() moves.
#pragma once

#include "engine/object/Object.h"
#include "engine/render/Bounds.h"
#include "engine/render/Color.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh : public Object {
  public:
    Mesh();
    ~Mesh() override;
    Mesh(const Mesh& other);  // a copy with its own id

    static std::shared_ptr<Mesh> Create(std::string name = "Mesh");

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<glm::vec3> v);
    const std::vector<glm::vec3>& normals() const { return normals_; }
    void SetNormals(std::vector<glm::vec3> n);
    const std::vector<glm::vec2>& uv() const { return uv_; }
    void SetUVs(std::vector<glm::vec2> uv);
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> c);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // Indices of a sub-mesh, three per triangle; out-of-range indices are dropped with a warning.
    const std::vector<uint32_t>& GetTriangles(int subMesh) const;
    void SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    // Triangles of every sub-mesh.
    int triangleCount() const;

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    // Area-weighted normals per vertex (vertices shared by triangles get smoothed normals).
    void RecalculateNormals();
    void Clear();

    uint64_t meshId() const { return meshId_; }
    uint64_t revision() const { return revision_; }

    // Ids of meshes destroyed since the last call; back ends free their GPU copies.
    static std::vector<uint64_t> TakeReleasedIds();

  private:
    void Touch() { ++revision_; }

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Bounds bounds_;
    uint64_t meshId_;
    uint64_t revision_ = 1;
};

}  // namespace engine
