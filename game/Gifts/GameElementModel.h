// One gift kind of a level's gift set: the player's record of the gift, how many pieces are dealt,
// what one piece is worth and why the gift is in the set; and the records of the level-end turn of
// leftover gifts into coins.
#pragma once

#include "game/Gifts/ElementConfigModels.h"

#include <memory>

namespace game {

enum class ElementMatchSourceType : int { None = -1, CharFav = 0, Fixed = 1, Random = 2 };

// Shared: the level counts Count down on the same entry the panels refresh.
struct GameElementModel {
    UserElementModel UserElementData;
    // Pieces dealt into the level, a multiple of 3; Count is counted down by the level.
    int CountNoChange = 0;
    int Count = 0;
    int SingleExp = 0;  // with the favourite bonus
    int BaseSingleExp = 0;
    int FavoriteMultiplier = 1;
    int Exp = 0;     // SingleExp x pieces
    int Rarity = 0;  // 0 Common .. 3 Legendary
    int Tier = 0;    // stage of the gift's level, 0 to 3
    ElementMatchSourceType Type = ElementMatchSourceType::None;
};

// One line of the level-end conversion: the coins one gift's leftover pieces give.
struct GiftTurnToCoinRuntimeModel {
    int ElementId = 0;
    int CoinsNumber = 0;
    bool IsOverflow = false;  // the coins cap was passed
    int OverflowNumber = 0;   // coins above the cap
    std::shared_ptr<GameElementModel> GameElementData;
};

// The totals of the level-end conversion.
struct GiftsTurnToCoinModel {
    int CoinsNumber = 0;
    int MaxNumberReward = 0;  // the coins cap
    int GemsNumber = 0;
    bool IsOverflow = false;
};

}  // namespace game
