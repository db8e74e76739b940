// The batched 2D path: callers add meshes in painter's order, each with its draw state (material,
// texture, clip, stencil); consecutive meshes with equal state are merged into one draw call.
#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

struct DrawState {
    const Material* material = nullptr;
    const Texture* texture = nullptr;
    std::optional<RectInt> scissor;
    StencilMode stencil = StencilMode::Off;
    int stencilRef = 0;
    bool colorWrite = true;
    // Tested against the scene's depth (canvases drawn through a camera), never written.
    bool depthTest = false;
    bool operator==(const DrawState& o) const = default;
};

class Batcher2D {
  public:
    void Begin(const glm::mat4& viewProj);
    // Adds a mesh; indices are relative to its own vertices.
    void Add(const DrawState& state, const UIVertex* vertices, size_t vertexCount, const uint32_t* indices,
             size_t indexCount);
    // Adds quads (4 vertices each, drawn as two triangles).
    void AddQuads(const DrawState& state, const UIVertex* vertices, size_t vertexCount);
    // Submits every batch to the renderer; returns the number of draw calls made.
    int Flush(Renderer& renderer);
    // The same, keeping the batches: they can be submitted again while nothing in them changed.
    int Submit(Renderer& renderer) const;

    int batchCount() const { return static_cast<int>(batches_.size()); }
    const glm::mat4& viewProj() const { return viewProj_; }
    size_t vertexCount() const { return vertices_.size(); }

  private:
    struct Batch {
        DrawState state;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    Batch& BatchFor(const DrawState& state);

    glm::mat4 viewProj_{1.0f};
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
};

}  // namespace engine
