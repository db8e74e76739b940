// The HUD's score feedback of eliminations: the popups that show how each score was made. What stands
// here today is the component the level's gifts look for and its reset at level start; its popups come
// with the HUD.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GiftScorePresenter : public engine::ComponentBase<GiftScorePresenter> {
  public:
    // Drops pending feedback (a new level starts clean).
    void Clear() { ++version_; }
    [[nodiscard]] int Version() const { return version_; }

  private:
    int version_ = 0;
};

}  // namespace game
