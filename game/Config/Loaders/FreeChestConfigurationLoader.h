// Loader of the free-chest file.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/Config/Loaders/FreeChestConfig.h"

#include <vector>

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<FreeChestConfig>;

class FreeChestConfigurationLoader : public ConfigurationSystem::Loaders::ConfigDataLoader<FreeChestConfig> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/FreeChest/0"; }

    // The chests in file order (readers sort them by id); empty without a record or a "Config".
    [[nodiscard]] std::vector<ChestData> GetFreeChestData() const;

  protected:
    engine::Task<void> PostProcessConfiguration() override { co_return; }
};

}  // namespace game
