// The special items a gift in the box can carry, their two-kind combinations, and what set off an
// item's effect.
#pragma once

namespace game {

enum class ItemType : int { None = 0, Candy = 3, Bomb = 8, Rocket = 15, Mirror = 21 };

// A combination of two kinds: the sum of their values.
enum class HybridItemType : int {
    Candy_Bomb = 11,
    Candy_Rocket = 18,
    Candy_Mirror = 24,
    Bomb_Rocket = 23,
    Bomb_Mirror = 29,
    Rocket_Mirror = 36,
};

// IsElementInClick: the player's own gift or the item box; IsElementNotInClick: a chain from another item.
enum class ElementChainType : int { IsElementInClick = 0, IsElementNotInClick = 1 };

}  // namespace game
