// One main image pack in the order in which packs are offered, with the lock that applies to it.
#pragma once

#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameConfig.h"

#include <memory>

namespace game {

struct ImagePackGameDataUnlockInfo {
    game::ImagePackGameModel ImagePackGameModel;
    // The detail that explains the lock; an empty detail for a playable pack.
    std::shared_ptr<game::UnlockDetail> UnlockDetail = std::make_shared<game::UnlockDetail>();
    // 0 playable, 1 the current chapter is locked, 2 the role is locked.
    int UnlockSortIndex = 0;
};

}  // namespace game
