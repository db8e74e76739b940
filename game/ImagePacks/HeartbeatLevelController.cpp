/*
 * Adds experience through the local manager and finds a level-up by comparing the level on both
 * sides of the save.
 */
#include "game/ImagePacks/HeartbeatLevelController.h"

namespace game {

bool HeartbeatLevelController::GrowExp(RoleHeartbeatLevelUpgradeType upgradeType, const std::string& roleId,
                                       const GrowCallback& onUpgradeSuccess) {
    std::optional<HeartbeatLevelDetailModel> detail =
        HeartbeatLevelManager::Instance().GetHeartbeatLevelDetail(upgradeType);
    if (!detail) return false;
    return GrowExp(detail->ExperienceValue, roleId, onUpgradeSuccess);
}

bool HeartbeatLevelController::GrowExp(int exp, const std::string& roleId,
                                       const GrowCallback& onUpgradeSuccess) {
    // Must be read before the save: the level is derived from the stored total, so afterwards the
    // old one is gone. Crossing several levels still calls back once, with the final level.
    const int before = GetCurrentLevelAndExp(roleId).level;
    if (!LocalHeartbeatLevelManager::Instance().GrowExp(exp, roleId)) return false;
    const int after = GetCurrentLevelAndExp(roleId).level;
    if (onUpgradeSuccess) onUpgradeSuccess(before < after, after);
    return true;
}

}  // namespace game
