// Loader of the seven-day sign-in file; after every load the sign-in round restarts when due.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/LiveFeatures/SignInData.h"

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<SignInData>;

class SignInConfigurationLoader : public ConfigurationSystem::Loaders::ConfigDataLoader<SignInData> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/SevenDaySignInReward/0"; }

  protected:
    engine::Task<void> PostProcessConfiguration() override;
};

}  // namespace game
