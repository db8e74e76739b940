// Twinkling cross-shaped stars: every star registers in its emission group, and one shared timer (run
// by one of the stars) plays one random star of each group at random intervals. When the star that
// runs the timer goes, another registered star takes it over; it stops only when no star is left.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/particles/ParticleSystem.h"

#include <map>
#include <mutex>
#include <vector>

namespace game {

class EffectCrossStar : public engine::ComponentBase<EffectCrossStar> {
  public:
    // The registered stars by emission group.
    static std::map<int, std::vector<engine::Ref<engine::ParticleSystem>>>& allParticleSystems();

    engine::Ref<engine::ParticleSystem> ps;
    int emissionGroup = 1;
    int maxEmission = 3;  // exclusive
    int minEmission = 1;
    float intervalSecMax = 3.5f;
    float intervalSecMin = 0.5f;
    float playDurationMin = 1;
    float playDurationMax = 3.5f;
    bool loop = false;

    // The star whose component runs the shared timer, or null when it is stopped.
    [[nodiscard]] static EffectCrossStar* TimerOwner() { return owner_.get(); }
    // Forgets every registration and the timer (tests, a new run).
    static void ResetAll();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    struct PendingPlay {
        engine::Ref<engine::ParticleSystem> star;
        float untilCheck = 0;
    };
    void Tick();
    void StartTimer(EffectCrossStar* owner);
    void StartPlay(engine::ParticleSystem* star, const EffectCrossStar& settings);

    static inline std::mutex lockObj;
    static inline engine::Ref<EffectCrossStar> owner_;
    static inline std::vector<engine::Ref<EffectCrossStar>> stars_;
    static inline std::vector<PendingPlay> pending_;
    static inline float untilTick_ = 0;
};

}  // namespace game
