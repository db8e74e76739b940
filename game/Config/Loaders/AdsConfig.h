// The advert rules file "Json/Ads/0": intervals, the first level of interstitials, the countdown
// advert's triggers, the per-moment switches and the attribution revenue values.
#pragma once

#include "engine/json/JsonRecord.h"

#include <optional>

namespace game {

struct AfConfig {
    double RevenueThreshold = 0.0;
    double ReportOnceValue = 0.0;
};
ENGINE_JSON_RECORD(AfConfig, RevenueThreshold, ReportOnceValue)

struct GamePlayingAdConfig {
    int StartNuber = 0;
    int EliminatedElements = 0;
    int PlayingSeconds = 0;
};
ENGINE_JSON_RECORD(GamePlayingAdConfig, StartNuber, EliminatedElements, PlayingSeconds)

struct AppOpenAdConfig {
    bool Enabled = false;
};
ENGINE_JSON_RECORD(AppOpenAdConfig, Enabled)

struct AdInterstitialConfig {
    bool GameWinShow = false;
    bool GameWinPreviewImageShow = false;
    bool GameFailedShow = false;
};
ENGINE_JSON_RECORD(AdInterstitialConfig, GameWinShow, GameWinPreviewImageShow, GameFailedShow)

struct AdRewardConfig {
    bool PropAdAfterInterShow = false;
    bool DownloadImageAdAfterInterShow = false;
    bool GameWinClaimDoubleAdAfterInterShow = false;
};
ENGINE_JSON_RECORD(AdRewardConfig, PropAdAfterInterShow, DownloadImageAdAfterInterShow,
                   GameWinClaimDoubleAdAfterInterShow)

struct AdsConfig {
    int AdsIntervalSecond = 0;
    int StartLevelShowAds = 0;
    int StartUserLevelShowAds = 4;  // 0 or less counts as 4
    std::optional<AfConfig> Af;
    std::optional<GamePlayingAdConfig> GameAdConfig;
    std::optional<AppOpenAdConfig> AppOpenNewPlayer;
    std::optional<AppOpenAdConfig> AppOpenMidTermPlayer;
    std::optional<AppOpenAdConfig> AppOpenVeteranPlayer;
    std::optional<AdInterstitialConfig> InterstitialAdConfig;
    std::optional<AdRewardConfig> RewardAdConfig;
};
ENGINE_JSON_RECORD(AdsConfig, AdsIntervalSecond, StartLevelShowAds, StartUserLevelShowAds, Af, GameAdConfig,
                   AppOpenNewPlayer, AppOpenMidTermPlayer, AppOpenVeteranPlayer, InterstitialAdConfig,
                   RewardAdConfig)

}  // namespace game
