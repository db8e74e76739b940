// What a gift card is told about the level it is shown for: the experience threshold of one
// elimination in the level, the role's name and why the gift is in the level.
#pragma once

#include "game/Gifts/GameElementModel.h"

#include <string>

namespace game {

struct ElementLevelOptionsData {
    int elementExpThresholdInLevel = 0;
    std::string roleName;
    ElementMatchSourceType elementMatchSourceType = ElementMatchSourceType::None;

    // The gift is one of the role's favourites, whose experience counts double in the level.
    [[nodiscard]] bool IsCharFav() const { return elementMatchSourceType == ElementMatchSourceType::CharFav; }
};

}  // namespace game
