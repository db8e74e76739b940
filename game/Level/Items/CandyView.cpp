/*
 * Plays a candy's effect as nested coroutines: a tapped candy goes through the spin, which fires
 * the lasers partway, while a chained one fires them directly. The laser step splits the picked
 * gifts into targets to shoot and candies to queue, and holds them through Refs across its wait.
 * Laser objects share one mesh and one material. A set of running ids keeps the same candy from
 * being started twice.
 */
#include "game/Level/Items/CandyView.h"

#include "game/Level/Gifts/ElementPrefab.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>

namespace game {

namespace {

// Erases the candy's id when the routine's frame is destroyed, so early returns and cancelled
// waits need no cleanup of their own.
struct ProcessingEntry {
    std::unordered_set<int>& set;
    int id;
    ~ProcessingEntry() { set.erase(id); }
};

// A cylinder of radius 0.5 from y -1 to 1, as a scale of (w, d/2, w) stretches it from end to end.
const std::shared_ptr<engine::Mesh>& LaserMesh() {
    // Built on the first shot and kept for later ones; lasers differ just in their transform.
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        engine::MeshBuilder mb;
        mb.AddCylinder({0, -1, 0}, 0.5f, 2.0f, 16);
        return mb.Build("Laser");
    }();
    return mesh;
}

const std::shared_ptr<engine::Material>& LaserMaterial() {
    // One shared material, so changing its colour would recolour all lasers on screen.
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = engine::Material::Create("Unlit/Color");
        m->SetName("Laser");
        m->SetColor(CandyView::kLaserColor);
        return m;
    }();
    return material;
}

// The rotation whose forward (+z) is `forward`, its up as close to world up as that allows.
glm::quat LookRotation(glm::vec3 forward) {
    // Start and target practically coincide: normalizing would divide by almost zero, so the
    // identity rotation is returned.
    if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 up(0, 1, 0);
    // Looking nearly straight up or down, the cross product with world up would vanish, so another
    // up vector stands in.
    if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0, 0, -1);
    // The order of both cross products matters for a right-handed basis: a forward of (0, 0, 1)
    // gives right (1, 0, 0) and up (0, 1, 0), which is the identity.
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace

engine::GameObject* CandyView::ShootLaser(glm::vec3 start, glm::vec3 target) {
    engine::GameObject* laser = engine::GameObject::Create("Laser");
    laser->AddComponent<engine::MeshFilter>()->SetSharedMesh(LaserMesh());
    laser->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(LaserMaterial());
    engine::Transform* t = laser->transform();
    const float d = glm::distance(start, target);
    // The mesh is centred on its origin, so the laser sits at the midpoint to reach both ends.
    t->SetPosition((start + target) * 0.5f);
    // Looking at the target, then a quarter turn about its own x: the cylinder's length lies along the shot.
    t->SetRotation(LookRotation(target - start) * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    // The mesh is 2 long, so half the distance is the right scale: for points 4 apart, 2 * 2 = 4.
    t->SetLocalScale({kLaserWidth, d * 0.5f, kLaserWidth});
    // The length is repeated in the goal, so the beam gets wider without growing past its target.
    engine::DOScale(t, glm::vec3(kLaserWideWidth, d * 0.5f, kLaserWideWidth), 0.1f)
        .SetEase(engine::Ease::OutQuad);
    // Its whole life: 0.3 s shining, 0.3 s shrinking; scheduled now so it goes however its shot ends.
    engine::Object::Destroy(laser, 0.6f);
    return laser;
}

engine::Task<void> CandyView::ShootLaserAndDestroyElements(glm::vec3 start, ItemManager::Batch list,
                                                           engine::CancellationToken token) {
    ItemManager::Batch chain, targets;
    for (const engine::Ref<engine::GameObject>& ref : list) {
        engine::GameObject* object = ref.get();
        // Gifts that left play since they were picked get neither a laser nor a place in the
        // queue.
        if (!ItemManager::InPlay(object)) continue;
        if (ItemManager::CarriesItem(object) && ItemManager::ItemKindOf(object) == ItemType::Candy)
            chain.emplace_back(object);
        else
            targets.emplace_back(object);
    }
    std::vector<engine::Ref<engine::GameObject>> lasers;
    // Nothing suspends between the check above and this loop, so the targets can be used without
    // another lookup.
    for (const engine::Ref<engine::GameObject>& target : targets)
        lasers.emplace_back(ShootLaser(start, target->transform()->position()));
    auto shine = engine::Delay(0.3, engine::Clock::Game, token);
    co_await shine;
    // The targets go after the lasers have shone for 0.3 s; their Refs are resolved again because
    // of that wait.
    for (const engine::Ref<engine::GameObject>& target : targets) ItemManager::TakeOutOfBox(target.get());
    // Candies weren't shot at; they are queued as one batch to run their own effect.
    if (!chain.empty()) ItemManager::Instance()->AddItemBatchToQueue(std::move(chain));
    for (const engine::Ref<engine::GameObject>& laser : lasers)
        if (engine::GameObject* go = laser.get())
            engine::DOScale(go->transform(), glm::vec3(0), 0.3f).SetEase(engine::Ease::InQuad);
}

engine::Task<void> CandyView::CandySpinAnimation(engine::Ref<engine::GameObject> candy,
                                                 ItemManager::Batch list, engine::CancellationToken token) {
    engine::GameObject* go = candy.get();
    if (!go) co_return;
    engine::Transform* t = go->transform();
    // The candy's scale on entry is the base for the goals below, so the caller must set it first.
    const glm::vec3 unit = t->localScale();
    engine::DOScale(t, unit * 1.5f, 0.5f).SetEase(engine::Ease::OutBack);
    engine::Sequence spin = engine::Tweens::Sequence().SetTarget(t);
    // Two full turns in 1 s. Within the sequence the scale goes to 1.2, 1.5, 1.2 times the base by
    // 0.3 s, then to 1.5 on all axes by 0.5 s.
    spin.Append(engine::DORotate(t, t->eulerAngles() + glm::vec3(0, 0, 720), 1.0f,
                                 engine::RotateMode::FastBeyond360)
                    .SetEase(engine::Ease::OutCubic))
        .Insert(0,
                engine::DOScale(t, unit * glm::vec3(1.2f, 1.5f, 1.2f), 0.3f).SetEase(engine::Ease::InOutSine))
        .Insert(0.3f, engine::DOScale(t, unit * 1.5f, 0.2f).SetEase(engine::Ease::OutBack));
    // Waits for the first part of the spin, not all of it, so the lasers fire while the candy
    // still turns.
    auto windUp = engine::Delay(0.3, engine::Clock::Game, token);
    co_await windUp;
    go = candy.get();
    if (!ItemManager::InPlay(go)) co_return;
    // The start is read after the wind-up, from where the candy is at that moment.
    engine::Task<void> lasers =
        ShootLaserAndDestroyElements(go->transform()->position(), std::move(list), token);
    co_await lasers;
    // Follows 0.3 s of wind-up and 0.3 s of lasers, about 1.3 s in all, so the 1 s spin has ended
    // before the candy is removed.
    auto rest = engine::Delay(0.7, engine::Clock::Game, token);
    co_await rest;
}

engine::Task<void> CandyView::PlayCandyEffect(engine::Object* owner, ElementChainType chainKind,
                                              engine::Ref<engine::GameObject> candy, glm::vec3 endPosition,
                                              ItemType kind, ItemManager::Batch list, float moveDuration) {
    (void)endPosition, (void)kind, (void)moveDuration;
    engine::GameObject* go = candy.get();
    // A candy out of play or already running is refused before anything about it changes.
    if (!ItemManager::InPlay(go) || processingCandies.count(go->GetInstanceID())) co_return;
    ProcessingEntry entry{processingCandies, go->GetInstanceID()};
    processingCandies.insert(entry.id);
    // Without an owner the token is a default one, so the waits aren't tied to any object's life.
    const engine::CancellationToken token =
        owner ? engine::GetCancellationTokenOnDestroy(owner) : engine::CancellationToken{};

    if (chainKind == ElementChainType::IsElementInClick) {
        go->SetActive(true);
        // The gift's body is switched off so that the tweens alone move it.
        if (auto* gift = go->GetComponent<ElementPrefab>()) gift->ActiveRigidbody(false);
        // Set before the spin starts, since the spin multiplies the scale it finds.
        go->transform()->SetLocalScale(ItemManager::UnitScale(go));
        engine::Task<void> spin = CandySpinAnimation(candy, std::move(list), token);
        co_await spin;
    } else {
        engine::Task<void> lasers =
            ShootLaserAndDestroyElements(go->transform()->position(), std::move(list), token);
        co_await lasers;
    }
    // The candy leaves last, because its position is the lasers' origin; a bomb leaves before its
    // explosion. A spin that ended early also arrives here.
    ItemManager::TakeOutOfBox(candy.get());
}

}  // namespace game
