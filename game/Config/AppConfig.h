// The static facade through which the game reaches the results of the boot configuration.
#pragma once

namespace game {

class AppConfig {
  public:
    AppConfig() = delete;

    // The save-data reset switch: on until a meta file that carries "UserDataForceResetEnabled" sets it.
    [[nodiscard]] static bool UserDataForceResetEnabled();
    static void SetUserDataForceResetEnabled(bool enabled);
};

}  // namespace game
