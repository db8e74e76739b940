// What made a role's heartbeat level grow.
#pragma once

namespace game {

enum class RoleHeartbeatLevelUpgradeType : int {
    None = -1,
    UnlockRes = 0,
    WinSubLevel = 1,
    ClearElement = 2,
    SendGift = 3
};

}  // namespace game
