// Loader of the store's image-pack file.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/ImagePacks/ImagePackInStoreConfig.h"

namespace game {

class ImagePackInStoreConfigurationLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<ImagePackInStoreConfig> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/ImagePackInStore/0"; }
};

}  // namespace game
