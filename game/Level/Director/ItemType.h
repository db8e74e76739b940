// The special items a gift in the box can carry, and what set off an item's effect.
#pragma once

namespace game {

enum class ItemType : int { None = 0, Candy = 3, Bomb = 8, Rocket = 15, Mirror = 21 };

enum class ElementChainType : int { IsElementInClick = 0, IsElementNotInClick = 1 };

}  // namespace game
