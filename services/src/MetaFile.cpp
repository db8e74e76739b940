#include "services/src/MetaFile.h"

#include <nlohmann/json.hpp>

namespace services {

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

std::string MetaFile::VersionOf(const MetaSettings& meta, std::string_view name, bool variantB) {
    std::string key(name);
    if (variantB) {
        if (auto it = meta.VariantBVersions.find(key); it != meta.VariantBVersions.end()) return it->second;
    }
    if (auto it = meta.Versions.find(key); it != meta.Versions.end()) return it->second;
    return meta.ConfigVersion;
}

nlohmann::json MetaFile::Build(const ServicesSettings& settings, const std::string& baseUrl, bool variantB) {
    nlohmann::json meta = nlohmann::json::object();
    meta["pkgUrl"] = settings.Meta.PackageFolder.empty() ? std::string() : baseUrl + "/packages";
    for (const auto& [key, name] : ConfigUrls()) {
        meta[std::string(key)] =
            baseUrl + "/Json/" + std::string(name) + "/" + VersionOf(settings.Meta, name, variantB) + ".json";
    }
    meta["UserDataForceResetEnabled"] = settings.Meta.UserDataForceResetEnabled;
    return meta;
}

}  // namespace services
