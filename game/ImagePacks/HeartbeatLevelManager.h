// The heartbeat level table of the common configuration, taken on first use and kept: the need of a
// level and the experience each kind of deed gives.
#pragma once

#include "game/Core/Singleton.h"
#include "game/ImagePacks/HeartbeatLevelModel.h"
#include "game/ImagePacks/RoleHeartbeatLevelUpgradeType.h"

#include <optional>

namespace game {

struct HeartbeatLevel {
    int level = 1;
    int expInLevel = 0;
    int needOfLevel = 0;
};

class HeartbeatLevelManager : public Singleton<HeartbeatLevelManager> {
  public:
    // The LevelDetails entry of that kind, or none.
    [[nodiscard]] std::optional<HeartbeatLevelDetailModel> GetHeartbeatLevelDetail(
        RoleHeartbeatLevelUpgradeType upgradeType);
    // InitialLevelExp + LevelGrowthValue x ((level - 1) div GrowthInterval).
    [[nodiscard]] int GetCurrentHeartbeatLevelExp(int level);
    // Level 1 with nothing before the configuration is ready.
    [[nodiscard]] HeartbeatLevel GetHeartbeatLevelAndExp(int totalExp);

    void ResetForTests() { config_.reset(); }

  private:
    friend class Singleton<HeartbeatLevelManager>;
    HeartbeatLevelManager() = default;
    const HeartbeatLevelModel* Config();

    std::optional<HeartbeatLevelModel> config_;
};

}  // namespace game
