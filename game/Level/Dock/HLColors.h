// The outline colours the dock highlights gifts with.
#pragma once

#include "engine/render/Color.h"

namespace game {

struct HLColors {
    static constexpr engine::Color Yellow{1, 1, 0.5f, 0.3f};
    static constexpr engine::Color Orange{1, 0.647f, 0, 0.3f};
    static constexpr engine::Color Cayan{0, 1, 1, 0.3f};
};

}  // namespace game
