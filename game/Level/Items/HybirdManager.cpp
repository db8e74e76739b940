/*
 * Looks up the gift component on both objects and discards the results; a null object simply
 * yields no component.
 */
#include "game/Level/Items/HybirdManager.h"

#include "game/Level/Gifts/ElementPrefab.h"

#include "engine/core/GameObject.h"

namespace game {

void HybirdManager::HybridItem(engine::GameObject* a, engine::GameObject* b) {
    const ElementPrefab* first = a ? a->GetComponent<ElementPrefab>() : nullptr;
    const ElementPrefab* second = b ? b->GetComponent<ElementPrefab>() : nullptr;
    (void)first, (void)second;
}

}  // namespace game
