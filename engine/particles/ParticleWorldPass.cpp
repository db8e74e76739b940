/*
 * Hooks one draw callback into the transparent queue. Each call gathers the systems this camera
 * should draw, sorts them by their renderer's sortingOrder and sends them through one batcher,
 * flushed once at the end. Systems under a UIParticle are skipped, or they would be drawn twice.
 */
#include "engine/particles/ParticleWorldPass.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleMesh.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Batcher2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"

#include <algorithm>

namespace engine {

void ParticleWorldPass::Ensure() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RenderPipeline::AddCameraPass(RenderPipeline::Transparent,
                                  [](Renderer& renderer, Camera& camera) { Draw(renderer, camera); });
}

int ParticleWorldPass::Draw(Renderer& renderer, Camera& camera) {
    std::vector<ParticleSystem*> systems;
    for (ParticleSystem* ps : ParticleSystem::all()) {
        if (ps->IsDestroyed() || ps->particleCount() == 0) continue;
        if (!ps->isActiveAndEnabled() || !camera.ShouldDraw(ps->gameObject())) continue;
        if (ps->GetComponentInParent<UIParticle>()) continue;
        systems.push_back(ps);
    }
    if (systems.empty()) return 0;
    // The sort is stable, so systems with equal sortingOrder keep the order ParticleSystem::all()
    // lists them in.
    std::stable_sort(systems.begin(), systems.end(), [](const ParticleSystem* a, const ParticleSystem* b) {
        return a->renderer.sortingOrder < b->renderer.sortingOrder;
    });
    static Batcher2D batcher;
    batcher.Begin(camera.projectionMatrix());
    // Particles go from simulation space through world to view space here; the projection was
    // handed to Begin.
    const glm::mat4 view = camera.worldToCameraMatrix();
    int quads = 0;
    for (ParticleSystem* ps : systems)
        quads += ParticleMesh::Draw(*ps, batcher, view * ps->SimulationToWorld());
    batcher.Flush(renderer);
    return quads;
}

}  // namespace engine
