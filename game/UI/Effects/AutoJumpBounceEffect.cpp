/*
 * Loops a squash, jump, land and rest cycle around a rest pose taken once in Awake. OnEnable
 * builds the sequence on first use and restarts it afterwards; OnDisable pauses it, and OnDestroy
 * kills it.
 */
#include "game/UI/Effects/AutoJumpBounceEffect.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void AutoJumpBounceEffect::Awake() {
    engine::Transform* t = transform();
    localPosition_ = t->localPosition();
    localScale_ = t->localScale();
    if (auto* rect = engine::RectTransform::Of(t)) {
        isRect_ = true;
        anchoredPosition_ = rect->anchoredPosition();
    }
}

// All targets come from the stored rest pose, not the current one, so a rebuild cannot drift. Each
// Join runs beside the Append before it: the squash goes with the rise, the stretch with the fall.
// A rest y of 100 and a bounceHeight of 30 move between 100 and 130.
void AutoJumpBounceEffect::Build() {
    engine::Transform* t = transform();
    auto* rect = engine::RectTransform::Of(t);
    const float down = isRect_ ? anchoredPosition_.y : localPosition_.y;
    const float up = down + bounceHeight;
    auto move = [&](float y, float seconds) {
        return rect ? engine::DOAnchorPosY(rect, y, seconds) : engine::DOLocalMoveY(t, y, seconds);
    };
    const glm::vec3 s = localScale_;
    loop_ = engine::Tweens::Sequence();
    loop_
        .Append(engine::DOScale(t, glm::vec3(1.12f * s.x, 0.88f * s.y, s.z), 0.08f)
                    .SetEase(engine::Ease::OutQuad))
        .Join(move(up, upDuration).SetEase(engine::Ease::OutQuad))
        .Append(engine::DOScale(t, glm::vec3(0.95f * s.x, 1.06f * s.y, s.z), downDuration)
                    .SetEase(engine::Ease::InQuad))
        .Join(move(down, downDuration).SetEase(engine::Ease::InQuad))
        .Append(engine::DOScale(t, s, 0.12f).SetEase(engine::Ease::OutBack))
        .AppendInterval(interval);
    // Auto-kill is off so that the paused sequence survives to be restarted.
    loop_.SetLoops(-1).SetAutoKill(false).SetLink(gameObject());
}

void AutoJumpBounceEffect::OnEnable() {
    if (!loop_.IsActive()) Build();
    loop_.Restart();
}

void AutoJumpBounceEffect::PutBack() const {
    engine::Transform* t = transform();
    // A rect is put back by its anchored position, the same value Build animates.
    if (auto* rect = engine::RectTransform::Of(t); rect && isRect_)
        rect->SetAnchoredPosition(anchoredPosition_);
    else
        t->SetLocalPosition(localPosition_);
    t->SetLocalScale(localScale_);
}

void AutoJumpBounceEffect::OnDisable() {
    loop_.Pause();
    // Without the reset the object stays in its mid-jump pose until the next enable restarts the
    // loop.
    if (resetOnDisable) {
        loop_.Rewind();
        PutBack();
    }
}

void AutoJumpBounceEffect::OnDestroy() {
    loop_.Kill();
}

}  // namespace game
