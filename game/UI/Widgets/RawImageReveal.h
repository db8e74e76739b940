// Keeps a media frame's raw image invisible while it has no picture (an empty raw image draws white)
// and shows it as soon as a picture or a video's output is on it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class RawImageReveal : public engine::ComponentBase<RawImageReveal> {
  protected:
    void LateUpdate() override;
};

}  // namespace game
