// The root of the home view, as the toolkit knows it: views that behave differently under the home (its
// tutorial steps, its refreshes) ask for it among their parents. The home derives from it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class HomeRoot : public engine::Component {
  public:
    // The component sits under a home root (inactive ones too).
    [[nodiscard]] static bool IsUnder(const engine::Component* c);
};

}  // namespace game
