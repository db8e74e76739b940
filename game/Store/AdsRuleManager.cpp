#include "game/Store/AdsRuleManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Cache.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Pages.h"

#include "engine/core/Application.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <tuple>

namespace game {

namespace {

const AdsConfig* Config() {
    return AppConfig::Data().AdConfig.Data().get();
}

}  // namespace

bool AdsRuleManager::CanShowAd(InterstitialOpenType type) {
    return engine::Application::isFocused() && MeetsInterstitialEligibility(type) && CheckAdInterval();
}

bool AdsRuleManager::MeetsInterstitialEligibility(InterstitialOpenType type) {
    if (!AppConfig::IsReady()) return false;
    if (type == InterstitialOpenType::Passive &&
        UserAssetsController::HasPrivilege(std::string(engine::EnumName(Privilege::NoMandatoryAds))))
        return false;
    const AdsConfig* config = Config();
    const int configured = config ? config->StartUserLevelShowAds : 0;
    const int threshold = configured > 0 ? configured : 4;
    return std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false)) >= threshold;
}

bool AdsRuleManager::CheckAdInterval() {
    if (!adFirstShow_) return true;
    const double elapsed = (engine::DateTime::UtcNow() - lastShowTime_).TotalSeconds();
    const AdsConfig* config = Config();
    const int interval = config ? config->AdsIntervalSecond : 0;
    const bool passed = elapsed >= interval;
    engine::Debug::LogWarning(fmt::format(" 检查广告间隔时间（秒）: 间隔时间:{0}  配置间隔：{1} 返回{2}",
                                          elapsed, interval, passed ? "true" : "false"));
    return passed;
}

void AdsRuleManager::UpdateAdLastShowTime(AdType /*type*/) {
    lastShowTime_ = engine::DateTime::UtcNow();
    adFirstShow_ = true;
}

bool AdsRuleManager::CanShowInterstitial(AdStage stage) {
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
        default:
            return switches.GameWinPreviewImageShow;
    }
}

void AdsRuleManager::TryShowInterstitial(AdStage stage, std::function<bool()> isStillValid) {
    if (!CanShowInterstitial(stage)) return;
    InterstitialAdManager::TryShow(stage, isStillValid);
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
    const int cleared = Cache::Game_cache::clear_card_number;
    if (cleared >= Cache::Game_cache::total_card_number) return;
    int& count = Cache::AdCountDown_temp_data::count;
    const bool byEliminations =
        rule.EliminatedElements > 0 && cleared - rule.StartNuber >= count * rule.EliminatedElements;
    const bool bySeconds =
        rule.PlayingSeconds > 0 && static_cast<float>(count * rule.PlayingSeconds) <= playingSeconds;
    if (!byEliminations && !bySeconds) return;
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::COUNTDOWN);
    ++count;
}

}  // namespace game
