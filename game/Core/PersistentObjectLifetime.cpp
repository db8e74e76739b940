/*
 * Keeps a manager's whole object tree across scene loads by marking its topmost object, unless
 * that object is neither the manager's own nor flagged with DontDestroy.
 */
#include "game/Core/PersistentObjectLifetime.h"

#include "game/Core/DontDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"

namespace game::Corvanta::Tools {

void PersistentObjectLifetime::Preserve(engine::GameObject* target) {
    if (!target || target->IsDestroyed()) return;
    engine::GameObject* root = target->transform()->root()->gameObject();
    if (root == target || root->GetComponent<DontDestroy>() != nullptr) {
        engine::Object::DontDestroyOnLoad(root);
        return;
    }
    // A root already in the persistent scene outlives scene loads, so it needs no warning.
    if (root->scene() != engine::SceneManager::PersistentScene()) {
        engine::Debug::LogWarning("[" + target->name() + "] Persistent manager has no persistent root.",
                                  target);
    }
}

}  // namespace game::Corvanta::Tools
