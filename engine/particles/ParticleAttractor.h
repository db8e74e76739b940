// Pulls the particles of a list of particle systems to this object once each has lived `delayRate`
// of its lifetime, and raises onAttracted once for every particle that arrives (the particle ends
// there). Pulled particles live until they arrive. Speeds are unit-free: Linear makes the trip in
// 1 / maxSpeed seconds from where the pull began; Smooth closes the share maxSpeed × dt of the
// remaining way each frame (exponentially), so arrival comes when within destinationRadius.
// A particle follows the first attractor that pulls it; when that attractor is disabled or destroyed,
// or the system leaves its list, the particle goes back to normal ageing.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"
#include "engine/particles/ParticleSystem.h"

#include <vector>

namespace engine {

class ParticleAttractor : public ComponentBase<ParticleAttractor> {
  public:
    enum class Movement { Linear, Smooth };
    enum class UpdateMode { Normal, UnscaledTime };

    ParticleAttractor() = default;
    ParticleAttractor(const ParticleAttractor& other);  // the copy has no subscribers

    const std::vector<Ref<ParticleSystem>>& particleSystems() const { return systems_; }
    // Adding a system already held changes nothing.
    void AddParticleSystem(ParticleSystem* system);
    void RemoveParticleSystem(ParticleSystem* system);
    bool HasParticleSystem(const ParticleSystem* system) const;

    float destinationRadius() const { return destinationRadius_; }
    void SetDestinationRadius(float r) { destinationRadius_ = r < 0 ? 0 : r; }
    float delayRate() const { return delayRate_; }
    void SetDelayRate(float rate) { delayRate_ = rate; }
    float maxSpeed() const { return maxSpeed_; }
    void SetMaxSpeed(float speed) { maxSpeed_ = speed < 0 ? 0 : speed; }
    Movement movement() const { return movement_; }
    void SetMovement(Movement m) { movement_ = m; }
    UpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode m) { updateMode_ = m; }

    // Raised once per arriving particle, with the system it came from.
    Event<ParticleSystem*> onAttracted;
    int attractedCount() const { return attracted_; }

    // One pull step of `dt` seconds (LateUpdate calls it with the frame's time).
    void Attract(float dt);

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    // Lets this attractor's particles of the system go back to ageing.
    void Release(ParticleSystem* system);

    std::vector<Ref<ParticleSystem>> systems_;
    float destinationRadius_ = 1;
    float delayRate_ = 0;
    float maxSpeed_ = 1;
    Movement movement_ = Movement::Linear;
    UpdateMode updateMode_ = UpdateMode::Normal;
    int attracted_ = 0;
};

}  // namespace engine
