// The tappable gift of the level scene: its kind and whether it may be picked now. The level code
// grows it; the event hub passes it to the dock.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ElementPrefab;

class Object : public engine::ComponentBase<Object> {
  public:
    // The gift's kind.
    int id = 0;
    bool canClick = true;

    // The gift this model belongs to: the ElementPrefab two levels up (gift -> "[ROOT]" -> model), or
    // null.
    [[nodiscard]] ElementPrefab* ElementParent() const;
};

}  // namespace game
