#include "game/Level/Director/HeapFlip.h"

#include "game/Core/Cache.h"
#include "game/Core/GameZT.h"
#include "game/Level/Director/BoxsControl.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Director/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace game {

namespace {

// What one turn keeps between its updates (shared by the tween's callbacks only).
struct Turn {
    void Freeze(engine::Transform* items);
    void Follow();
    void Release();

    engine::Ref<engine::Transform> items_;
    std::vector<engine::Ref<BoxsControl>> halves_;
    std::vector<engine::Ref<ElementPrefab>> frozen_;
    glm::vec3 pivot_{0};
    glm::vec3 startPosition_{0};
    glm::quat startRotation_{1, 0, 0, 0};
    glm::mat4 lastMatrix_{1};
    bool released_ = false;
};

}  // namespace

engine::Tween HeapFlip::Start(GameManager& director, const glm::vec3& eulerDegrees) {
    engine::Transform* items = director.ItemsParent();
    if (!items) return {};
    auto flip = std::make_shared<Turn>();
    flip->items_ = items;
    for (BoxsControl* half : {director.Upperbox.get(), director.Lowerbox.get()})
        if (half) {
            half->held = true;
            flip->halves_.emplace_back(half);
        }
    flip->Freeze(items);
    flip->startPosition_ = items->position();
    flip->startRotation_ = items->rotation();
    flip->lastMatrix_ = items->localToWorldMatrix();
    return engine::DORotate(items, eulerDegrees, Duration, engine::RotateMode::FastBeyond360)
        .OnUpdate([flip] { flip->Follow(); })
        .OnKill([flip] { flip->Release(); });
}

// The gifts at rest in the box turn with the heap; the pivot is the middle of their height on the
// box's axis, so the turned block fills the span it filled.
void Turn::Freeze(engine::Transform* items) {
    engine::Transform* box = items->parent();
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (int i = 0; i < items->childCount(); ++i) {
        engine::Transform* child = items->GetChild(i);
        auto* gift = child->GetComponent<ElementPrefab>();
        engine::Rigidbody* body = child->GetComponent<engine::Rigidbody>();
        if (!gift || !body || body->isKinematic() || !child->gameObject()->activeInHierarchy()) continue;
        for (engine::Collider* collider :
             child->gameObject()->GetComponentsInChildren<engine::Collider>(false)) {
            if (!collider->enabled() || collider->isTrigger()) continue;
            const engine::Bounds b = collider->bounds();
            for (const glm::vec3& corner : {b.min(), b.max()}) {
                const float y = box ? box->InverseTransformPoint(corner).y : corner.y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
        gift->ActiveRigidbody(false);
        frozen_.emplace_back(gift);
    }
    if (low > high) {
        pivot_ = items->position();
        return;
    }
    // On the box's vertical axis (the item root lies on it), halfway up the heap.
    glm::vec3 local = box ? box->InverseTransformPoint(items->position()) : items->position();
    local.y = (low + high) * 0.5f;
    pivot_ = box ? box->TransformPoint(local) : local;
}

void Turn::Follow() {
    engine::Transform* items = items_.get();
    if (!items) return;
    const glm::quat turn = items->rotation() * glm::inverse(startRotation_);
    items->SetPosition(pivot_ + turn * (startPosition_ - pivot_));
    const glm::mat4 now = items->localToWorldMatrix();
    // What the item root's move did to its other children (gifts flying in or arriving meanwhile).
    const glm::mat4 undo = lastMatrix_ * glm::inverse(now);
    const glm::quat undoTurn = glm::quat_cast(glm::mat3(undo));
    lastMatrix_ = now;
    std::erase_if(frozen_, [items](const engine::Ref<ElementPrefab>& g) {
        ElementPrefab* gift = g.get();
        return !gift || gift->transform()->parent() != items;
    });
    for (int i = 0; i < items->childCount(); ++i) {
        engine::Transform* child = items->GetChild(i);
        auto* gift = child->GetComponent<ElementPrefab>();
        if (!gift || gift->isMovingToDock) continue;  // a return flight aims at the item root's frame
        if (std::any_of(frozen_.begin(), frozen_.end(),
                        [gift](const engine::Ref<ElementPrefab>& g) { return g.get() == gift; }))
            continue;
        child->SetPosition(glm::vec3(undo * glm::vec4(child->position(), 1)));
        child->SetRotation(glm::normalize(undoTurn * child->rotation()));
    }
}

void Turn::Release() {
    if (released_) return;
    released_ = true;
    engine::Transform* items = items_.get();
    // The item root goes back to where it stands, turned: a turn about its own origin, as far as
    // anything reading its frame can tell. Its gifts keep their places.
    if (items) {
        std::vector<std::pair<glm::vec3, glm::quat>> poses;
        for (int i = 0; i < items->childCount(); ++i)
            poses.emplace_back(items->GetChild(i)->position(), items->GetChild(i)->rotation());
        items->SetPosition(startPosition_);
        for (int i = 0; i < items->childCount() && i < static_cast<int>(poses.size()); ++i) {
            items->GetChild(i)->SetPosition(poses[static_cast<size_t>(i)].first);
            items->GetChild(i)->SetRotation(poses[static_cast<size_t>(i)].second);
        }
    }
    // A won level's conversion holds every gift still for its coin flights: a turn ending meanwhile
    // leaves them so.
    const auto& status = Cache::Game_cache::game_status;
    const bool won = status && *status == GameZTName(GameZT::WIN);
    for (const auto& g : frozen_)
        if (ElementPrefab* gift = g.get(); !won && gift && items && gift->transform()->parent() == items)
            if (engine::Rigidbody* body = gift->GetComponent<engine::Rigidbody>();
                body && body->isKinematic())
                gift->ActiveRigidbody(true);
    frozen_.clear();
    for (const auto& h : halves_)
        if (BoxsControl* half = h.get()) half->held = false;
}

}  // namespace game
