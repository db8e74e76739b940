// Loader of the advert rules file; the advert managers read its record directly.
#pragma once

#include "game/Config/Loaders/AdsConfig.h"
#include "game/Config/Loaders/ConfigDataLoader.h"

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<AdsConfig>;

class AdsConfigurationLoader : public ConfigurationSystem::Loaders::ConfigDataLoader<AdsConfig> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/Ads/0"; }

  protected:
    engine::Task<void> PostProcessConfiguration() override;
};

}  // namespace game
