/*
 * Plays at most one motion on the component's own transform while it is enabled. Awake records the
 * local pose before anything moves it, OnEnable starts the motion that effectType picks, and
 * OnDisable kills what is running and writes the recorded pose back. The shakes live in two named
 * sequences and build a fresh cycle each time one completes, while breathing, spinning and
 * floating are endless tweens kept in motions_ so that OnDisable can reach them.
 */
#include "game/UI/Effects/NormalEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <fmt/format.h>

namespace game {

namespace {
std::string Vec(const glm::vec3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
}  // namespace

void NormalEffect::Awake() {
    engine::Transform* t = transform();
    initLocalPosition = t->localPosition();
    initLocalScale = t->localScale();
    initLocalEulerAngles = t->localEulerAngles();
    engine::Debug::Log(fmt::format("[NormalEffect] {} position {} scale {} rotation {}", gameObject()->name(),
                                   Vec(initLocalPosition), Vec(initLocalScale), Vec(initLocalEulerAngles)));
}

// One cycle is a random wait, an instant snap to 15 degrees, five turns of 0.2 s each ending at 0,
// and a tail of 1 s. With a wait of 5 to 10 s a plain shake takes 7 to 12 s; the piggy bank adds
// 0.5 s before its particles and ignores shakeMinT and shakeMaxT.
void NormalEffect::StartShakeCycle(bool piggyBank) {
    engine::Sequence& running = piggyBank ? PiggyBankTween : ShakeTween;
    running.Kill();
    engine::Transform* t = transform();
    engine::Sequence cycle = engine::Tweens::Sequence().SetLink(gameObject());
    cycle.AppendInterval(piggyBank ? engine::Random::Range(5.0f, 10.0f)
                                   : engine::Random::Range(shakeMinT, shakeMaxT));
    // The callbacks hold Refs and test them when they fire, since the object may be gone by then.
    engine::Ref<engine::Transform> target = t;
    cycle.AppendCallback([target] {
        if (engine::Transform* tr = target.get()) tr->SetLocalEulerAngles({0, 0, 15});
    });
    for (float angle : {-15.0f, 15.0f, -15.0f, 15.0f})
        cycle.Append(engine::DOLocalRotate(t, {0, 0, angle}, 0.2f).SetEase(engine::Ease::Linear));
    cycle.Append(engine::DOLocalRotate(t, {0, 0, 0}, 0.2f).SetEase(engine::Ease::Linear));
    if (piggyBank) {
        cycle.AppendInterval(0.5f);
        engine::Ref<engine::ParticleSystem> ps = PiggyBankPS;
        cycle.AppendCallback([ps] {
            if (engine::ParticleSystem* p = ps.get()) p->Play();
        });
    }
    cycle.AppendInterval(1.0f);
    engine::Ref<NormalEffect> self = this;
    // Building a new cycle instead of looping this one draws a new random wait each time. The
    // enabled test keeps a cycle that ends on a disabled object from starting another.
    cycle.OnComplete([self, piggyBank] {
        if (NormalEffect* me = self.get(); me && me->isActiveAndEnabled()) me->StartShakeCycle(piggyBank);
    });
    running = cycle;
}

void NormalEffect::OnEnable() {
    scaleTween = engine::Tweens::Sequence().SetLink(gameObject());
    engine::Transform* t = transform();
    switch (effectType) {
        case EffectType::None:
            break;
        case EffectType::Shake:
            StartShakeCycle(false);
            break;
        case EffectType::PiggyBankF:
            StartShakeCycle(true);
            break;
        case EffectType::Breath:
            Keep(engine::DOScale(t, 1.1f, duration)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetLink(gameObject()));
            break;
        case EffectType::Scale:
            // A pass is 3 s of rest plus two durations, 5 s at the default; OutBack overshoots 1 a
            // little before settling.
            scaleTween.AppendInterval(3.0f);
            scaleTween.Append(engine::DOScale(t, 0.0f, duration).SetEase(engine::Ease::Linear));
            scaleTween.Append(engine::DOScale(t, 1.0f, duration).SetEase(engine::Ease::OutBack));
            scaleTween.SetLoops(-1);
            break;
        case EffectType::Rotate:
            Keep(engine::DOLocalRotate(t, {0, 0, 360}, duration, engine::RotateMode::FastBeyond360)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetLink(gameObject()));
            break;
        case EffectType::Rotate_1:
            // One turn when enabled, as the scenes use it.
            t->Rotate({0, 0, speed * engine::Time::deltaTime()}, true);
            break;
        case EffectType::Float:
        case EffectType::FloatRestart: {
            // Any earlier tween on this transform would compete for its position. moveOffset is
            // the local y where the motion ends, not a distance: from a start of 50, -20 means 70
            // units of travel.
            engine::Tweens::Kill(t);
            t->SetLocalPosition({0, initLocalPosition.y, 0});
            const bool restart = effectType == EffectType::FloatRestart;
            Keep(engine::DOLocalMoveY(t, moveOffset, duration)
                     .SetEase(restart ? engine::Ease::OutSine : engine::Ease::Linear)
                     .SetLoops(-1, restart ? engine::LoopType::Restart : engine::LoopType::Yoyo)
                     .SetLink(gameObject()));
            break;
        }
    }
}

void NormalEffect::OnDisable() {
    // Tweens go first, as one still running could write over the restored pose.
    ShakeTween.Kill();
    PiggyBankTween.Kill();
    scaleTween.Kill();
    for (engine::Tween& motion : motions_) motion.Kill();
    motions_.clear();
    engine::Transform* t = transform();
    t->SetLocalEulerAngles(initLocalEulerAngles);
    t->SetLocalScale(initLocalScale);
    t->SetLocalPosition(initLocalPosition);
}

}  // namespace game
