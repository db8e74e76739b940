/*
 * Searches upward from a component for a HomeRoot; a null component gives false.
 */
#include "game/UI/Layers/HomeRoot.h"

#include "engine/core/GameObject.h"

namespace game {

bool HomeRoot::IsUnder(const engine::Component* c) {
    return c && c->GetComponentInParent<HomeRoot>(true) != nullptr;
}

}  // namespace game
