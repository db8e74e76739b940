/*
 * Takes an item in by parenting it, animating it and starting the countdown, and empties the box
 * when that countdown reports back. The box's child count is the record of whether it is occupied.
 */
#include "game/Level/Items/ItemBoxManager.h"

#include "game/Level/Items/ItemBoxCountDown.h"
#include "game/Level/Items/ItemBoxView.h"

#include "engine/core/Transform.h"

namespace game {

void ItemBoxManager::AddItemToBox(engine::GameObject* item, ElementChainType chainKind) {
    engine::GameObject* box = itemBox.get();
    if (!item || !box || box->transform()->childCount() > 0) return;
    // Must precede the animation, whose goal is in the parent's local space.
    item->transform()->SetParent(box->transform(), true);
    ItemBoxView::AddItemToBoxEffect(item);
    ItemBoxCountDown::Instance()->StartCountDown(item, chainKind);
}

void ItemBoxManager::ClearItemBox(engine::GameObject* item, ElementChainType chainKind) {
    (void)item, (void)chainKind;
    if (engine::GameObject* box = itemBox.get()) {
        engine::Transform* t = box->transform();
        // Goes from the last child down, so removals can't shift those still to visit.
        for (int c = t->childCount() - 1; c >= 0; --c) engine::Object::Destroy(t->GetChild(c)->gameObject());
    }
    ItemBoxCountDown::Instance()->StopCountDown();
}

}  // namespace game
