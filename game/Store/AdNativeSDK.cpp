/*
 * Forwards show requests and outcome notices to RewardedAdManager and InterstitialAdManager,
 * keeping no state of its own. The string a notice brings is written to the log and goes no
 * further, so the managers never see it.
 */
#include "game/Store/AdNativeSDK.h"

#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"

#include "engine/log/Debug.h"

namespace game {

void AdNativeSDK::ShowRewardAd() {
    RewardedAdManager::ShowRewardedAdNow(false, std::nullopt);
}

void AdNativeSDK::ShowIntAd() {
    InterstitialAdManager::ShowInterstitialAdNow(false, std::nullopt);
}

// Does the same as ShowRewardAd apart from the log line: the show call still gets false and no
// string, even though a notice started it.
void AdNativeSDK::showRewardAdCallback(const std::string& f) {
    engine::Debug::Log("showRewardAdCallback:" + f);
    RewardedAdManager::ShowRewardedAdNow(false, std::nullopt);
}

void AdNativeSDK::rewardAdSuccessCallback(const std::string& f) {
    engine::Debug::Log("rewardAdSuccessCallback:" + f);
    RewardedAdManager::SuccessCallbackFromSDK();
}

void AdNativeSDK::rewardAdFailedCallback(const std::string& f) {
    engine::Debug::Log("rewardAdFailedCallback:" + f);
    RewardedAdManager::FailedCallbackFromSDK();
}

void AdNativeSDK::showIntAdCallback(const std::string& f) {
    engine::Debug::Log("showIntAdCallback:" + f);
    InterstitialAdManager::ShowInterstitialAdNow(false, std::nullopt);
}

void AdNativeSDK::intAdSuccessCallback(const std::string& f) {
    engine::Debug::Log("intAdSuccessCallback:" + f);
    InterstitialAdManager::SuccessCallbackFromSDK();
}

}  // namespace game
