// An in-process zephrin-services whose media service answers as the shipped services do: the access
// key of services/settings.json and the build's sample media (the game's boot unlocks and downloads
// its preload media). For test programs linked with the sample media folder.
#pragma once

#include "engine/resources/Resources.h"
#include "services/src/ServicesServer.h"
#include "services/src/ServicesSettings.h"
#include "tests/support/media/SampleMediaDir.h"

namespace testing_support {

inline services::ServicesSettings SettingsWithMediaKey(services::ServicesSettings settings = {}) {
    settings.Product.AccessKey =
        services::ServicesSettings::Load(engine::Resources::ContentDir().parent_path() / "services" /
                                         "settings.json")
            .Product.AccessKey;
    return settings;
}

inline services::ServicesOptions ServicesWithMedia() {
    return services::ServicesOptions{SettingsWithMediaKey(), engine::Resources::ContentDir(), SampleMediaDir()};
}

}  // namespace testing_support
