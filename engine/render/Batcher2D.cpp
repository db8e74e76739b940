/*
 * Gathers meshes into one shared vertex array and one index array, cut into batches wherever the
 * draw state changes. Begin empties them and sets the matrix, Add and AddQuads append, and Submit
 * turns each batch into a draw call in the order of adding.
 */
#include "engine/render/Batcher2D.h"

namespace engine {

void Batcher2D::Begin(const glm::mat4& viewProj) {
    viewProj_ = viewProj;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

Batcher2D::Batch& Batcher2D::BatchFor(const DrawState& state) {
    // Only the last batch is compared: states A, B, A give three batches, since merging the third
    // mesh into the first would draw it beneath B.
    if (batches_.empty() || !(batches_.back().state == state))
        batches_.push_back({state, vertices_.size(), 0, indices_.size(), 0});
    return batches_.back();
}

void Batcher2D::Add(const DrawState& state, const UIVertex* vertices, size_t vertexCount,
                    const uint32_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    Batch& b = BatchFor(state);
    // Indices count from the batch's first vertex, where Submit points the draw. In a batch
    // starting at 100 with 108 vertices stored, base is 8 and index 2 becomes 10.
    const uint32_t base = static_cast<uint32_t>(vertices_.size() - b.firstVertex);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    b.vertexCount += vertexCount;
    b.indexCount += indexCount;
}

void Batcher2D::AddQuads(const DrawState& state, const UIVertex* vertices, size_t vertexCount) {
    if (vertexCount < 4) return;
    Batch& b = BatchFor(state);
    uint32_t base = static_cast<uint32_t>(vertices_.size() - b.firstVertex);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // Vertices beyond the last full four get no indices: 6 vertices draw one quad.
    for (size_t q = 0; q + 3 < vertexCount; q += 4, base += 4) {
        const uint32_t i[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
        indices_.insert(indices_.end(), i, i + 6);
        b.indexCount += 6;
    }
    b.vertexCount += vertexCount;
}

int Batcher2D::Flush(Renderer& renderer) {
    const int calls = Submit(renderer);
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    return calls;
}

int Batcher2D::Submit(Renderer& renderer) const {
    int calls = 0;
    for (const Batch& b : batches_) {
        if (b.indexCount == 0) continue;
        DrawCommand c;
        // Pointers are taken only now because the arrays may move as they grow.
        c.vertices = vertices_.data() + b.firstVertex;
        c.vertexCount = static_cast<uint32_t>(b.vertexCount);
        c.indices = indices_.data() + b.firstIndex;
        c.indexCount = static_cast<uint32_t>(b.indexCount);
        c.material = b.state.material;
        c.texture = b.state.texture;
        c.viewProj = viewProj_;
        c.scissor = b.state.scissor;
        c.stencil = b.state.stencil;
        c.stencilRef = b.state.stencilRef;
        c.colorWrite = b.state.colorWrite;
        c.depthTest = b.state.depthTest;
        renderer.Draw(c);
        ++calls;
    }
    return calls;
}

}  // namespace engine
