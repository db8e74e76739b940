// Reading a service record as the player's VIP level.
#pragma once

#include "game/Economy/UserAssetsModels.h"

#include <optional>

namespace game {

class UserAssetsServiceUtils {
  public:
    UserAssetsServiceUtils() = delete;

    // The record's level (read as `VipLevel`), 0 without a record.
    [[nodiscard]] static int GetVipLevel(const std::optional<UserAssetsServiceModel>& vipModel) {
        return vipModel ? vipModel->serviceLevel : 0;
    }
};

}  // namespace game
