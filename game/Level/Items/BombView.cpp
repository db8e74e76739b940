/*
 * Runs an explosion as a coroutine: an optional flight, the bomb's removal, the particle effect,
 * then the removal or queueing of the picked gifts. The bomb's id stays in a shared set for the
 * whole routine, which stops a second run for the same bomb. Objects are held through Refs and
 * looked up again after the flight, because they can vanish while the routine is suspended.
 */
#include "game/Level/Items/BombView.h"

#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Items/ItemModels.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

// Drops its bomb from the running set whichever way the routine ends.
struct ProcessingEntry {
    // Refers to the shared set rather than a copy, so the destructor erases from the real one.
    std::unordered_set<int>& set;
    int id;
    ~ProcessingEntry() { set.erase(id); }
};

}  // namespace

glm::vec3 BombView::CalculateParabolaControlPoint(glm::vec3 start, glm::vec3 end) {
    glm::vec3 control = (start + end) * 0.5f;
    // The lift is added to the midpoint: from y 0 to y 10 the control point sits at 5 + 6 = 11,
    // one above the end. Between equal heights the lift is 0.
    control.y += 0.6f * std::abs(start.y - end.y);
    return control;
}

engine::Task<void> BombView::MoveBombToTargetPosition(engine::Ref<engine::GameObject> bomb, glm::vec3 start,
                                                      glm::vec3 end, float d,
                                                      engine::CancellationToken token) {
    // A bomb that is already gone ends the task at once, without an error.
    engine::GameObject* go = bomb.get();
    if (!go) co_return;
    engine::Transform* t = go->transform();
    const glm::vec3 scale = t->localScale();
    // A zero or negative duration skips the tweens and places the bomb at the end directly.
    if (d > 0) {
        const glm::vec3 control = CalculateParabolaControlPoint(start, end);
        engine::Sequence flight = engine::Tweens::Sequence().SetTarget(t);
        // Two moves of half the duration each meet at the control point, easing out towards it and
        // in away from it. The spin is inserted at time 0, so it runs alongside both.
        flight.Append(engine::DOMove(t, control, d * 0.5f).SetEase(engine::Ease::OutQuad))
            .Append(engine::DOMove(t, end, d * 0.5f).SetEase(engine::Ease::InQuad))
            .Insert(0, engine::DORotate(t, t->eulerAngles() + glm::vec3(0, 0, 360), d,
                                        engine::RotateMode::FastBeyond360)
                           .SetEase(engine::Ease::Linear))
            .Insert(0, engine::DOScale(t, scale, d).SetEase(engine::Ease::Linear));
        // The task waits on its own timer, not on the sequence, so the two may not finish in
        // exactly the same frame.
        auto wait = engine::Delay(d, engine::Clock::Game, token);
        co_await wait;
        go = bomb.get();
        if (!go) co_return;
        t = go->transform();
        // Stops whatever is left of the flight, which could otherwise overwrite the final position
        // and scale set below.
        engine::Tweens::Kill(t);
    }
    t->SetPosition(end);
    t->SetLocalScale(scale);
}

engine::Task<void> BombView::PlayBombEffect(engine::Object* owner, ElementChainType chainKind,
                                            engine::Ref<engine::GameObject> bomb, glm::vec3 endPosition,
                                            ItemType kind, ItemManager::Batch list, float moveDuration) {
    engine::GameObject* go = bomb.get();
    // Refuses a bomb that is out of play or whose routine already runs; the picked gifts are then
    // left alone.
    if (!ItemManager::InPlay(go) || processingBombs.count(go->GetInstanceID())) co_return;
    // Built before the insert, so its destructor covers the early returns below and also a
    // cancelled wait.
    ProcessingEntry entry{processingBombs, go->GetInstanceID()};
    processingBombs.insert(entry.id);

    const std::string path = GetItemEffectPath(kind);
    // Checked before anything is changed: without an effect the bomb and the picked gifts stay as
    // they are.
    if (path.empty() || !engine::Templates::Has(path)) {
        engine::Debug::LogError("没找到炸弹效果对象");
        co_return;
    }
    const engine::CancellationToken token =
        owner ? engine::GetCancellationTokenOnDestroy(owner) : engine::CancellationToken{};

    if (chainKind == ElementChainType::IsElementInClick) {
        go->SetActive(true);
        // The flight moves the gift by hand, not its body.
        if (auto* gift = go->GetComponent<ElementPrefab>()) gift->ActiveRigidbody(false);
        // Must come before the flight, which takes the scale it finds here as the one to end with.
        go->transform()->SetLocalScale(ItemManager::UnitScale(go));
        engine::Task<void> flight =
            MoveBombToTargetPosition(bomb, go->transform()->position(), endPosition, moveDuration, token);
        co_await flight;
        go = bomb.get();
        // The bomb may have left play during the flight, and then there is no explosion.
        if (!ItemManager::InPlay(go)) co_return;
    } else {
        // A bomb set off by a chain explodes where it stands, so the caller's end position is
        // replaced.
        endPosition = go->transform()->position();
    }

    ItemManager::TakeOutOfBox(go);
    engine::GameObject* effect = engine::Templates::Instantiate(path);
    if (!effect) co_return;
    effect->transform()->SetPosition(endPosition);

    float longest = 0;
    for (engine::ParticleSystem* ps : effect->GetComponentsInChildren<engine::ParticleSystem>()) {
        // Double speed halves the playing time: a system with a duration of 3 is done after 1.5 s,
        // hence the factor 0.5 on the waits below.
        ps->main.simulationSpeed = 2;
        // The loop already visits the children's systems, so they needn't be started through their
        // parent.
        ps->Play(false);
        longest = std::max(longest, ps->main.duration);
    }
    // Called before the wait, so the gifts go as the explosion starts and not when it ends.
    ProcessDestroyElements(list);
    if (longest <= 0) {
        engine::Object::Destroy(effect);
        co_return;
    }
    // Scheduled now, so the effect goes even when this routine's owner does first.
    engine::Object::Destroy(effect, longest * 0.5f);
    // Keeps the routine, and with it the bomb's id in the running set, alive until the effect is
    // over.
    auto wait = engine::Delay(longest * 0.5f, engine::Clock::Game, token);
    co_await wait;
}

void BombView::ProcessDestroyElements(const ItemManager::Batch& list) {
    ItemManager::Batch chain;
    ItemManager::Batch removed;
    for (const engine::Ref<engine::GameObject>& ref : list) {
        engine::GameObject* object = ref.get();
        // Tested again here because the list was picked before the flight, and a gift may have
        // left play since.
        if (!ItemManager::InPlay(object)) continue;
        if (ItemManager::CarriesItem(object) && ItemManager::ItemKindOf(object) == ItemType::Bomb)
            chain.emplace_back(object);
        else
            removed.emplace_back(object);
    }
    // The other bombs are handed over as one batch and stay in the box here; their own routine
    // takes them out.
    if (!chain.empty()) ItemManager::Instance()->AddItemBatchToQueue(std::move(chain));
    for (const engine::Ref<engine::GameObject>& object : removed) ItemManager::TakeOutOfBox(object.get());
}

}  // namespace game
