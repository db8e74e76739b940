// One line of the rewards popup. The rewards screen takes over the presentation batch it carries;
// the event hub finishes a batch that no screen took over.
#pragma once

#include "game/Economy/RewardPresentation.h"

#include <memory>
#include <vector>

namespace game {

class NormalRewardModel {
  public:
    std::shared_ptr<RewardPresentation> Presentation;
};

}  // namespace game
