/*
 * Finds the owning element by climbing exactly two parents, and gives null when a step or the
 * component is absent.
 */
#include "game/Level/Object.h"

#include "game/Level/ElementPrefab.h"

#include "engine/core/Transform.h"

namespace game {

ElementPrefab* Object::ElementParent() const {
    engine::Transform* parent = transform()->parent();
    engine::Transform* gift = parent ? parent->parent() : nullptr;
    return gift ? gift->GetComponent<ElementPrefab>() : nullptr;
}

}  // namespace game
