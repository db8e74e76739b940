// The energy number of the top bar: the presented energy, set each time it is enabled unless a roll
// to it is under way.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Heart : public engine::ComponentBase<Heart> {
  protected:
    void OnEnable() override;
};

}  // namespace game
