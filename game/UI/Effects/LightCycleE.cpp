/*
 * Loops one linear tween of a relative 360-degree turn, independent of the time scale, and kills
 * it on disable so that spins never stack.
 */
#include "game/UI/Effects/LightCycleE.h"

#include "engine/tween/TransformTweens.h"

namespace game {

void LightCycleE::OnEnable() {
    spin_.Kill();
    spin_ = engine::DOLocalRotate(transform(), {0, 0, -360}, 6, engine::RotateMode::LocalAxisAdd)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart)
                .SetUpdate(true);
}

void LightCycleE::OnDisable() {
    spin_.Kill();
}

}  // namespace game
