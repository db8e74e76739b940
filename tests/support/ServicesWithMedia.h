// An in-process zephrin-services whose media service answers as the shipped services do: the access
// key of services/settings.json and the build's sample media (the game's boot unlocks and downloads
// its preload media). For tests built with ZEPHRIN_MEDIA_DIR.
#pragma once

#include "engine/resources/Resources.h"
#include "services/src/ServicesServer.h"
#include "services/src/ServicesSettings.h"

namespace testing_support {

inline services::ServicesSettings SettingsWithMediaKey(services::ServicesSettings settings = {}) {
    settings.Product.AccessKey =
        services::ServicesSettings::Load(engine::Resources::ContentDir().parent_path() / "services" /
                                         "settings.json")
            .Product.AccessKey;
    return settings;
}

#ifdef ZEPHRIN_MEDIA_DIR
inline services::ServicesOptions ServicesWithMedia() {
    return services::ServicesOptions{SettingsWithMediaKey(), engine::Resources::ContentDir(),
                                     ZEPHRIN_MEDIA_DIR};
}
#endif

}  // namespace testing_support
