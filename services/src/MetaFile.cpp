/*
 * Builds a JSON object that gives each configuration file its URL on this server. Build walks the
 * table of ConfigUrls and asks VersionOf for the last path segment, so a changed version shows as
 * a changed URL.
 */
#include "services/src/MetaFile.h"

#include <nlohmann/json.hpp>

namespace services {

// The table is built once, on the first call. Its views point at string literals, so they stay
// valid.
const std::vector<std::pair<std::string_view, std::string_view>>& MetaFile::ConfigUrls() {
    static const std::vector<std::pair<std::string_view, std::string_view>> urls = {
        {"activityUrl", "Activity"},
        {"adsUrl", "Ads"},
        {"challengeUrl", "Challenge"},
        {"cpUrl", "ChapterPackages"},
        {"currencyItemsUrl", "CurrencyItems"},
        {"elementConfigUrl", "GameCard"},
        {"freeChestUrl", "FreeChest"},
        {"gameCommonConfigUrl", "GameCommonConfig"},
        {"levelUrl", "GameLevel"},
        {"levelRewardUrl", "GameLevelReward"},
        {"imagePackGameConfigUrl", "ImagePackGame"},
        {"imagePackInStoreUrl", "ImagePackInStore"},
        {"signInUrl", "SevenDaySignInReward"},
        {"taskUrl", "Task"},
    };
    return urls;
}

// The later source wins: the general version, then the name's own, then variant B's. A revision is
// put in front instead of replacing it: version "7" with revision 3 gives "3.7".
std::string MetaFile::VersionOf(const MetaSettings& meta, std::string_view name, bool variantB) {
    const std::string key(name);
    std::string version = meta.ConfigVersion;
    if (auto it = meta.Versions.find(key); it != meta.Versions.end()) version = it->second;
    if (variantB) {
        if (auto it = meta.VariantBVersions.find(key); it != meta.VariantBVersions.end())
            version = it->second;
    }
    // A new text of the built-in file is a new version, whatever the settings say.
    if (auto it = meta.Revisions.find(key); it != meta.Revisions.end())
        return std::to_string(it->second) + "." + version;
    return version;
}

nlohmann::json MetaFile::Build(const ServicesSettings& settings, const std::string& baseUrl, bool variantB) {
    nlohmann::json meta = nlohmann::json::object();
    // Without a package folder the key is still there, with an empty text.
    meta["pkgUrl"] = settings.Meta.PackageFolder.empty() ? std::string() : baseUrl + "/packages";
    for (const auto& [key, name] : ConfigUrls()) {
        meta[std::string(key)] =
            baseUrl + "/Json/" + std::string(name) + "/" + VersionOf(settings.Meta, name, variantB) + ".json";
    }
    meta["UserDataForceResetEnabled"] = settings.Meta.UserDataForceResetEnabled;
    return meta;
}

}  // namespace services
