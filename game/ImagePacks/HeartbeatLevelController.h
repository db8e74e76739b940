// Facade of the roles' heartbeat (intimacy) levels: a role's level follows its total heartbeat
// experience along the configured curve, and deeds add experience.
#pragma once

#include "game/ImagePacks/HeartbeatLevelManager.h"
#include "game/ImagePacks/LocalHeartbeatLevelManager.h"

#include <functional>
#include <string>

namespace game {

class HeartbeatLevelController {
  public:
    HeartbeatLevelController() = delete;
    using GrowCallback = std::function<void(bool rose, int level)>;

    [[nodiscard]] static int GetCurrentExp(const std::string& roleId) {
        return LocalHeartbeatLevelManager::Instance().GetCurrentExp(roleId);
    }
    [[nodiscard]] static HeartbeatLevel GetCurrentLevelAndExp(const std::string& roleId) {
        return HeartbeatLevelManager::Instance().GetHeartbeatLevelAndExp(GetCurrentExp(roleId));
    }
    // Adds the experience configured for the deed; a deed without a row adds nothing and answers
    // nothing.
    static void GrowExp(RoleHeartbeatLevelUpgradeType upgradeType, const std::string& roleId,
                        const GrowCallback& onUpgradeSuccess);
    // Adds exp and answers whether the level rose, with the level after.
    static void GrowExp(int exp, const std::string& roleId, const GrowCallback& onUpgradeSuccess);
};

}  // namespace game
