// The values a simulated advert runs with on the desktop: durations, the load wait, the reward and the
// failure rates. The built-in "Settings/AdSimulator", then "ad-simulator.json" in the data folder over
// it; ZEPHRIN_AD_FAIL=1 makes every simulated load fail.
#pragma once

#include "engine/json/JsonRecord.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct AdSimulatorSettings {
    float rewardAdDuration = 15;
    float interstitialDuration = 15;
    float appOpenDuration = 15;
    float loadDelay = 0.1f;
    bool autoReward = true;
    std::string rewardType = "Coin";
    double rewardAmount = 100;
    float loadFailureRate = 0;
    float showFailureRate = 0;
    // The chance that starting the SDK fails (the SDK's own start-up, not an advert).
    float sdkInitFailureRate = 0;

    // Loaded on first use.
    static const AdSimulatorSettings& Current();
    static const AdSimulatorSettings& Load(std::optional<std::filesystem::path> overrideFile = std::nullopt);
    // Tests set the values directly; Reset drops them (the next Current loads again).
    static void SetCurrent(const AdSimulatorSettings& settings);
    static void Reset();
};
ENGINE_JSON_RECORD(AdSimulatorSettings, rewardAdDuration, interstitialDuration, appOpenDuration, loadDelay,
                   autoReward, rewardType, rewardAmount, loadFailureRate, showFailureRate, sdkInitFailureRate)

}  // namespace platform
