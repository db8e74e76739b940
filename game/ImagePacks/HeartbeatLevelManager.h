// The heartbeat level table of the common configuration, taken on first use and kept: the need of a
// level, the experience each kind of deed gives, and the intimacy stage of a level.
#pragma once

#include "game/Core/Singleton.h"
#include "game/ImagePacks/HeartbeatLevelModel.h"
#include "game/ImagePacks/IntimacyLevel.h"
#include "game/ImagePacks/RoleHeartbeatLevelUpgradeType.h"

#include <optional>

namespace game {

struct HeartbeatLevel {
    int level = 1;
    int expInLevel = 0;
    int needOfLevel = 0;
    IntimacyLevel intimacy = IntimacyLevel::Stranger;
};

class HeartbeatLevelManager : public Singleton<HeartbeatLevelManager> {
  public:
    // The LevelDetails entry of that kind, or none.
    [[nodiscard]] std::optional<HeartbeatLevelDetailModel> GetHeartbeatLevelDetail(
        RoleHeartbeatLevelUpgradeType upgradeType);
    // InitialLevelExp + LevelGrowthValue x ((level - 1) div GrowthInterval); 0 without the table.
    [[nodiscard]] int GetCurrentHeartbeatLevelExp(int level);
    // The two numbers of the entry of that kind; 0 without one.
    [[nodiscard]] int GetHeartbeatUpgradeValue(int ExpType);
    [[nodiscard]] int GetRequiredSourceCompletionCount(int ExpType);
    // Level 1 with nothing before the configuration is ready. A level that needs 0 or less ends the
    // walk there: such a table is named once with an error line.
    [[nodiscard]] HeartbeatLevel GetHeartbeatLevelAndExp(int totalExp);
    // Level L stands for stage L - 1 from 2 to 10; every other level is Stranger.
    [[nodiscard]] static IntimacyLevel GetRoleIntimacyLevel(int level);

    void ResetForTests() { config_.reset(); }

  private:
    friend class Singleton<HeartbeatLevelManager>;
    HeartbeatLevelManager() = default;
    const HeartbeatLevelModel* Config();

    std::optional<HeartbeatLevelModel> config_;
};

}  // namespace game
