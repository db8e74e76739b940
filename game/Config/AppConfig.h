// The static facade through which the game reaches the results of the boot configuration.
#pragma once

namespace game {

class ConfigurationManager;
struct ConfigurationDataStore;

class AppConfig {
  public:
    AppConfig() = delete;

    // The configuration manager (made on first use) and its twelve loaders.
    [[nodiscard]] static ConfigurationManager& Manager();
    [[nodiscard]] static ConfigurationDataStore& Data();
    // True once a configuration sequence has completed; never reset.
    [[nodiscard]] static bool IsReady();

    // The save-data reset switch: on until a meta file that carries "UserDataForceResetEnabled" sets it.
    [[nodiscard]] static bool UserDataForceResetEnabled();
    static void SetUserDataForceResetEnabled(bool enabled);
};

}  // namespace game
