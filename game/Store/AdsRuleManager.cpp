/*
 * Decides from the configuration, the player's level and privileges, and the time since the last
 * advert closed whether an advert may be shown. CanShowAd is the common gate; CanShowInterstitial
 * adds the stage switches and IfCountDownAdShow adds the progress of the level. The interval rests
 * on two static fields that UpdateAdLastShowTime sets together when an advert closes. The app-open
 * and reward checks read the configuration only and pass through neither the gate nor the
 * interval.
 */
#include "game/Store/AdsRuleManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Cache.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/Application.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <cstdint>
#include <tuple>

namespace game {

namespace {

// Borrowed and possibly null. Callers fetch it again on each call instead of storing it, and each
// one chooses its own answer for a missing configuration.
const AdsConfig* Config() {
    return AppConfig::Data().AdConfig.Data().get();
}

}  // namespace

bool AdsRuleManager::CanShowAd(InterstitialOpenType type) {
    return engine::Application::isFocused() && MeetsInterstitialEligibility(type) && CheckAdInterval();
}

bool AdsRuleManager::MeetsInterstitialEligibility(InterstitialOpenType type) {
    // Comes first because the level threshold below is read from AppConfig.
    if (!AppConfig::IsReady()) return false;
    if (type == InterstitialOpenType::Passive &&
        UserAssetsController::HasPrivilege(std::string(engine::EnumName(Privilege::NoMandatoryAds))))
        return false;
    const AdsConfig* config = Config();
    const int configured = config ? config->StartUserLevelShowAds : 0;
    // Zero, a negative number and a missing configuration all fall back to 4. With 0 configured a
    // level 3 player is refused and a level 4 player passes; with 10 configured the start is level
    // 10.
    const int threshold = configured > 0 ? configured : 4;
    return std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false)) >= threshold;
}

bool AdsRuleManager::CheckAdInterval() {
    if (!adFirstShow_) return true;
    const double elapsed = (engine::DateTime::UtcNow() - lastShowTime_).TotalSeconds();
    const AdsConfig* config = Config();
    const int interval = config ? config->AdsIntervalSecond : 0;
    // Reaching the interval exactly is enough: with 60 configured, 59.9 s is refused and 60 s
    // passes. Without a configuration the interval is 0.
    const bool passed = elapsed >= interval;
    engine::Debug::LogWarning(fmt::format(" 检查广告间隔时间（秒）: 间隔时间:{0}  配置间隔：{1} 返回{2}",
                                          elapsed, interval, passed ? "true" : "false"));
    return passed;
}

// The type is ignored, so an app-open advert that closes holds back the next interstitial just as
// another interstitial would. Both fields must change together, since CheckAdInterval looks at the
// time only once the flag is set.
void AdsRuleManager::UpdateAdLastShowTime(AdType /*type*/) {
    lastShowTime_ = engine::DateTime::UtcNow();
    adFirstShow_ = true;
}

bool AdsRuleManager::CanShowInterstitial(AdStage stage) {
    if (!CanShowAd(InterstitialOpenType::Passive)) return false;
    // Only these three stages have a switch. A new stage that needs one must be added here as well
    // as to the switch below, or it is allowed before its case is reached.
    if (stage != AdStage::GameFaild && stage != AdStage::GameWinAutoAd &&
        stage != AdStage::GameWinDownLoadImage)
        return true;
    const AdsConfig* config = Config();
    if (!config || !config->InterstitialAdConfig) return false;
    const AdInterstitialConfig& switches = *config->InterstitialAdConfig;
    switch (stage) {
        case AdStage::GameFaild:
            return switches.GameFailedShow;
        case AdStage::GameWinAutoAd:
            return switches.GameWinShow;
        // Only GameWinDownLoadImage arrives here, because the test above has already let the other
        // stages go.
        default:
            return switches.GameWinPreviewImageShow;
    }
}

void AdsRuleManager::TryShowInterstitial(AdStage stage, std::function<bool()> isStillValid) {
    if (!CanShowInterstitial(stage)) return;
    // The validity check is handed on rather than called here, so it is asked later, at the moment
    // of showing.
    InterstitialAdManager::ShowInterstitialAd(nullptr, stage, std::nullopt, std::move(isStillValid));
}

void AdsRuleManager::IfCountDownAdShow(float playingSeconds) {
    if (!CanShowAd(InterstitialOpenType::Passive)) return;
    const GamePanel* hud = GamePanel::Instance();
    if (!hud || !hud->IsGameplayActive()) return;
    if (InterstitialAdManager::AnyShowing() || RewardedAdManager::AnyBusy()) return;
    if (!InterstitialAdManager::AnyReady()) return;
    const AdsConfig* config = Config();
    if (!config || !config->GameAdConfig) return;
    const GamePlayingAdConfig& rule = *config->GameAdConfig;
    // Once every card is cleared the level is over, and no countdown is opened on top of its end.
    const int cleared = Cache::Game_cache::clear_card_number;
    if (cleared >= Cache::Game_cache::total_card_number) return;
    int& count = Cache::AdCountDown_temp_data::count;
    // Widened to 64 bits so that the products below cannot overflow an int when the count or the
    // configured step is large.
    const std::int64_t n = count;
    // The count is the number of countdowns already passed, and StartNuber shifts the whole
    // series. With a step of 20, a start of 10 and a count of 2, the test is 40 <= cleared - 10,
    // so it holds from 50 cleared cards; after the increment the next one is at 70. A step below 1
    // turns this trigger off.
    const bool byEliminations = rule.EliminatedElements >= 1 &&
                                n * rule.EliminatedElements <= static_cast<std::int64_t>(cleared) - rule.StartNuber;
    const bool bySeconds = rule.PlayingSeconds >= 1 &&
                           static_cast<double>(n * rule.PlayingSeconds) <= static_cast<double>(playingSeconds);
    if (!byEliminations && !bySeconds) return;
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::COUNTDOWN);
    // Both triggers share this count, so a countdown opened by seconds also moves the next
    // elimination target one step on.
    ++count;
}

namespace {
const char* PlayerLevelName(int tier) {
    return tier == 2 ? "VeteranPlayer" : tier == 1 ? "MidTermPlayer" : "NewPlayer";
}
}  // namespace

void AdsRuleManager::Start() {
    engine::Debug::Log("AdStrategyManager Start.....");
}

// The rule is returned by value, so the caller holds no pointer into the configuration. A tier
// other than 1 or 2 is treated as a new player, as in PlayerLevelName.
std::optional<AppOpenAdConfig> AdsRuleManager::GetUserAppOpenAdConfig() {
    const AdsConfig* config = Config();
    if (!config) return std::nullopt;
    // The tiers: 0 NewPlayer, 1 MidTermPlayer, 2 VeteranPlayer.
    switch (UserLevelController::GetPlayerLevel()) {
        case 2:
            return config->AppOpenVeteranPlayer;
        case 1:
            return config->AppOpenMidTermPlayer;
        default:
            return config->AppOpenNewPlayer;
    }
}

bool AdsRuleManager::CanShowAppOpenAd() {
    const std::optional<AppOpenAdConfig> rule = GetUserAppOpenAdConfig();
    engine::Debug::Log(fmt::format("检查开屏广告是否可以展示: 用户等级={0} 配置={1} ",
                                   PlayerLevelName(UserLevelController::GetPlayerLevel()),
                                   rule ? engine::json::ToJson(*rule) : std::string("null")));
    // A missing rule counts as disabled.
    if (rule && rule->Enabled) {
        engine::Debug::Log("检查开屏广告可以展示返回true");
        return true;
    }
    engine::Debug::Log("开屏广告未启用");
    return false;
}

namespace {
// Null when either the configuration or its reward section is missing, which lets the three checks
// below answer false with a single test.
const AdRewardConfig* RewardSwitches() {
    const AdsConfig* config = Config();
    return config && config->RewardAdConfig ? &*config->RewardAdConfig : nullptr;
}
}  // namespace

bool AdsRuleManager::CanShowPropAdAfterInter() {
    const AdRewardConfig* r = RewardSwitches();
    return r && r->PropAdAfterInterShow;
}

bool AdsRuleManager::CanShowDownloadImageAdAfterInter() {
    const AdRewardConfig* r = RewardSwitches();
    return r && r->DownloadImageAdAfterInterShow;
}

bool AdsRuleManager::CanShowGameWinClaimDoubleAdAfterInter() {
    const AdRewardConfig* r = RewardSwitches();
    return r && r->GameWinClaimDoubleAdAfterInterShow;
}

}  // namespace game
