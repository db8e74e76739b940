// The caption of the home play button: "Play" each time it is enabled.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Level : public engine::ComponentBase<Level> {
  protected:
    void OnEnable() override;
};

}  // namespace game
