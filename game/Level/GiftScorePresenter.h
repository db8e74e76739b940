// The HUD's score feedback of eliminations: the popups that show how each score was made. What stands
// here today is the component the level's gifts look for and its reset at level start; its popups come
// with the HUD.
#pragma once

#include "game/Level/GiftScoreCue.h"

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace game {

class GiftScorePresenter : public engine::ComponentBase<GiftScorePresenter> {
  public:
    // Drops pending feedback (a new level starts clean).
    void Clear() {
        ++version_;
        queued_.clear();
    }
    [[nodiscard]] int Version() const { return version_; }
    // A new cue for one elimination, bound to the current version.
    [[nodiscard]] std::shared_ptr<GiftScoreCue> Prepare() const {
        return std::make_shared<GiftScoreCue>(version_);
    }

    // A score without a place on screen (an elimination that came without a cue): shown at the HUD's
    // own spot when the popups arrive.
    void Queue(const LuckyStarScore& score) { queued_.push_back(score); }
    [[nodiscard]] const std::vector<LuckyStarScore>& Queued() const { return queued_; }

  private:
    int version_ = 0;
    std::vector<LuckyStarScore> queued_;
};

}  // namespace game
