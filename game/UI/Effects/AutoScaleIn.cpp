/*
 * Records the object's scale on enable, sets it to zero and tweens it back with an overshoot.
 */
#include "game/UI/Effects/AutoScaleIn.h"

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"

#include <fmt/format.h>

namespace game {

void AutoScaleIn::OnEnable() {
    engine::Transform* t = transform();
    // Must be read before the zeroing below, or the tween would grow towards zero.
    originalScale_ = t->localScale();
    engine::Debug::Log(fmt::format("[AutoScaleIn] Original Scale: ({:.2f}, {:.2f}, {:.2f})", originalScale_.x,
                                   originalScale_.y, originalScale_.z));
    tween_.Kill();
    t->SetLocalScale(glm::vec3(0));
    tween_ = engine::DOScale(t, originalScale_, duration).SetEase(engine::Ease::OutBack).SetDelay(delay);
    // A count of -1 repeats the growth until OnDisable kills it.
    if (isLoop) tween_.SetLoops(-1);
}

void AutoScaleIn::OnDisable() {
    // Hidden mid-growth: the next showing starts from the real scale again.
    tween_.Kill();
    transform()->SetLocalScale(originalScale_);
}

}  // namespace game
