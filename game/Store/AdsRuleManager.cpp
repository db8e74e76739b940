#include "game/Store/AdsRuleManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Store/InterstitialAdManager.h"

namespace game {

bool AdsRuleManager::CanShowInterstitial(AdStage stage) {
    if (stage != AdStage::GameFaild && stage != AdStage::GameWinAutoAd &&
        stage != AdStage::GameWinDownLoadImage)
        return true;
    const auto& ads = AppConfig::Data().AdConfig.Data();
    if (!ads || !ads->InterstitialAdConfig) return false;
    const AdInterstitialConfig& switches = *ads->InterstitialAdConfig;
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
    InterstitialAdManager::ShowInterstitial(stage, std::move(isStillValid));
}

}  // namespace game
