/*
 * Runs one pull pass per LateUpdate over the listed systems, writing straight into their
 * particles' position, age and attraction fields. A particle is claimed by storing this object's
 * instance id in it, which keeps a second attractor from moving it and lets Release find it again.
 * Arrival sets the age to the full lifetime, so ParticleSystem::Simulate removes the particle in
 * its next step. Events are raised after a system's particle loop, since a handler may change
 * those particles.
 */
#include "engine/particles/ParticleAttractor.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The arrival count starts again at zero. A new setting must be added here by hand, or copies fall
// back to its default.
ParticleAttractor::ParticleAttractor(const ParticleAttractor& other)
    : ComponentBase<ParticleAttractor>(other),
      systems_(other.systems_),
      destinationRadius_(other.destinationRadius_),
      delayRate_(other.delayRate_),
      maxSpeed_(other.maxSpeed_),
      movement_(other.movement_),
      updateMode_(other.updateMode_) {}

void ParticleAttractor::AddParticleSystem(ParticleSystem* system) {
    if (!system || HasParticleSystem(system)) return;
    systems_.emplace_back(system);
}

void ParticleAttractor::RemoveParticleSystem(ParticleSystem* system) {
    if (HasParticleSystem(system)) Release(system);
    // Entries whose Ref tests false are swept out in the same pass.
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                  [&](const Ref<ParticleSystem>& r) { return r.raw() == system || !r; }),
                   systems_.end());
}

bool ParticleAttractor::HasParticleSystem(const ParticleSystem* system) const {
    return std::any_of(systems_.begin(), systems_.end(),
                       [&](const Ref<ParticleSystem>& r) { return r.get() == system; });
}

// The list itself is kept, so enabling again can resume the pull.
void ParticleAttractor::OnDisable() {
    for (const auto& ref : systems_) {
        if (ParticleSystem* system = ref.get()) Release(system);
    }
}

// The velocity was zeroed when the pull began, so a released particle starts from rest. It may be
// claimed again on a later pass.
void ParticleAttractor::Release(ParticleSystem* system) {
    const int id = GetInstanceID();
    for (auto& p : system->particles()) {
        if (!p.attracted || p.arrived || p.attractor != id) continue;
        p.attracted = false;
        p.attractor = 0;
    }
}

void ParticleAttractor::LateUpdate() {
    Attract(updateMode_ == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleAttractor::Attract(float dt) {
    if (dt <= 0) return;
    const glm::vec3 targetWorld = transform()->position();
    const auto systems = systems_;  // arrival handlers may change the list
    for (const auto& ref : systems) {
        ParticleSystem* system = ref.get();
        if (!system) continue;
        auto& particles = system->particles();
        if (particles.empty()) continue;
        const glm::vec3 target = system->WorldToSimulation(targetWorld);
        // The arrival radius is in this object's units; the system's space may be scaled differently.
        float radius = destinationRadius_;
        {
            // Measures the radius along world X: in a local system scaled by 2, a radius of 1
            // becomes 0.5.
            glm::vec3 edge = system->WorldToSimulation(targetWorld + glm::vec3(destinationRadius_, 0, 0));
            radius = glm::length(edge - target);
        }
        int arrivedHere = 0;
        const int id = GetInstanceID();
        for (auto& p : particles) {
            if (p.arrived || p.dead()) continue;
            if (p.attracted && p.attractor != id) continue;  // another attractor's
            if (!p.attracted) {
                // With a lifetime of 5 and a rate of 0.2 the pull starts at age 1; a rate of 1 or
                // more pulls nothing.
                if (p.normalizedAge() < delayRate_) continue;
                p.attracted = true;
                p.attractor = id;
                p.velocity = glm::vec3(0);
                p.attractFrom = glm::length(target - p.position);
            }
            glm::vec3 to = target - p.position;
            float distance = glm::length(to);
            if (distance > radius) {
                if (movement_ == Movement::Linear) {
                    // A pull from 10 units at speed 2 with dt 0.1 moves 2 units, so the centre is
                    // reached in 5 steps.
                    float step = std::max(p.attractFrom, radius) * maxSpeed_ * dt;
                    p.position += distance > 0 ? to * (std::min(step, distance) / distance) : glm::vec3(0);
                } else {
                    // The exponential makes the result independent of frame rate: two steps of dt
                    // / 2 leave the same remainder as one of dt.
                    float share = 1.0f - std::exp(-maxSpeed_ * dt);
                    p.position += to * share;
                }
                distance = glm::length(target - p.position);
            }
            if (distance <= radius) {
                p.position = target;
                p.arrived = true;
                p.age = p.startLifetime;  // the system drops it in its next step
                ++arrivedHere;
            }
        }
        for (int i = 0; i < arrivedHere; ++i) {
            ++attracted_;
            onAttracted.Raise(system);
            // A handler may have destroyed this object, so no member may be touched after that.
            if (IsDestroyed()) return;
        }
    }
}

}  // namespace engine
