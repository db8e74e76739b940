/*
 * Sets the scale to zero at once, so the object is not seen full-sized during the tween's delay.
 */
#include "game/Gifts/PreviewableItem.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace game {

void PreviewableItem::OnShowInPreview() {
    engine::Transform* t = transform();
    t->SetLocalScale(glm::vec3(0));
    engine::DOScale(t, glm::vec3(1), 0.75f).SetEase(engine::Ease::OutBack).SetDelay(0.1f);
}

}  // namespace game
