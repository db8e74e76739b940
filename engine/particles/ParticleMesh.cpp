/*
 * Turns the current state of a particle system into flat quads, reading the system without
 * changing it. Draw collects the trails and then the particles into one vertex list, and passes
 * each batch to the batcher with its material. Both Append methods add to the end of the caller's
 * list in groups of four vertices, which the quad counts in Draw depend on. Dead particles are
 * skipped, as they stay in the system until its next step.
 */
#include "engine/particles/ParticleMesh.h"

#include "engine/render/Batcher2D.h"
#include "engine/render/Material.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// How much the target space scales lengths (particle sizes are in simulation units).
float ScaleOf(const glm::mat4& m) {
    // Takes the length of the mapped X axis, so the scale is assumed to be the same on each axis.
    return glm::length(glm::vec3(m[0]));
}

}  // namespace

// Only the centre goes through the full matrix. The corners are laid out in the target's XY plane,
// so a rotation in toTarget moves the quads but does not tilt them.
void ParticleMesh::AppendQuads(const ParticleSystem& system, const glm::mat4& toTarget,
                               std::vector<UIVertex>& out) {
    const auto& particles = system.particles();
    const float scale = ScaleOf(toTarget);
    const float maxSize = system.renderer.maxParticleSize;
    out.reserve(out.size() + particles.size() * 4);
    UIVertex v[4];
    v[0].uv0 = v[0].uv1 = {0, 0};
    v[1].uv0 = v[1].uv1 = {0, 1};
    v[2].uv0 = v[2].uv1 = {1, 1};
    v[3].uv0 = v[3].uv1 = {1, 0};
    for (const auto& p : particles) {
        if (p.dead()) continue;
        const glm::vec3 c = glm::vec3(toTarget * glm::vec4(p.position, 1.0f));
        float size = system.CurrentSize(p) * scale;
        // The limit is in target units, so it has to come after the scaling: size 2 at scale 100
        // is 200, and a limit of 50 cuts it to 50.
        if (maxSize > 0) size = std::min(size, maxSize);
        const float h = size * 0.5f;
        glm::vec3 ax(h, 0, 0), ay(0, h, 0);
        if (p.rotation != 0.0f) {
            // Positive rotation turns clockwise on screen, as particle angles are authored.
            const float r = glm::radians(p.rotation);
            const float cs = std::cos(r), sn = std::sin(r);
            // At 90 degrees ax becomes (0, -h) and ay becomes (h, 0), so the top of the picture
            // points right.
            ax = glm::vec3(cs * h, -sn * h, 0);
            ay = glm::vec3(sn * h, cs * h, 0);
        }
        const Color color = system.CurrentColor(p);
        v[0].position = c - ax - ay;
        v[1].position = c - ax + ay;
        v[2].position = c + ax + ay;
        v[3].position = c + ax - ay;
        for (auto& corner : v) {
            corner.color = color;
            out.push_back(corner);
        }
    }
}

void ParticleMesh::AppendTrails(const ParticleSystem& system, const glm::mat4& toTarget,
                                std::vector<UIVertex>& out) {
    const auto& tm = system.trails;
    if (!tm.enabled) return;
    const float scale = ScaleOf(toTarget);
    // World-space points of a local system are mapped through world space.
    const bool worldPoints =
        tm.worldSpace && system.main.simulationSpace == ParticleSystemSimulationSpace::Local;
    // World points go back to simulation space first, then to the target. In a world-space system
    // the two spaces are the same and toTarget alone is enough.
    const glm::mat4 pointsToTarget =
        worldPoints ? toTarget * glm::inverse(system.SimulationToWorld()) : toTarget;
    for (const auto& p : system.particles()) {
        if (!p.hasTrail || p.dead() || p.trail.empty()) continue;
        // Head first: the particle now, then the laid points from the newest.
        std::vector<glm::vec3> pts;
        std::vector<float> ages;
        pts.reserve(p.trail.size() + 1);
        pts.push_back(glm::vec3(toTarget * glm::vec4(p.position, 1.0f)));
        // The head carries the present time, which puts it at 0 along the trail.
        ages.push_back(p.timeAlive);
        for (auto it = p.trail.rbegin(); it != p.trail.rend(); ++it) {
            glm::vec3 q = glm::vec3(pointsToTarget * glm::vec4(it->position, 1.0f));
            // Points that coincide give no direction for the ribbon, so they are left out. This
            // often hits the newest point, laid where the particle still is.
            if (glm::length(q - pts.back()) < 1e-5f) continue;
            pts.push_back(q);
            ages.push_back(it->age);
        }
        if (pts.size() < 2) continue;
        const float life = std::min(p.normalizedAge(), 1.0f);
        const float width = (tm.sizeAffectsWidth ? system.CurrentSize(p) : 1.0f) * scale;
        Color base = tm.colorOverLifetime.Evaluate(life, p.random);
        if (tm.inheritParticleColor) base = base * system.CurrentColor(p);
        // The floor keeps the division in edge valid for a trail lifetime of zero.
        const float span = std::max(1e-5f, p.trailLifetime);
        // Finds both border points at point i by stepping half the width sideways from the
        // direction of travel. The last point has no older neighbour and reuses the segment before
        // it.
        auto edge = [&](std::size_t i, glm::vec3& left, glm::vec3& right, Color& color, float& u) {
            glm::vec3 d = i + 1 < pts.size() ? pts[i] - pts[i + 1] : pts[i - 1] - pts[i];
            glm::vec2 n(-d.y, d.x);
            float len = glm::length(n);
            // A segment that runs along the view axis has no direction in XY, so a fixed one
            // stands in.
            n = len > 1e-6f ? n / len : glm::vec2(0, 1);
            // With a trail lifetime of 2 and a particle alive for 5 seconds, a point laid at 4
            // sits at 0.5.
            float along = std::clamp((p.timeAlive - ages[i]) / span, 0.0f, 1.0f);
            float w = tm.widthOverTrail.Evaluate(along, p.random) * width * 0.5f;
            left = pts[i] + glm::vec3(n * w, 0);
            right = pts[i] - glm::vec3(n * w, 0);
            color = base * tm.colorOverTrail.Evaluate(along, p.random);
            // Stretch spreads the texture once over the trail's lifetime; Tile advances it by one
            // per segment.
            u = tm.textureMode == TrailTextureMode::Stretch ? along : static_cast<float>(i);
        };
        glm::vec3 l0, r0, l1, r1;
        Color c0, c1;
        float u0, u1;
        edge(0, l0, r0, c0, u0);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            edge(i, l1, r1, c1, u1);
            UIVertex v;
            v.position = r0, v.color = c0, v.uv0 = {u0, 0};
            out.push_back(v);
            v.position = l0, v.color = c0, v.uv0 = {u0, 1};
            out.push_back(v);
            v.position = l1, v.color = c1, v.uv0 = {u1, 1};
            out.push_back(v);
            v.position = r1, v.color = c1, v.uv0 = {u1, 0};
            out.push_back(v);
            // The next quad starts on the same two border points, so the ribbon has no gaps. Four
            // points give three quads.
            l0 = l1, r0 = r1, c0 = c1, u0 = u1;
        }
    }
}

int ParticleMesh::Draw(const ParticleSystem& system, Batcher2D& batcher, const glm::mat4& toTarget) {
    std::vector<UIVertex> vertices;
    int quads = 0;
    // Trails are added first so that the particles come after them in the batcher.
    AppendTrails(system, toTarget, vertices);
    if (!vertices.empty()) {
        const Material* m = system.renderer.trailMaterial ? system.renderer.trailMaterial.get()
                                                          : system.renderer.material.get();
        DrawState state;
        state.material = m;
        state.texture = m ? m->mainTexture() : nullptr;
        batcher.AddQuads(state, vertices.data(), vertices.size());
        quads += static_cast<int>(vertices.size() / 4);
        // Without this the trail quads would be added a second time with the particle material.
        vertices.clear();
    }
    AppendQuads(system, toTarget, vertices);
    if (!vertices.empty()) {
        DrawState state;
        state.material = system.renderer.material.get();
        state.texture = state.material ? state.material->mainTexture() : nullptr;
        batcher.AddQuads(state, vertices.data(), vertices.size());
        quads += static_cast<int>(vertices.size() / 4);
    }
    return quads;
}

}  // namespace engine
