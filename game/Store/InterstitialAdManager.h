// The full-screen adverts the game imposes (after a level, after a photo's preview, on the countdown
// page). An interstitial is kept loaded while a level is played, for players who may be shown one; a
// request re-checks the rules, the scene and the caller's validity test at the moment of showing,
// freezes game time (GameplayPause Full) while the advert is up, and gives up when the SDK does not
// confirm the display within 15 s of real time. The manager lives for the whole run.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Store/AdClientSupport.h"
#include "game/Store/AdStage.h"
#include "game/Store/AdStatus.h"

#include "platform/ads/AdSdkTypes.h"

#include "engine/async/Scheduler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

class InterstitialAdManager : public MonoSingleton<InterstitialAdManager>, public IDontDestroyOnLoad {
  public:
    using StillValid = std::function<bool()>;
    using AdResultCallback =
        std::function<void(AdStatus status, const std::string& message, double rewardAmount)>;

    static constexpr double kDisplayTimeoutSeconds = 15.0;

    // A request is active, from its acceptance until it finishes.
    [[nodiscard]] bool IsShowing() const { return isShowing_; }
    // An interstitial is loaded and could show at once.
    [[nodiscard]] bool IsAdReady() const;
    [[nodiscard]] AdStatus CurrentAdStatus() const { return currentAdStatus_; }
    // Whether the live manager, if any, shows an advert now.
    [[nodiscard]] static bool AnyShowing() {
        const InterstitialAdManager* ads = Existing();
        return ads && ads->IsShowing();
    }
    [[nodiscard]] static bool AnyReady();

    // A level began: interstitials are preloaded while isStillInGame holds.
    static void BeginGameSession(StillValid isStillInGame);
    static void EndGameSession();
    [[nodiscard]] static bool InGameSession();

    // Starts a request (the advert rules' TryShowInterstitial is the caller).
    static void ShowInterstitialAd(AdResultCallback callback, AdStage adStage,
                                   const std::optional<std::string>& currentCustomData, StillValid isStillValid);
    // Shows a loaded interstitial for the stage when isStillValid still holds; false when it was refused.
    static bool TryShow(AdStage stage, const StillValid& isStillValid);
    static void ShowInterstitialAdNow(bool fromSdk, const std::optional<std::string>& sdkStr);
    static void InitializeInterstitialAds();
    static void SuccessCallbackFromSDK();

    void OnAdLoaded(const void* sender, platform::AdEventPtr e);
    void OnAdLoadFailed(const void* sender, platform::AdErrorPtr e);
    void OnAdDisplayed(const void* sender, platform::AdEventPtr e);
    void OnAdClicked(const void* sender, platform::AdEventPtr e);
    void OnAdHidden(const void* sender, platform::AdEventPtr e);
    void OnAdDisplayFailed(const void* sender, platform::AdErrorPtr e);
    void OnAdRevenuePaid(const void* sender, const platform::AdEventPtr& e);

    // Tests stand in for the advert service: one is loaded, and what a show does.
    static void SetReadyForTests(bool ready) { readyForTests_ = ready; }
    // Marks a request active without the SDK (what stands down with an advert on screen).
    void SetShowingForTests(bool showing) { isShowing_ = showing; }
    static void SetShowHookForTests(std::function<void(AdStage)> hook) { showHook_ = std::move(hook); }
    static void ResetForTests();

  protected:
    void OnDisable() override;

  private:
    bool DispatchSdkCallback(std::function<void(InterstitialAdManager&)> action);
    void Accept(AdResultCallback callback, AdStage adStage, const std::optional<std::string>& customData,
                StillValid isStillValid);
    void FinishRequest(AdStatus status, const std::string& message, double revenue);
    void RequestLoadInterstitialAd();
    void LoadInterstitialAd();
    [[nodiscard]] bool CanPreloadForGameSession() const;
    void ScheduleRetry(double seconds);
    void CancelRetry();
    void CancelDisplayTimeout();
    void RecordAdLog(const std::string& adLog, std::optional<double> revenue);
    void StartWaitForSdkPreload();

    AdResultCallback currentCallback_;
    AdStage currentAdStage_ = AdStage::Default;
    std::optional<std::string> currentCustomData_;
    AdStatus currentAdStatus_ = AdStatus::NotReady;
    int loadRetryCount_ = 0;
    bool isLoadingAd_ = false;
    AdLoadRetry loadRetry_;
    bool isInitialized_ = false;
    bool hasSubmittedToAdSdk_ = false;
    bool hasDisplayed_ = false;
    std::shared_ptr<engine::Scheduler::TimerEntry> displayTimeoutTimer_;
    StillValid isRequestContextValid_;
    const void* requestSceneHandle_ = nullptr;
    std::shared_ptr<bool> gameStartPreloadTimer_;
    bool isShowing_ = false;

    static inline StillValid sessionValid_;
    static inline bool readyForTests_ = false;
    static inline std::function<void(AdStage)> showHook_;
};

}  // namespace game
