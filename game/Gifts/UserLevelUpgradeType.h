// What made the player's level grow.
#pragma once

namespace game {

enum class UserLevelUpgradeType : int { None = -1, UnlockRes = 0, WinSubLevel = 1 };

}  // namespace game
