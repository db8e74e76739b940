/*
 * Starts two tweens of equal length on the item and returns without waiting for them.
 */
#include "game/Level/Items/ItemBoxView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace game {

void ItemBoxView::AddItemToBoxEffect(engine::GameObject* item) {
    if (!item) return;
    engine::Transform* t = item->transform();
    // Zero is the box's origin just when the item is already its child.
    engine::DOLocalMove(t, glm::vec3(0), kArrivalDuration).SetEase(engine::Ease::OutBack);
    engine::DOScale(t, 1.0f, kArrivalDuration).SetEase(engine::Ease::OutBack);
}

}  // namespace game
