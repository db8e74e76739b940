// The HUD's score feedback of eliminations: the popups that show how each score was made. What stands
// here today is the component the level's gifts look for and its reset at level start; its popups come
// with the HUD.
#pragma once

#include "game/Level/GiftScoreCue.h"

#include "engine/core/Component.h"

#include <memory>

namespace game {

class GiftScorePresenter : public engine::ComponentBase<GiftScorePresenter> {
  public:
    // Drops pending feedback (a new level starts clean).
    void Clear() { ++version_; }
    [[nodiscard]] int Version() const { return version_; }
    // A new cue for one elimination, bound to the current version.
    [[nodiscard]] std::shared_ptr<GiftScoreCue> Prepare() const {
        return std::make_shared<GiftScoreCue>(version_);
    }

  private:
    int version_ = 0;
};

}  // namespace game
