#include "game/Level/Score/GiftScoreCue.h"

#include "game/Level/Score/GiftScorePresenter.h"

namespace game {

GiftScoreCue::GiftScoreCue(GiftScorePresenter* presenter, int version)
    : presenter_(presenter), version_(version) {}

void GiftScoreCue::PlayAt(const glm::vec3& worldPosition, const engine::Camera* sourceCamera) {
    if (popped_) return;
    popped_ = true;
    position_ = worldPosition;
    camera_ = sourceCamera;
    TryQueue();
}

void GiftScoreCue::Settle(const LuckyStarScore& score) {
    if (settled_) return;
    settled_ = true;
    score_ = score;
    TryQueue();
}

void GiftScoreCue::TryQueue() {
    if (!settled_ || !popped_ || queued_) return;
    GiftScorePresenter* presenter = presenter_.get();
    // A restart or a game end came in between, or the HUD is gone: the cue is dropped.
    if (!presenter || !presenter->IsCurrent(version_)) return;
    queued_ = true;
    presenter->Queue(*score_, *position_, camera_);
}

}  // namespace game
