/*
 * Applies one operation to the direct children of a transform, working from a list that ChildrenOf
 * fills beforehand. For a null or destroyed container the list is empty, so the operation does
 * nothing.
 */
#include "game/Common/TransformExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <vector>

namespace game {
namespace {

// Callers walk this copy of the pointers, so a change to the child list during their loop cannot
// shift their position.
std::vector<engine::Transform*> ChildrenOf(engine::Transform* transform) {
    std::vector<engine::Transform*> out;
    if (!transform || transform->IsDestroyed()) return out;
    out.reserve(static_cast<std::size_t>(transform->childCount()));
    for (int i = 0; i < transform->childCount(); ++i) out.push_back(transform->GetChild(i));
    return out;
}

}  // namespace

void DestroyAllChildren(engine::Transform* transform, const engine::Transform* exceptChild) {
    for (auto* child : ChildrenOf(transform)) {
        // Compared by address; a null exceptChild matches no child.
        if (child == exceptChild) continue;
        engine::Object::Destroy(child->gameObject());
    }
}

void DestroyAllChildren(engine::GameObject* go) {
    // Checked here as well because go->transform() is called before ChildrenOf can test anything.
    if (!go || go->IsDestroyed()) return;
    DestroyAllChildren(go->transform(), nullptr);
}

void DisableAllChildren(engine::Transform* transform, const engine::Transform* exceptChild) {
    for (auto* child : ChildrenOf(transform)) {
        if (child == exceptChild) continue;
        child->gameObject()->SetActive(false);
    }
}

void KillAllTweens(engine::Transform* transform) {
    for (auto* child : ChildrenOf(transform)) engine::Tweens::Kill(child, false);
}

}  // namespace game
