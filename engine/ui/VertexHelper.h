// Collects the vertices and triangles a graphic builds in its local space (OnPopulateMesh); mesh
// modifiers (shadows, outlines) read and rewrite them.
#pragma once

#include "engine/render/UIVertex.h"

#include <cstdint>
#include <vector>

namespace engine {

class VertexHelper {
  public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddVert(glm::vec3 position, const Color& color, glm::vec2 uv0, glm::vec2 uv1 = {0, 0}) {
        UIVertex v;
        v.position = position;
        v.color = color;
        v.uv0 = uv0;
        v.uv1 = uv1;
        vertices_.push_back(v);
    }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(static_cast<uint32_t>(a));
        indices_.push_back(static_cast<uint32_t>(b));
        indices_.push_back(static_cast<uint32_t>(c));
    }
    // Four vertices in the order bottom-left, top-left, top-right, bottom-right.
    void AddUIVertexQuad(const UIVertex (&quad)[4]) {
        int start = currentVertCount();
        for (const auto& v : quad) vertices_.push_back(v);
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }
    UIVertex& vertex(int i) { return vertices_[i]; }
    std::vector<UIVertex>& vertices() { return vertices_; }
    std::vector<uint32_t>& indices() { return indices_; }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

  private:
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
};

// A component that rewrites a graphic's mesh after it is built (shadow, outline, effects).
struct IMeshModifier {
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

class Material;
// A component that swaps the material a graphic draws with (effects).
struct IMaterialModifier {
    virtual ~IMaterialModifier() = default;
    virtual const Material* GetModifiedMaterial(const Material* base) = 0;
};

}  // namespace engine
