/*
 * Turns the particle systems on and below this object into the graphic's meshes. Each rebuild asks
 * for the systems afresh, has ParticleMesh build their vertices in this object's local space,
 * tints them and adds up to two meshes per system. Play, Stop and Clear go through the same list
 * of systems.
 */
#include "engine/particles/UIParticle.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleMesh.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

void AddQuadMesh(std::vector<Graphic::SubMesh>& meshes, std::vector<UIVertex>&& vertices,
                 const Material* material) {
    if (vertices.empty()) return;
    Graphic::SubMesh mesh;
    // Counted before the vertices are moved into the mesh, which would leave nothing to count.
    const std::size_t quads = vertices.size() / 4;
    mesh.indices.reserve(quads * 6);
    for (std::uint32_t q = 0; q < quads; ++q) {
        const std::uint32_t b = q * 4;
        // Two triangles share the diagonal from b to b + 2: quad 1 has b = 4 and gives 4, 5, 6 and
        // 6, 7, 4.
        for (std::uint32_t i : {b, b + 1, b + 2, b + 2, b + 3, b}) mesh.indices.push_back(i);
    }
    mesh.vertices = std::move(vertices);
    mesh.material = material;
    mesh.texture = material ? material->mainTexture() : nullptr;
    meshes.push_back(std::move(mesh));
}

}  // namespace

UIParticle::UIParticle() {
    SetRaycastTarget(false);
}

std::vector<ParticleSystem*> UIParticle::particleSystems() const {
    if (IsDestroyed()) return {};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void UIParticle::Play() {
    // The list already holds the descendants, so each system acts on itself alone; passing true
    // would start nested ones repeatedly.
    for (auto* ps : particleSystems()) ps->Play(false);
}

void UIParticle::Stop() {
    for (auto* ps : particleSystems()) ps->Stop(false);
}

void UIParticle::Clear() {
    for (auto* ps : particleSystems()) ps->Clear(false);
}

void UIParticle::RebuildMeshes() {
    meshes_.clear();
    const glm::mat4 toLocal = glm::inverse(transform()->localToWorldMatrix());
    const Color tint = color();
    for (ParticleSystem* ps : particleSystems()) {
        if (ps->particleCount() == 0 || !ps->gameObject()->activeInHierarchy()) continue;
        const glm::mat4 toTarget = toLocal * ps->SimulationToWorld();
        std::vector<UIVertex> trails, quads;
        ParticleMesh::AppendTrails(*ps, toTarget, trails);
        ParticleMesh::AppendQuads(*ps, toTarget, quads);
        for (auto* list : {&trails, &quads})
            for (auto& v : *list) v.color = v.color * tint;
        // Trails without a material of their own use the particles' material.
        const Material* trailMaterial =
            ps->renderer.trailMaterial ? ps->renderer.trailMaterial.get() : ps->renderer.material.get();
        AddQuadMesh(meshes_, std::move(trails), trailMaterial);
        AddQuadMesh(meshes_, std::move(quads), ps->renderer.material.get());
    }
}

}  // namespace engine
