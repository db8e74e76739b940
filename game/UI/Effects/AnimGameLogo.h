// The title logo's slow elastic swell after the first second.
#pragma once

#include "engine/core/Component.h"

namespace game {

class AnimGameLogo : public engine::ComponentBase<AnimGameLogo> {
  protected:
    void Start() override;
};

}  // namespace game
