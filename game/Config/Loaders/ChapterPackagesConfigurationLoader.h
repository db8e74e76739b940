// Loader of the chapter-package file, and the media tag keys built from its tag values.
#pragma once

#include "game/ChapterPackages/ChapterPackagesConfig.h"
#include "game/Config/Loaders/ConfigDataLoader.h"

#include <string>
#include <string_view>

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<ChapterPackagesConfig>;

class ChapterPackagesConfigurationLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<ChapterPackagesConfig> {
  public:
    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/ChapterPackages/0"; }

    // The tag value of a name, or of names joined by '&' (an empty piece stays empty). Throws
    // std::out_of_range for a name the tag values lack.
    [[nodiscard]] std::string GetTagKey(std::string_view tagName) const;

  protected:
    engine::Task<void> PostProcessConfiguration() override;
};

}  // namespace game
