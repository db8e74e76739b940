// One idle motion of a decorative object, chosen by its kind: a shake now and then, breathing, a pulse,
// a spin, floating, or the piggy bank's wobble. Disabled, it stops and puts the object back as it was.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/particles/ParticleSystem.h"

#include <glm/vec3.hpp>

#include <vector>

namespace game {

class NormalEffect : public engine::ComponentBase<NormalEffect> {
  public:
    enum class EffectType : int {
        None = 0,
        Shake = 1,
        Breath = 2,
        Scale = 3,
        Rotate = 4,
        Rotate_1 = 5,
        Float = 6,
        FloatRestart = 7,
        PiggyBankF = 8,
    };

    float shakeMinT = 5;
    float shakeMaxT = 10;
    float speed = 15;
    float moveOffset = -20;
    float duration = 1;
    EffectType effectType = EffectType::None;
    engine::Ref<engine::ParticleSystem> PiggyBankPS;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void StartShakeCycle(bool piggyBank);
    void Keep(engine::Tween tween) { motions_.push_back(std::move(tween)); }

    engine::Sequence ShakeTween, scaleTween, PiggyBankTween;
    std::vector<engine::Tween> motions_;
    glm::vec3 initLocalPosition{0}, initLocalScale{1}, initLocalEulerAngles{0};
};

}  // namespace game
