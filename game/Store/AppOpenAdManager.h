// The full-screen advert when the app opens (the SDK's splash advert). Complete but dormant: its
// initialisation subscribes nothing, nothing calls ShowAppOpenAd and the rule
// AdsRuleManager::CanShowAppOpenAd has no caller, so no app-open advert is loaded or shown. Switching
// it on means subscribing the handlers (SubscribeHandlers) and calling ShowAppOpenAd when the rule
// allows. Unlike the rewarded and interstitial managers it has no busy guard, no main-thread hand-off
// and no display time-out.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Store/AdStage.h"
#include "game/Store/AdStatus.h"

#include "platform/ads/AdSdkTypes.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

class AppOpenAdManager : public MonoSingleton<AppOpenAdManager>, public IDontDestroyOnLoad {
  public:
    using AdResultCallback =
        std::function<void(AdStatus status, const std::string& message, double rewardAmount)>;

    static constexpr int kLoadTimeoutMilliseconds = 5000;

    // The SDK has a splash advert ready for the app-open placement.
    [[nodiscard]] static bool IsAdReady();
    [[nodiscard]] AdStatus CurrentAdStatus() const { return currentAdStatus_; }

    // Nothing for a player holding NoMandatoryAds; else the request is kept and shown (or loaded).
    static void ShowAppOpenAd(AdResultCallback callback, AdStage adStage, const std::optional<std::string>& currentCustomData);
    static void ShowAppOpenAdNow(bool fromSdk, const std::optional<std::string>& sdkStr);
    static void LoadAppOpenAd();
    // Dormant: subscribes nothing.
    static void InitializeAppOpenAds() {}
    // What switching the advert on would call: the six splash events to this manager's handlers, once.
    static void SubscribeHandlers();

    // The SDK's splash events.
    void OnAdLoaded(const void* sender, platform::AdEventPtr e);
    void OnAdLoadFailed(const void* sender, platform::AdErrorPtr e);
    void OnAdLoadTimeout(const void* sender, platform::AdEventPtr e);
    void OnAdDisplayed(const void* sender, platform::AdEventPtr e);
    void OnAdClicked(const void* sender, platform::AdEventPtr e);
    void OnAdHidden(const void* sender, platform::AdEventPtr e);
    void OnAdRevenuePaid(const void* sender, const platform::AdEventPtr& e);

    static void ResetForTests();

  private:
    void RecordAdLog(const std::string& adLog, std::optional<double> revenue);
    // After one second of game time, the callback current then, if any.
    void DelayedCallback(AdStatus status, std::string message, double revenue);

    AdResultCallback currentCallback_;
    AdStage currentAdStage_ = AdStage::Default;
    std::optional<std::string> currentCustomData_;  // kept, never sent
    AdStatus currentAdStatus_ = AdStatus::NotReady;
    int loadRetryCount_ = 0;
};

}  // namespace game
