// Builds the quads of a particle system's particles and trails in a target space (a canvas'
// local space for UI particles, a camera's view space for world particles: quads face the viewer
// in the target's XY plane), and hands them to the 2D batcher with the system's materials.
#pragma once

#include "engine/particles/ParticleSystem.h"
#include "engine/render/UIVertex.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Batcher2D;

class ParticleMesh {
  public:
    // Four vertices per particle (corner order: bottom-left, top-left, top-right, bottom-right);
    // `toTarget` maps simulation space to the target space.
    static void AppendQuads(const ParticleSystem& system, const glm::mat4& toTarget,
                            std::vector<UIVertex>& out);
    // Four vertices per trail segment, from the head to the tail.
    static void AppendTrails(const ParticleSystem& system, const glm::mat4& toTarget,
                             std::vector<UIVertex>& out);
    // Adds the trails, then the particles, to the batcher; answers the number of quads added.
    static int Draw(const ParticleSystem& system, Batcher2D& batcher, const glm::mat4& toTarget);
};

}  // namespace engine
