// The item box's motion: a ready item glides into the box and grows to full size.
#pragma once

#include "game/Level/Director/ItemType.h"

namespace engine {
class GameObject;
}

namespace game {

class ItemBoxView {
  public:
    static constexpr float kArrivalDuration = 0.4f;
    // To the box's local origin and scale one over 0.4 s, out-back.
    static void AddItemToBoxEffect(engine::GameObject* item);
    // No combined item has an effect yet.
    static void HybirdItemEffect(HybridItemType kind) { (void)kind; }
};

}  // namespace game
