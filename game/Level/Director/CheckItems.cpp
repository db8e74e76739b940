/*
 * Keeps the set of colliders inside the zone and lets the box half rise again only once it is
 * empty.
 */
#include "game/Level/Director/CheckItems.h"

namespace game {

void CheckItems::OnTriggerEnter(engine::Collider& other) {
    collidersInside_.insert(&other);
    if (BoxsControl* half = box.get()) half->isrise = false;
}

void CheckItems::OnTriggerExit(engine::Collider& other) {
    collidersInside_.erase(&other);
    if (collidersInside_.empty())
        if (BoxsControl* half = box.get()) half->isrise = true;
}

}  // namespace game
