// Rewarded adverts (a revive, energy, a doubled reward, a box opening): one request at a time. While
// it runs all game time is paused (GameplayPause Full, under the manager's own identity) and the wait
// screen (LoadingView) shows until the advert plays. The SDK's rewarded client is followed through its
// events, which may arrive on any thread and are handed to the main thread first; the caller hears of
// the request through its callback, Completed meaning the reward is earned. One advert is kept loaded
// ahead, with three retries after a failed load. The manager lives for the whole run.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Store/AdClientSupport.h"
#include "game/Store/AdStage.h"
#include "game/Store/AdStatus.h"
#include "game/Store/RewardedAdGrants.h"

#include "platform/ads/AdSdkTypes.h"

#include "engine/async/Scheduler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

class RewardedAdManager : public MonoSingleton<RewardedAdManager>, public IDontDestroyOnLoad {
  public:
    using AdResultCallback =
        std::function<void(AdStatus status, const std::string& message, double rewardAmount)>;

    static constexpr const char* kBusyMessage = "广告请求正在处理中，请稍后重试";

    // A show request is active or its advert is displayed.
    [[nodiscard]] bool IsBusy() const { return hasActiveShowRequest_ || hasDisplayed_; }
    [[nodiscard]] bool HasActiveShowRequest() const { return hasActiveShowRequest_; }
    [[nodiscard]] bool HasDisplayed() const { return hasDisplayed_; }
    // Whether the live manager, if any, is busy.
    [[nodiscard]] static bool AnyBusy() {
        const RewardedAdManager* ads = Existing();
        return ads && ads->IsBusy();
    }
    // The SDK has a rewarded advert ready for the rewarded placement.
    [[nodiscard]] static bool IsAdReady();
    [[nodiscard]] AdStatus CurrentAdStatus() const { return currentAdStatus_; }

    // Busy (or an interstitial shows): the callback at once with Skipped and kBusyMessage. Otherwise the
    // request is recorded, game time paused, the wait screen opened and the advert shown (loaded first
    // when none is ready). A grant is paid when the reward is earned, before Completed reaches the
    // callback (RewardedAdGrants); its outcome tells the screen what to present.
    static void ShowRewardedAd(AdResultCallback callback, AdStage adStage,
                               const std::string& currentCustomData,
                               std::optional<RewardedAdGrant> grant = std::nullopt);

    // The SDK started: the handlers are subscribed (once) and the first advert is loaded.
    static void InitializeRewardedAds();
    // Submits the active request to the SDK (the native bridge and the load handler call it).
    static void ShowRewardedAdNow(bool fromSdk, const std::optional<std::string>& sdkStr);
    // The native bridge's outcome notices.
    static void SuccessCallbackFromSDK();
    static void FailedCallbackFromSDK();
    // Ends a request whose advert has not started to play (the wait screen's close); false otherwise.
    bool CancelPendingShow();

    // The SDK's rewarded-video events.
    void OnAdLoaded(const void* sender, platform::AdEventPtr e);
    void OnAdLoadFailed(const void* sender, platform::AdErrorPtr e);
    void OnAdDisplayed(const void* sender, platform::AdEventPtr e);
    void OnAdClicked(const void* sender, platform::AdEventPtr e);
    void OnAdHidden(const void* sender, platform::AdEventPtr e);
    void OnAdReceivedReward(const void* sender, platform::AdEventPtr e);
    void OnAdDisplayFailed(const void* sender, platform::AdErrorPtr e);
    void OnAdRevenuePaid(const void* sender, const platform::AdEventPtr& e);

    // Tests stand in for the advert: the request's callback goes to the hook, which may answer it
    // as an advert network would (late, or more than once).
    // Marks a request active without the SDK (what stands down while an advert is asked for).
    void SetBusyForTests(bool busy) { hasActiveShowRequest_ = busy; }
    static void SetShowHookForTests(std::function<void(AdResultCallback)> hook);
    // A new run: the request, the load state and the hook forgotten, the pause released.
    static void ResetForTests();

  protected:
    void OnDisable() override;

  private:
    // Off the main thread: posts the action to the main thread and answers true.
    bool DispatchSdkCallback(std::function<void(RewardedAdManager&)> action);
    void SubscribeSdkEvents();
    void SubmitRewardedAd(bool fromSdk, const std::optional<std::string>& sdkStr);
    void RequestLoadRewardedAd();
    void LoadRewardedAd();
    void ScheduleRetry(double seconds);
    void CancelRetry();
    void CompleteActiveRequest(AdStatus status, const std::string& message, double rewardAmount, bool delay);
    void RecordAdLog(const std::string& adLog, std::optional<double> revenue);
    void Begin(AdResultCallback callback, AdStage adStage, const std::string& customData,
               std::optional<RewardedAdGrant> grant);

    int loadRetryCount_ = 0;
    bool isLoadingAd_ = false;
    AdLoadRetry loadRetry_;
    AdResultCallback currentCallback_;
    AdStage currentAdStage_ = AdStage::Default;
    std::optional<std::string> currentCustomData_;
    bool hasActiveShowRequest_ = false;
    bool hasSubmittedToAdSdk_ = false;
    bool hasDisplayed_ = false;
    double earnedRewardAmount_ = 0;
    bool pendingShowWhenReady_ = false;
    AdStatus currentAdStatus_ = AdStatus::NotReady;
    bool rewardReceived_ = false;
    // The active request's id and grant.
    std::string currentRequestId_;
    std::optional<RewardedAdGrant> currentGrant_;
};

}  // namespace game
