// What a gift screen shows of one gift at one level: its rarity, what a piece earns, the price of the
// next level, the pictures of the gift and its badges, and the gift's unlock rule as evaluated now.
#pragma once

#include "game/Gifts/ElementConfigModels.h"
#include "game/Gifts/UnlockDetail.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

struct ElementModelInPanel {
    int Id = 0;
    game::ModelType ModelType = game::ModelType::Element;
    bool IsUnlock = false;  // owned, else the rule's verdict
    int Level = 0;          // the level described
    ElementRarity elementRarity = ElementRarity::Common;
    int Exp = 0;    // per eliminated piece at Level
    int Price = 0;  // coins from Level to Level + 1
    std::string SpritePath;
    std::optional<std::string> RarityPath;
    int LevelStage = 0;  // 0 to 3
    std::optional<std::string> LevelStagePath;
    std::shared_ptr<UnlockDetail> UnlockInfo;
};

}  // namespace game
