// Combinations of two item kinds: a kind's value is the sum of its two parts; nothing combines yet.
#pragma once

#include "game/Level/Director/ItemType.h"

namespace engine {
class GameObject;
}

namespace game {

class HybirdManager {
  public:
    [[nodiscard]] static HybridItemType GetHybridItem(ItemType a, ItemType b) {
        return static_cast<HybridItemType>(static_cast<int>(a) + static_cast<int>(b));
    }
    // Reads both gifts and leaves them as they are.
    void HybridItem(engine::GameObject* a, engine::GameObject* b);
};

}  // namespace game
