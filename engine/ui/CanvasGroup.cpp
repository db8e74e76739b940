/*
 * Resolves a subtree's alpha and interactability by climbing from an object to its root on each
 * call, reading group settings live.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UINode.h"

namespace engine {

namespace {
const GameObject* Up(const GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}
}  // namespace

float CanvasGroup::InheritedAlpha(const GameObject* object) {
    float a = 1;
    for (const GameObject* go = object; go; go = Up(go)) {
        for (CanvasGroup* g : UINode::Of(go).groups) {  // found once per object, not every frame
            if (!g->enabled()) continue;
            a *= g->alpha_;
            // Leaves both loops, so later groups on this same object are skipped too. Alpha 0.5
            // under a parent's 0.8 gives 0.4, or 0.5 when the lower group ignores parents.
            if (g->ignoreParentGroups_) return a;
        }
    }
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    for (const GameObject* go = object; go; go = Up(go)) {
        for (CanvasGroup* g : UINode::Of(go).groups) {  // found once per object, not every frame
            if (!g->enabled()) continue;
            // Tested before the ignore flag, so a non-interactable group blocks even when it
            // ignores its parents.
            if (!g->interactable_) return false;
            if (g->ignoreParentGroups_) return true;
        }
    }
    return true;
}

}  // namespace engine
