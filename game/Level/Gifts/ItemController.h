// The in-level special items' facade (candies, bombs, rockets, mirrors on gifts). Only the hook the
// black-hole generator calls for every gift it makes is here yet; it does nothing.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class ItemController : public engine::ComponentBase<ItemController> {
  public:
    // Attaches a special item to a new gift; no gift carries one yet, so nothing happens.
    static void CreateElementWithItem(engine::GameObject* gift) { (void)gift; }
};

}  // namespace game
