// A developer's hand for looking at a level without a mouse (`--taps N`): once the level is ready it
// touches N gifts of the box at their screen points, one every 0.6 s, through the real touch path (the
// picker's ray, the tutorial gate, the dock), preferring kinds not yet in the dock.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LevelTapper : public engine::ComponentBase<LevelTapper> {
  public:
    int remaining = 0;
    float interval = 0.6f;

    // Makes one when a level becomes ready, for every level of the run.
    static void Install(int taps);

  protected:
    void Update() override;

  private:
    float wait_ = 1.0f;
    bool fingerDown_ = false;
};

}  // namespace game
