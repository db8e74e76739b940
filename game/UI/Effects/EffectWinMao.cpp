/*
 * Spawns one image on enable and then one after each delay, in a chain where the delayed call
 * spawns and then schedules its successor. Each image moves on its own tween and is destroyed on
 * arrival; disabling cuts the chain and clears the container. With the default 15 s drift and 2 s
 * delay, seven or eight images are afloat once the flow is steady.
 */
#include "game/UI/Effects/EffectWinMao.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

void EffectWinMao::OnEnable() {
    Spawn();
    ScheduleNext();
}

void EffectWinMao::ScheduleNext() {
    spawner_ = engine::Tweens::DelayedCall(maoCreateDuration, [self = engine::Ref<EffectWinMao>(this)] {
        if (!self) return;
        self->Spawn();
        self->ScheduleNext();
    });
    spawner_.SetLink(this);
}

void EffectWinMao::Spawn() {
    engine::Transform* container = maoImageContainer.get();
    // An unset container or an empty template list skips this spawn, but the chain goes on and
    // tries again.
    if (!container || maoImageTemplates.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(maoImageTemplates.size()));
    engine::GameObject* source = maoImageTemplates[static_cast<size_t>(pick)].get();
    if (!source) return;
    engine::GameObject* mao = engine::Instantiate(source, container);
    mao->SetActive(true);
    engine::Transform* t = mao->transform();
    t->SetLocalScale(glm::vec3(engine::Random::Range(0.8f, 1.2f)));
    const glm::vec3 from = start ? start->localPosition() : glm::vec3(0);
    const glm::vec3 to = end ? end->localPosition() : glm::vec3(0);
    t->SetLocalPosition({from.x + engine::Random::Range(-600.0f, 600.0f), from.y, 0});
    // The tween belongs to the image: destroying the image is what stops it.
    engine::DOLocalMove(t, {to.x + engine::Random::Range(-600.0f, 600.0f), to.y, 0}, maoDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([image = engine::Ref<engine::GameObject>(mao)] {
            if (engine::GameObject* go = image.get()) engine::Object::Destroy(go);
        });
}

void EffectWinMao::OnDisable() {
    // Only the pending call re-arms the chain, so killing it is enough.
    spawner_.Kill();
    if (engine::Transform* container = maoImageContainer.get()) {
        // Counts down so that removing a child cannot shift those still to visit. Any child not
        // named start or end goes, whoever made it.
        for (int i = container->childCount() - 1; i >= 0; --i) {
            engine::GameObject* child = container->GetChild(i)->gameObject();
            if (child->name() == "start" || child->name() == "end") continue;
            engine::Object::Destroy(child);
        }
    }
}

}  // namespace game
