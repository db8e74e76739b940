#include "game/ImagePacks/HeartbeatLevelController.h"

namespace game {

void HeartbeatLevelController::GrowExp(RoleHeartbeatLevelUpgradeType upgradeType, const std::string& roleId,
                                       const GrowCallback& onUpgradeSuccess) {
    std::optional<HeartbeatLevelDetailModel> detail =
        HeartbeatLevelManager::Instance().GetHeartbeatLevelDetail(upgradeType);
    if (!detail) return;
    GrowExp(detail->ExperienceValue, roleId, onUpgradeSuccess);
}

void HeartbeatLevelController::GrowExp(int exp, const std::string& roleId,
                                       const GrowCallback& onUpgradeSuccess) {
    const int before = GetCurrentLevelAndExp(roleId).level;
    LocalHeartbeatLevelManager::Instance().GrowExp(exp, roleId);
    const int after = GetCurrentLevelAndExp(roleId).level;
    if (onUpgradeSuccess) onUpgradeSuccess(before < after, after);
}

}  // namespace game
