// Facade of the roles' heartbeat (intimacy) levels: a role's level follows its total heartbeat
// experience along the configured curve, and deeds add experience; a pool of heartbeat energy can be
// turned into a chosen role's experience.
#pragma once

#include "game/ImagePacks/HeartbeatLevelManager.h"
#include "game/ImagePacks/LocalHeartbeatLevelManager.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

class HeartbeatLevelController {
  public:
    HeartbeatLevelController() = delete;
    using GrowCallback = std::function<void(bool rose, int level)>;

    // The role's total experience; 0 without an entry.
    [[nodiscard]] static int GetCurrentExp(const std::string& roleId) {
        return LocalHeartbeatLevelManager::Instance().GetCurrentExp(roleId);
    }
    [[nodiscard]] static HeartbeatLevel GetCurrentLevelAndExp(const std::string& roleId) {
        return HeartbeatLevelManager::Instance().GetHeartbeatLevelAndExp(GetCurrentExp(roleId));
    }
    // Adds the experience configured for the deed; a deed without a row adds nothing and answers
    // nothing (false).
    static bool GrowExp(RoleHeartbeatLevelUpgradeType upgradeType, const std::string& roleId,
                        const GrowCallback& onUpgradeSuccess);
    // Adds exp; answers whether it was saved, and only then tells the callback whether the level rose,
    // with the level after.
    static bool GrowExp(int exp, const std::string& roleId, const GrowCallback& onUpgradeSuccess);
    [[nodiscard]] static std::optional<HeartbeatLevelDetailModel> GetUpgradeType(
        RoleHeartbeatLevelUpgradeType upgradeType) {
        return HeartbeatLevelManager::Instance().GetHeartbeatLevelDetail(upgradeType);
    }
    // The role's level is not recomputed and nothing is announced.
    static bool ConvertHeartbeatEnergyToExp(const std::string& roleId, int heartbeatEnergy) {
        return LocalHeartbeatLevelManager::Instance().ConvertHeartbeatEnergyToExp(roleId, heartbeatEnergy);
    }
    static bool GrowHeartbeatEnergy(int heartbeatEnergy) {
        return LocalHeartbeatLevelManager::Instance().GrowHeartbeatEnergy(heartbeatEnergy);
    }
};

}  // namespace game
