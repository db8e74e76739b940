// The meta file: the URL of every configuration file (whose last segment is its version), the content
// package URL and the save-data reset switch.
#pragma once

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

struct MetaConfig {
    bool UserDataForceResetEnabled = true;
    std::optional<std::string> pkgUrl;
    std::optional<std::string> activityUrl;
    std::optional<std::string> adsUrl;
    std::optional<std::string> challengeUrl;
    std::optional<std::string> cpUrl;
    std::optional<std::string> currencyItemsUrl;
    std::optional<std::string> elementConfigUrl;
    std::optional<std::string> freeChestUrl;
    std::optional<std::string> gameCommonConfigUrl;
    std::optional<std::string> levelUrl;
    std::optional<std::string> levelRewardUrl;
    std::optional<std::string> imagePackGameConfigUrl;
    std::optional<std::string> imagePackInStoreUrl;
    std::optional<std::string> signInUrl;
    std::optional<std::string> taskUrl;
};
ENGINE_JSON_RECORD(MetaConfig, UserDataForceResetEnabled, pkgUrl, activityUrl, adsUrl, challengeUrl, cpUrl,
                   currencyItemsUrl, elementConfigUrl, freeChestUrl, gameCommonConfigUrl, levelUrl,
                   levelRewardUrl, imagePackGameConfigUrl, imagePackInStoreUrl, signInUrl, taskUrl)

}  // namespace game
