// Loader of the gift catalogue "Json/GameCard/0". After every load each gift of the file whose unlock
// rule holds becomes a gift of the player.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/Gifts/ElementConfigModels.h"

#include <vector>

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<ElementConfigModels>;

class ElementConfigurationLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<ElementConfigModels> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/GameCard/0"; }

    // The file's list as loaded, disabled gifts included; empty (with a warning) before the load.
    [[nodiscard]] std::vector<ElementModel> GetAllElementConfigs() const;

  protected:
    engine::Task<void> PostProcessConfiguration() override;
};

}  // namespace game
