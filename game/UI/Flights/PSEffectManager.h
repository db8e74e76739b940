// The scene's reward flights: a burst of particles that leaves where a reward was won and is pulled
// into its counter, with "+N" popups. It changes no data; callers grant rewards and counters redraw.
// One per scene (home and level); the systems, attractors and popup templates are set on the scene.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/UI/Flights/ValueChangedPopup.h"

#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/particles/ObjectPool.h"
#include "engine/particles/ParticleAttractor.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace game {

class PSEffectManager : public MonoSingleton<PSEffectManager> {
  public:
    // Called at once with true when the flight started, false when a required part was missing;
    // never on arrival.
    using CompleteCallback = std::function<void(bool)>;

    engine::Ref<ValueChangedPopup> valueChangedPopupTemplate;  // amount popup of Effect, not pooled
    engine::Ref<ValueChangedPopup> scoreAddPopupTemplate;      // pooled popups of EffectOnUI
    engine::Ref<engine::ParticleSystem> coinPS;
    engine::Ref<engine::ParticleAttractor> CoinAttractor;
    engine::Ref<engine::ParticleSystem> itemGO1PS;
    engine::Ref<engine::ParticleSystem> itemGO3PS;
    engine::Ref<engine::ParticleSystem> itemSHUFFLEPS;
    engine::Ref<engine::ParticleAttractor> GO1Attractor;
    engine::Ref<engine::ParticleAttractor> GO3Attractor;
    engine::Ref<engine::ParticleAttractor> SHUFFLEAttractor;
    engine::Ref<engine::ParticleSystem> heartPS;
    engine::Ref<engine::ParticleAttractor> HeartAttractor;
    engine::Ref<engine::ParticleSystem> ROLESHARDSPS;
    engine::Ref<engine::ParticleAttractor> ROLESHARDSAttractor;
    engine::Ref<engine::ParticleSystem> diamondPS;
    engine::Ref<engine::ParticleAttractor> DiamondAttractor;
    engine::Ref<engine::ParticleSystem> starPS;
    engine::Ref<engine::ParticleAttractor> StarAttractor;

    // Run time: the lucky-star copy of the star group, built at the first lucky-star flight.
    engine::Ref<engine::ParticleSystem> rainbowStarPS;
    std::map<const engine::ParticleSystem*, engine::Ref<engine::ParticleSystem>> rainbowStarSystems;
    std::vector<engine::Ref<engine::ParticleAttractor>> rainbowStarAttractors;
    std::vector<std::shared_ptr<engine::Material>> rainbowStarMaterials;

    // The currency counters start counting up this long after a change, while particles fly.
    static constexpr float DelayBeforeCountUp = 0.85f;

    std::shared_ptr<ValueChangedPopup::Pool> popupPool;

    // A flight from a screen transform, with one amount popup there.
    void Effect(engine::Transform* emissionTrans, engine::ParticleAttractor* attractor,
                engine::ParticleSystem* effectPS, int count, CompleteCallback onComplete = {},
                float delayrate = 0.2f);
    // A flight from a world position (a gift in the level) into a UI attractor, with `count` score
    // popups showing `value`.
    void EffectOnUI(glm::vec3 emissionWorldPos, engine::ParticleAttractor* attractor,
                    engine::ParticleSystem* effectPS, int value, int count, int displayLevel, float delayrate,
                    CompleteCallback onComplete = {}, bool luckyStar = false);
    // Particles for a reward amount: the amount itself below 6, growing to 80 at 10000.
    [[nodiscard]] static int GetEmitAmountByValue(int value);
    void ShowValueChangedPopup(engine::Transform* target, int value);
    void ShowValueChangedPopupLocal(glm::vec3 position, int value, float delay, bool shakePositionRandom,
                                    int displayLevel);
    // True when the lucky-star copy exists (built on first use).
    bool EnsureRainbowStars();
    void BindRainbowStarAttractors();

    // Pool callbacks.
    ValueChangedPopup* CreatePopup();
    void OnGetPopup(ValueChangedPopup* popup);
    void OnReleasePopup(ValueChangedPopup* popup);
    void OnDestroyPopup(ValueChangedPopup* popup);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void EnsurePool();
};

}  // namespace game
