// The result of evaluating one unlock rule for the player as things stand: met or not, the target and
// current values, the two texts with their values filled in, and the price picture of price-like rules.
#pragma once

#include "game/Gifts/UnlockType.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

struct UnlockDetail {
    int Id = 0;
    bool IsUnlock = false;
    game::UnlockType UnlockType = game::UnlockType::None;
    std::optional<std::string> AssociatedCondition;
    int Value = 0;
    int CurrentValue = 0;
    std::optional<std::string> UnlockDesc;
    std::optional<std::string> UnlockSimpleDesc;
    std::shared_ptr<engine::Sprite> Sprite;
};

}  // namespace game
