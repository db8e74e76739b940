// The settings of an app build that AppInfo and AppSettings hand out: links, the advert-mediation and
// attribution ids and keys, the development flag and the service address. They come from settings
// files, never from the code: the built-in "Settings/AppSettings" (no secrets), then the file named by
// ZEPHRIN_APP_SETTINGS or "app-settings.json" in the data folder over it. Keys are never logged.
#pragma once

#include "engine/json/JsonRecord.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct BuildSettings {
    std::string PrivacyUrl;
    std::string SupportUrl;  // a "mailto:" link
    std::string TermsOfUseUrl;
    bool IsDev = false;
    std::string APP_ID;
    std::string APP_KEY;
    std::string RewardID;
    std::string InterstitialID;
    std::string OpenAppID;
    std::string AFKey;
    std::string AppID;
    // Empty keeps the built-in default of NetworkService.
    std::string ServerBaseUrl;
    // Cap of one download in MiB; 0 or less keeps NetworkService's default.
    int MaxDownloadMegabytes = 0;
    // The developer panel's base address of the meta files; empty: the services' address.
    std::string MetaURLPrefix;
    // The developer panel's code: seven presses of "Up", "Down", "Left", "Right", "Enter"; empty keeps
    // the built-in one.
    std::vector<std::string> DebugCheatSequence;
    // The attribution switch file's address, "{0}" standing for the app version; empty: no check.
    std::string ACUrl;
    // The conversion data the attribution stand-in hands over after its start (JSON text); empty: none.
    std::string AFConversionData;

    // Loaded on first use.
    static const BuildSettings& Current();
    // Reads the built-in settings and then the given file (or the default one) over them, and makes
    // the result current. A missing or broken file logs a line and leaves the values before it.
    static const BuildSettings& Load(std::optional<std::filesystem::path> overrideFile = std::nullopt);
    // Tests set the values directly.
    static void SetCurrent(const BuildSettings& settings);
};
ENGINE_JSON_RECORD(BuildSettings, PrivacyUrl, SupportUrl, TermsOfUseUrl, IsDev, APP_ID, APP_KEY, RewardID,
                   InterstitialID, OpenAppID, AFKey, AppID, ServerBaseUrl, MaxDownloadMegabytes,
                   MetaURLPrefix, DebugCheatSequence, ACUrl, AFConversionData)

}  // namespace game
