/*
 * Queues meshes for single-frame drawing in one static list: each entry is stamped with the frame
 * index at queue time, and the list is pruned by that stamp when it is read for rendering.
 */
#include "engine/render/Graphics.h"

#include "engine/render/MeshRenderPass.h"
#include "engine/render/RenderPipeline.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Graphics::QueuedDraw>& Queue() {
    static std::vector<Graphics::QueuedDraw> q;
    return q;
}
}  // namespace

void Graphics::DrawMesh(std::shared_ptr<Mesh> mesh, const glm::mat4& matrix,
                        std::shared_ptr<Material> material, int layer, Camera* camera, int subMesh,
                        const MaterialPropertyBlock* properties) {
    if (!mesh || !material) return;
    MeshRenderPass::Ensure();
    Queue().push_back({std::move(mesh), matrix, std::move(material), layer, camera, subMesh,
                       properties ? *properties : MaterialPropertyBlock(), RenderPipeline::frameIndex()});
}

const std::vector<Graphics::QueuedDraw>& Graphics::DrawsForCurrentFrame() {
    // RenderFrame has counted the frame being drawn: what was queued before it has the previous index.
    const uint64_t current = RenderPipeline::frameIndex();
    auto& q = Queue();
    // With current at 8, a draw stamped 7 stays (8 < 8 is false) and one stamped 6 goes; one
    // stamped 8 is still there at 9.
    q.erase(std::remove_if(q.begin(), q.end(), [&](const QueuedDraw& d) { return d.frame + 1 < current; }),
            q.end());
    return q;
}

}  // namespace engine
