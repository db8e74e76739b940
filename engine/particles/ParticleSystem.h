// A particle system: emits particles by rate and bursts from a shape, moves them (speed, gravity,
// velocity over lifetime), sizes, colours and turns them over their life, lays trails and triggers
// sub-emitters, on game or unscaled time. Drawing is separate (ParticleMesh); attractors pull
// particles through particles().
#pragma once

#include "engine/core/Component.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleModules.h"

#include <glm/glm.hpp>

#include <random>
#include <vector>

namespace engine {

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public ComponentBase<ParticleSystem> {
  public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    VelocityOverLifetimeModule velocityOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    RotationOverLifetimeModule rotationOverLifetime;
    TrailModule trails;
    SubEmittersModule subEmitters;
    ParticleRendererModule renderer;

    // Starts emitting (from the beginning of the duration, unless paused). With children, the
    // particle systems below this object play too; systems used as sub-emitters only wait for their
    // parents' particles.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every particle at once.
    void Clear(bool withChildren = true);
    // Emits `count` particles now (whether playing or not), up to maxParticles.
    void Emit(int count);
    // Emits as a sub-emitter does: at a point of world space, taking what `parent` hands on.
    void EmitFrom(const glm::vec3& worldPosition, const Particle* parent, int properties);

    // Playing until stopped (particles left then finish on their own), or until a non-looping
    // system's particles are all gone.
    bool isPlaying() const { return playing_ && !stopped_; }
    bool isStopped() const { return !isPlaying(); }
    bool isEmitting() const { return playing_ && !paused_ && !emissionDone_ && !subEmitterOnly_; }
    bool isPaused() const { return paused_; }
    // Particles live, or the system will still emit.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle of the duration.
    float time() const { return static_cast<float>(time_); }

    std::vector<Particle>& particles() { return particles_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // A particle's size and colour now (start values times the over-lifetime modules).
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    // From simulation space to world space (the transform for local systems, identity for world).
    glm::mat4 SimulationToWorld() const;
    glm::vec3 WorldToSimulation(const glm::vec3& world) const;

    // Advances the system by `dt` seconds (Update calls it with the frame's time).
    void Simulate(float dt);
    // Particles emitted since the last Play (for counting in tests and tools).
    int emittedCount() const { return emitted_; }
    void SetRandomSeed(std::uint32_t seed) { rng_.seed(seed); }

    // Every enabled particle system (the world pass draws those not inside a UI particle graphic).
    static const std::vector<ParticleSystem*>& all();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void PlaySelf(bool asSubEmitter);
    void EmitRange(double from, double to, double normalizedStart);
    void EmitOne(float systemFraction, const glm::vec3* at, const Particle* parent, int properties);
    void SampleShape(glm::vec3& position, glm::vec3& direction);
    float HierarchyScale() const;
    void TriggerSubEmitters(SubEmitterType type, const Particle& p);
    int SubEmitCount();
    float Random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool playing_ = false;
    bool paused_ = false;
    bool emissionDone_ = false;
    bool subEmitterOnly_ = false;
    bool stopped_ = false;
    double time_ = 0;  // seconds since Play (the delay included), within the current cycle
    double delay_ = 0;
    double accumulator_ = 0;  // fractional particles carried to the next frame
    int emitted_ = 0;
    std::uint32_t nextId_ = 1;
};

}  // namespace engine
