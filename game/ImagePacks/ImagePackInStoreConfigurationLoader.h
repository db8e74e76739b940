// Loader of the store's image-pack file, the price list of single packs and bundles.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/ImagePacks/ImagePackInStoreConfig.h"

#include <vector>

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<ImagePackInStoreConfig>;

class ImagePackInStoreConfigurationLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<ImagePackInStoreConfig> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/ImagePackInStore/0"; }

    // The loaded entries; empty before a load or when the file has none.
    [[nodiscard]] std::vector<ImagePackInStoreModel> GetImagePackInStoreConfig() const {
        if (!_configurationData || !_configurationData->imagePackInStore) return {};
        return *_configurationData->imagePackInStore;
    }
};

}  // namespace game
