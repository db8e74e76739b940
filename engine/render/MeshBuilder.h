// Builds meshes in code from primitives (boxes, spheres, cylinders, cones, tori, surfaces of revolution,
// extruded outlines, faceted gems), each placed by the current matrix, coloured by the current colour
// and added to the current sub-mesh. Procedural models (the gifts) are made with it.
#pragma once

#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class MeshBuilder {
  public:
    // What follows goes to this sub-mesh (drawn with the renderer's material of that index).
    void SetSubMesh(int index);
    int subMesh() const { return subMesh_; }
    void SetColor(const Color& c) { color_ = c; }
    Color color() const { return color_; }
    // The matrix applied to what follows.
    void SetMatrix(const glm::mat4& m) { matrix_ = m; }
    const glm::mat4& matrix() const { return matrix_; }
    void PushMatrix(const glm::mat4& m) {
        stack_.push_back(matrix_);
        matrix_ = matrix_ * m;
    }
    void PopMatrix();

    // Raw geometry in local coordinates (transformed by the matrix); triangles wind clockwise seen
    // from the front. Answers the index of the first vertex added.
    uint32_t AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv = {0, 0});
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A flat quad a-b-c-d (clockwise from the front).
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);

    void AddBox(const glm::vec3& center, const glm::vec3& size);
    // A box with its edges cut at 45 degrees by `bevel` (flat-shaded).
    void AddBeveledBox(const glm::vec3& center, const glm::vec3& size, float bevel);
    void AddSphere(const glm::vec3& center, float radius, int segments = 16, int rings = 10);
    void AddEllipsoid(const glm::vec3& center, const glm::vec3& radii, int segments = 16, int rings = 10);
    // Along +y from `base`; capped ends.
    void AddCylinder(const glm::vec3& base, float radius, float height, int segments = 16, bool caps = true);
    void AddCone(const glm::vec3& base, float radius, float height, int segments = 16);
    // In the xz plane around `center`.
    void AddTorus(const glm::vec3& center, float majorRadius, float minorRadius, int segments = 20,
                  int sides = 8);
    // A surface of revolution about +y: profile points are (radius, height) from bottom to top.
    // Smooth normals along the profile; `segments` around.
    void AddLathe(const std::vector<glm::vec2>& profile, int segments = 20);
    // A flat outline in the xy plane (either winding; convex or star-shaped around its centroid)
    // extruded along z from -depth/2 to +depth/2.
    void AddExtrusion(const std::vector<glm::vec2>& outline, float depth);
    // A cut stone: a crown and a pavilion of `facets` sides (flat-shaded), table on top (+y).
    void AddGem(const glm::vec3& center, float radius, float height, int facets = 8);
    // A four-pointed star (two crossed diamonds), for sparkles.
    void AddSparkle(const glm::vec3& center, float size);

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    int triangleCount() const;
    const std::vector<glm::vec3>& positions() const { return positions_; }

    std::shared_ptr<Mesh> Build(std::string name) const;
    void Clear();

  private:
    glm::vec3 P(const glm::vec3& p) const { return glm::vec3(matrix_ * glm::vec4(p, 1)); }
    glm::vec3 N(const glm::vec3& n) const;

    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    int subMesh_ = 0;
    Color color_ = Color::white();
    glm::mat4 matrix_{1.0f};
    std::vector<glm::mat4> stack_;
};

}  // namespace engine
