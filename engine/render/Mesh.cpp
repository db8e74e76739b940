/*
 * Holds a mesh's vertex data, its triangles per sub-mesh and its bounds, under an id of its own
 * that is handed back on destruction and collected through TakeReleasedIds. Vertices go in before
 * triangles, since SetTriangles checks indices against the vertices present at that moment. Bounds
 * and normals do not follow new vertices by themselves: they are recomputed on request.
 */
#include "engine/render/Mesh.h"

#include "engine/log/Debug.h"
#include "engine/render/ReleasedIds.h"

#include <fmt/format.h>

namespace engine {

namespace {
// Leaked on purpose, as for textures: meshes held by other statics die late.
ReleasedIds& Ids() {
    static auto* ids = new ReleasedIds;
    return *ids;
}
const std::vector<uint32_t>& Empty() {
    static const std::vector<uint32_t> none;
    return none;
}
}  // namespace

Mesh::Mesh() : meshId_(Ids().Next()) {}

// A copy draws a new id, so destroying one of the two does not release the other's.
Mesh::Mesh(const Mesh& other)
    : Object(other),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds_),
      meshId_(Ids().Next()) {}

Mesh::~Mesh() {
    Ids().Release(meshId_);
}

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
    auto m = std::make_shared<Mesh>();
    m->SetName(std::move(name));
    return m;
}

std::vector<uint64_t> Mesh::TakeReleasedIds() {
    return Ids().Take();
}

void Mesh::SetVertices(std::vector<glm::vec3> v) {
    vertices_ = std::move(v);
    Touch();
}
void Mesh::SetNormals(std::vector<glm::vec3> n) {
    normals_ = std::move(n);
    Touch();
}
void Mesh::SetUVs(std::vector<glm::vec2> uv) {
    uv_ = std::move(uv);
    Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // At least one sub-mesh remains; lowering the count discards the triangles of the last ones.
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    Touch();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // A bad index yields a static empty list, because a reference to a local one would dangle.
    if (subMesh < 0 || subMesh >= subMeshCount()) return Empty();
    return subMeshes_[static_cast<size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    // Whole triangles only: 7 indices are cut to 6.
    indices.resize(indices.size() / 3 * 3);
    const auto n = static_cast<uint32_t>(vertices_.size());
    // Compacts in place; kept never passes t, so nothing unread is overwritten. With 10 vertices,
    // the indices 0 1 2 3 4 12 keep the first triangle and lose the second, as 12 >= 10.
    size_t kept = 0;
    for (size_t t = 0; t < indices.size(); t += 3) {
        if (indices[t] >= n || indices[t + 1] >= n || indices[t + 2] >= n) continue;
        indices[kept++] = indices[t];
        indices[kept++] = indices[t + 1];
        indices[kept++] = indices[t + 2];
    }
    if (kept != indices.size())
        Debug::LogWarning(fmt::format("[Mesh] {}: {} triangles point past the {} vertices and were dropped",
                                      RawName(), (indices.size() - kept) / 3, n));
    indices.resize(kept);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    Touch();
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    glm::vec3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> n(vertices_.size(), glm::vec3(0));
    for (const auto& tris : subMeshes_) {
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const glm::vec3& a = vertices_[tris[t]];
            const glm::vec3& b = vertices_[tris[t + 1]];
            const glm::vec3& c = vertices_[tris[t + 2]];
            // Front faces wind clockwise seen from the front; in the engine's left-handed world
            // (b - a) x (c - a) then points out of the front. Its length weighs by area.
            glm::vec3 f = glm::cross(b - a, c - a);
            // Faces that share a vertex add up there, which smooths the shading across them;
            // vertices duplicated at one position stay separate.
            n[tris[t]] += f;
            n[tris[t + 1]] += f;
            n[tris[t + 2]] += f;
        }
    }
    for (auto& v : n) {
        float len = glm::length(v);
        // Unused vertices and cancelling faces leave a near-zero sum, which gets an up vector
        // instead of a division by zero.
        v = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // One empty sub-mesh stays, the same minimum that SetSubMeshCount keeps.
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
    Touch();
}

}  // namespace engine
