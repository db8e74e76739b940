// Draws particle systems inside a canvas: the systems on this object and below it become the
// graphic's meshes (one per system, trails first), rebuilt every frame in the canvas' order and
// faded by its canvas groups. It ignores touches unless told otherwise.
#pragma once

#include "engine/ui/Graphic.h"

#include <vector>

namespace engine {

class ParticleSystem;

class UIParticle : public ComponentBase<UIParticle, Graphic> {
  public:
    UIParticle();
    UIParticle(const UIParticle& other) = default;

    // The systems drawn, in the order drawn (this object first, then its descendants).
    std::vector<ParticleSystem*> particleSystems() const;
    // Plays, stops or clears every system drawn.
    void Play();
    void Stop();
    void Clear();
    // Rebuilds the list of systems (kept for callers that moved systems around; the list is read
    // fresh on every rebuild).
    void RefreshParticles() { SetVerticesDirty(); }

  protected:
    void RebuildMeshes() override;
    bool NeedsRebuild() const override { return true; }
};

}  // namespace engine
