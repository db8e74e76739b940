/*
 * Sets the scale to 1, then grows it to 1.2 over 6.5 seconds, overshooting on the way.
 */
#include "game/UI/Effects/AnimGameLogo.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace game {

void AnimGameLogo::Start() {
    transform()->SetLocalScale(glm::vec3(1));
    engine::DOScale(transform(), 1.2f, 6.5f).SetEase(engine::Ease::OutElastic).SetDelay(1);
}

}  // namespace game
