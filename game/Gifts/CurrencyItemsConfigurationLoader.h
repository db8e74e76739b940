// Loader of the currency-items file.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/Gifts/CurrencyItemsConfigData.h"

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<CurrencyItemsConfigData>;

class CurrencyItemsConfigurationLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<CurrencyItemsConfigData> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/CurrencyItems/0"; }
};

}  // namespace game
