#include "game/Store/AdsRuleManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Cache.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Pages.h"

namespace game {

namespace {

const AdsConfig* Config() {
    return AppConfig::Data().AdConfig.Data().get();
}

}  // namespace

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
