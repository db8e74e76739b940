#include "engine/render/MeshDrawCommand.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::DrawMesh(const MeshDrawCommand& c) {
    CountMeshDraw(c);
}

void Renderer::CountMeshDraw(const MeshDrawCommand& c) {
    if (!c.mesh) return;
    ++stats_.drawCalls;
    ++stats_.meshDraws;
    stats_.vertices += c.mesh->vertexCount();
    stats_.triangles += static_cast<int64_t>(c.mesh->GetTriangles(c.subMesh).size() / 3);
    const Shader* s = c.material ? c.material->shader() : nullptr;
    ++stats_.drawsByShader[s ? s->RawName() : std::string("<none>")];
}

}  // namespace engine
