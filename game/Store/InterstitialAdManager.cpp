/*
 * Loads interstitial adverts during a game session and takes one show request at a time from
 * acceptance to its final result. ShowInterstitialAd checks the conditions and Accept stores the
 * request, pauses play and starts a timeout; ShowInterstitialAdNow checks again and submits to the
 * SDK. The SDK's events then move the state on, and FinishRequest clears the request, releases the
 * pause and reports the result. Loading has its own cycle, with one load or retry pending at a
 * time and growing delays after failures. SDK handlers pass through DispatchSdkCallback before
 * they touch this state.
 */
#include "game/Store/InterstitialAdManager.h"

#include "game/Store/AdClientSupport.h"

#include "game/Config/AppSettings.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Store/AFManager.h"
#include "game/Store/AdEventRecords.h"
#include "game/Store/AdNativeSDK.h"
#include "game/Store/AdsRuleManager.h"
#include "game/Store/QvbPublisher.h"
#include "game/Store/RewardedAdManager.h"

#include "platform/ads/AdSdk.h"

#include "engine/core/SceneManager.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>

namespace game {

namespace {

const std::string& Placement() {
    return AppSettings::InterstitialID();
}

void CallGuarded(const InterstitialAdManager::AdResultCallback& callback, AdStatus status,
                 const std::string& message, double amount) {
    CallAdCallbackGuarded(callback, status, message, amount, "[AdSdk] 插屏广告回调异常：");
}

// Asks for the existing rewarded manager only; where there is none, nothing can be showing and the
// answer is false. A rewarded advert counts as busy from its request, not just from its display.
bool RewardedBusy() {
    const RewardedAdManager* rewarded = RewardedAdManager::Existing();
    return rewarded && (rewarded->HasActiveShowRequest() || rewarded->HasDisplayed());
}

// The pointer serves only as an identity to compare later; it is not dereferenced here.
const void* ActiveSceneHandle() {
    return engine::SceneManager::GetActiveScene();
}

}  // namespace

bool InterstitialAdManager::IsAdReady() const {
    return readyForTests_ || platform::AdSdk::Interstitial().hasInterstitialAdReady(Placement());
}

// Callable before the manager exists or is initialised; both cases simply mean that nothing is
// ready.
bool InterstitialAdManager::AnyReady() {
    if (readyForTests_) return true;
    const InterstitialAdManager* ads = Existing();
    return ads && ads->isInitialized_ && ads->IsAdReady();
}

void InterstitialAdManager::BeginGameSession(StillValid isStillInGame) {
    // The previous session's wait and retry are stopped before the new validity check is stored.
    // In the other order EndGameSession would wipe the check that was just set.
    EndGameSession();
    sessionValid_ = std::move(isStillInGame);
    InterstitialAdManager* self = Instance();
    if (!self->CanPreloadForGameSession()) return;
    // Before initialisation a load request would return without effect, so the preload is left to
    // a poll that waits for the SDK.
    if (self->isInitialized_)
        self->RequestLoadInterstitialAd();
    else
        self->StartWaitForSdkPreload();
}

void InterstitialAdManager::StartWaitForSdkPreload() {
    // Each poll shares a stop flag with the manager. Raising the old flag before replacing it
    // makes an earlier poll end on its next turn, so two waits do not both go on to load.
    if (gameStartPreloadTimer_) *gameStartPreloadTimer_ = true;
    auto stopped = std::make_shared<bool>(false);
    gameStartPreloadTimer_ = stopped;
    engine::Ref<InterstitialAdManager> self(this);
    engine::Scheduler::Instance().AddPoll([self, stopped] {
        InterstitialAdManager* m = self.get();
        if (!m || *stopped) return true;
        // Returning false keeps the poll alive. It waits only while the SDK is uninitialised and
        // preloading is still allowed; when either changes it ends, and RequestLoadInterstitialAd
        // decides afresh whether a load is due.
        if (!m->isInitialized_ && m->CanPreloadForGameSession()) return false;
        m->gameStartPreloadTimer_.reset();
        m->RequestLoadInterstitialAd();
        return true;
    });
}

// Stops the preload wait and the pending retry but leaves a running show request alone; OnDisable
// deals with that one itself.
void InterstitialAdManager::EndGameSession() {
    sessionValid_ = nullptr;
    if (InterstitialAdManager* self = Existing()) {
        if (self->gameStartPreloadTimer_) *self->gameStartPreloadTimer_ = true;
        self->gameStartPreloadTimer_.reset();
        self->CancelRetry();
    }
}

bool InterstitialAdManager::InGameSession() {
    return sessionValid_ && sessionValid_();
}

// Both the session and the passive eligibility rule must hold. Loads, retries and the preload wait
// all ask this, so they stop once the session is over.
bool InterstitialAdManager::CanPreloadForGameSession() const {
    return sessionValid_ && sessionValid_() &&
           AdsRuleManager::MeetsInterstitialEligibility(InterstitialOpenType::Passive);
}

bool InterstitialAdManager::TryShow(AdStage stage, const StillValid& isStillValid) {
    bool refused = false;
    ShowInterstitialAd(
        [&refused](AdStatus status, const std::string&, double) {
            if (status == AdStatus::Skipped || status == AdStatus::NotReady) refused = true;
        },
        stage, std::nullopt, isStillValid);
    return !refused;
}

void InterstitialAdManager::ShowInterstitialAd(AdResultCallback callback, AdStage adStage,
                                               const std::optional<std::string>& currentCustomData,
                                               StillValid isStillValid) {
    InterstitialAdManager* self = Instance();
    // These refusals come before the stock is looked at, so a request that may not be shown
    // reports Skipped even when no advert is loaded. An empty validity check counts as valid.
    if (self->isShowing_ || RewardedBusy() || !AdsRuleManager::CanShowInterstitial(adStage) ||
        (isStillValid && !isStillValid())) {
        CallGuarded(callback, AdStatus::Skipped, "当前不满足插屏展示条件", 0);
        return;
    }
    // With the test hook in place the stage goes to the hook, and neither the request state nor
    // the caller's callback is used.
    if (showHook_ && readyForTests_) {
        showHook_(adStage);
        return;
    }
    if (!self->isInitialized_ || !self->IsAdReady()) {
        CallGuarded(callback, AdStatus::NotReady, "插屏未填充，跳过本次展示", 0);
        // A missed show asks for a load so that a later request may find stock. Before
        // initialisation there is no client state to load into, so this is skipped.
        if (self->isInitialized_) self->RequestLoadInterstitialAd();
        return;
    }
    self->Accept(std::move(callback), adStage, currentCustomData, std::move(isStillValid));
}

void InterstitialAdManager::Accept(AdResultCallback callback, AdStage adStage,
                                   const std::optional<std::string>& customData, StillValid isStillValid) {
    // The whole request is stored before AdNativeSDK is called, because ShowInterstitialAdNow
    // depends on it and returns at once while isShowing_ is false.
    currentCallback_ = std::move(callback);
    currentAdStage_ = adStage;
    currentCustomData_ = customData;
    isRequestContextValid_ = std::move(isStillValid);
    requestSceneHandle_ = ActiveSceneHandle();
    isShowing_ = true;
    GameplayPause::Set(this, OnboardingPause::Full);
    hasSubmittedToAdSdk_ = false;
    hasDisplayed_ = false;
    CancelDisplayTimeout();
    engine::Ref<InterstitialAdManager> self(this);
    // Runs on real time, so paused or slowed game time cannot hold it back. If no display event
    // arrives in time, the request ends as ShowFailed and the pause is lifted; otherwise the game
    // could stay paused.
    displayTimeoutTimer_ = engine::Scheduler::Instance().AddTimerCallback(
        engine::Clock::Realtime, kDisplayTimeoutSeconds, [self] {
            InterstitialAdManager* m = self.get();
            if (!m) return;
            m->displayTimeoutTimer_.reset();
            if (m->isShowing_ && !m->hasDisplayed_)
                m->FinishRequest(AdStatus::ShowFailed, "插屏展示回调超时", 0);
        });
    try {
        AdNativeSDK::ShowIntAd();
    } catch (...) {
        FinishRequest(AdStatus::ShowFailed,
                      "插屏调用失败：" + engine::DescribeException(std::current_exception()), 0);
    }
}

void InterstitialAdManager::ShowInterstitialAdNow(bool fromSdk, const std::optional<std::string>& sdkStr) {
    InterstitialAdManager* self = Existing();
    // Goes on only for an accepted request that was not yet submitted, so a repeated call cannot
    // show a second advert for it.
    if (!self || !self->isShowing_ || self->hasSubmittedToAdSdk_) return;
    // Things may have changed since Accept, so the conditions are tested again, now with the scene
    // as well: an advert requested in one scene is not shown in another.
    if (RewardedBusy() || !AdsRuleManager::CanShowInterstitial(self->currentAdStage_) ||
        ActiveSceneHandle() != self->requestSceneHandle_ ||
        (self->isRequestContextValid_ && !self->isRequestContextValid_())) {
        self->FinishRequest(AdStatus::Skipped, "插屏展示条件已变化", 0);
        return;
    }
    self->RecordAdLog(
        std::string(fromSdk ? "SDK_ShowInterstitialAdNow_Ready" : "ShowInterstitialAdNow_Ready") + " " +
            sdkStr.value_or(""),
        std::nullopt);
    platform::IInterstitialClient& sdk = platform::AdSdk::Interstitial();
    // The stock can expire between acceptance and this point, so it is checked again right before
    // the show, and a replacement is requested if it is gone.
    if (!sdk.hasInterstitialAdReady(Placement())) {
        self->FinishRequest(AdStatus::NotReady, "插屏库存已失效，跳过本次展示", 0);
        self->RequestLoadInterstitialAd();
        return;
    }
    self->currentAdStatus_ = AdStatus::Showing;
    // Raised before the SDK call, so a second entry during that call is already turned away.
    self->hasSubmittedToAdSdk_ = true;
    try {
        engine::json::Json extra = engine::json::Json::object();
        // Without custom data the key is still sent, with a JSON null as its value.
        extra["custom_data"] = self->currentCustomData_ ? engine::json::Json(*self->currentCustomData_)
                                                        : engine::json::Json(nullptr);
        sdk.showInterstitialAd(Placement(), engine::json::Dump(extra));
        QvbADRequestEventData request;
        request.AdType = AdType::Interstitial;
        request.AdStage = std::string(engine::json::EnumName(self->currentAdStage_));
        QvbPublisher::PublishEvent(request);
        CallGuarded(self->currentCallback_, AdStatus::Showing, "广告开始展示", 0);
    } catch (...) {
        self->FinishRequest(AdStatus::ShowFailed,
                            "插屏展示失败：" + engine::DescribeException(std::current_exception()), 0);
        self->RequestLoadInterstitialAd();
    }
}

void InterstitialAdManager::FinishRequest(AdStatus status, const std::string& message, double revenue) {
    CancelDisplayTimeout();
    // The callback is moved out and called last, after the state is cleared and the pause
    // released. It may therefore start a new request itself; were it called earlier, that request
    // would be refused as already showing or wiped by the clearing.
    AdResultCallback callback = std::move(currentCallback_);
    currentCallback_ = nullptr;
    isRequestContextValid_ = nullptr;
    hasSubmittedToAdSdk_ = false;
    hasDisplayed_ = false;
    currentAdStatus_ = status;
    isShowing_ = false;
    GameplayPause::Release(this);
    CallGuarded(callback, status, message, revenue);
}

void InterstitialAdManager::CancelDisplayTimeout() {
    if (displayTimeoutTimer_) displayTimeoutTimer_->Cancel();
    displayTimeoutTimer_.reset();
}

// The common entry for loading, used by retries too. It does nothing before initialisation,
// outside an eligible session or with an advert in stock, so callers need not check first.
void InterstitialAdManager::RequestLoadInterstitialAd() {
    if (!isInitialized_ || !CanPreloadForGameSession() || IsAdReady()) return;
    // A pending retry blocks a new load just as a running one does, which keeps repeated requests
    // from cutting the delay short.
    if (isLoadingAd_ || loadRetry_.Scheduled()) {
        engine::Debug::Log(fmt::format(
            "[AdSdk] 插屏广告加载已在进行或等待重试，跳过重复加载。Loading: {0}, RetryScheduled: {1}",
            isLoadingAd_ ? "True" : "False", loadRetry_.Scheduled() ? "True" : "False"));
        return;
    }
    LoadInterstitialAd();
}

void InterstitialAdManager::LoadInterstitialAd() {
    currentAdStatus_ = AdStatus::Loading;
    // Stays raised until a load event arrives or the call throws. If it were left up, later
    // requests would be skipped as duplicates.
    isLoadingAd_ = true;
    try {
        platform::AdSdk::Interstitial().loadInterstitialAd(Placement(), "{}");
        QvbADRequestEventData request;
        request.AdType = AdType::Interstitial;
        QvbPublisher::PublishEvent(request);
    } catch (...) {
        isLoadingAd_ = false;
        engine::Debug::LogError(fmt::format("[AdSdk] LoadInterstitialAd 构建 加载失败: {0}",
                                            engine::DescribeException(std::current_exception())));
    }
}

void InterstitialAdManager::ScheduleRetry(double seconds) {
    // Game time: a retry stands still while game time is frozen.
    loadRetry_.Schedule(this, engine::Clock::Game, seconds,
                        &InterstitialAdManager::RequestLoadInterstitialAd);
}

void InterstitialAdManager::CancelRetry() {
    loadRetry_.Cancel();
}

// True means that the action was posted to the main thread and the handler must return; it then
// runs a second time there, gets false and does its work.
bool InterstitialAdManager::DispatchSdkCallback(std::function<void(InterstitialAdManager&)> action) {
    return PostAdEventToMainThread(this, std::move(action));
}

void InterstitialAdManager::InitializeInterstitialAds() {
    InterstitialAdManager* self = Instance();
    engine::Debug::Log("[AdSdk] InterstitialAppSettings Initializing Interstitial Ads...");
    platform::IInterstitialClient& sdk = platform::AdSdk::Interstitial();
    // Removing the handler before adding it keeps one subscription per event when initialisation
    // runs again; otherwise each event would be handled twice.
    auto resubscribe = [](auto& event, auto handler) {
        event -= handler;
        event += handler;
    };
    resubscribe(sdk.onAdLoadEvent, engine::Bind<&InterstitialAdManager::OnAdLoaded>(self));
    resubscribe(sdk.onAdLoadFailureEvent, engine::Bind<&InterstitialAdManager::OnAdLoadFailed>(self));
    resubscribe(sdk.onAdShowEvent, engine::Bind<&InterstitialAdManager::OnAdDisplayed>(self));
    resubscribe(sdk.onAdClickEvent, engine::Bind<&InterstitialAdManager::OnAdClicked>(self));
    resubscribe(sdk.onAdCloseEvent, engine::Bind<&InterstitialAdManager::OnAdHidden>(self));
    resubscribe(sdk.onAdShowFailureEvent, engine::Bind<&InterstitialAdManager::OnAdDisplayFailed>(self));
    self->loadRetryCount_ = 0;
    self->isLoadingAd_ = false;
    self->CancelRetry();
    // Also releases a waiting preload poll, which sees the flag on its next turn and requests the
    // first load.
    self->isInitialized_ = true;
    self->currentAdStatus_ = self->IsAdReady() ? AdStatus::Ready : AdStatus::NotReady;
}

void InterstitialAdManager::OnAdLoaded(const void* sender, platform::AdEventPtr e) {
    if (DispatchSdkCallback([sender, e](InterstitialAdManager& m) { m.OnAdLoaded(sender, e); })) return;
    engine::Debug::Log("[AdSdk] 插屏广告加载成功");
    isLoadingAd_ = false;
    currentAdStatus_ = AdStatus::Ready;
    // A success gives the next failure the full number of retries and the shortest delay again.
    loadRetryCount_ = 0;
    CancelRetry();
    PublishAdInventory(AdType::Interstitial, Placement(), e);
}

void InterstitialAdManager::OnAdLoadFailed(const void* sender, platform::AdErrorPtr e) {
    if (DispatchSdkCallback([sender, e](InterstitialAdManager& m) { m.OnAdLoadFailed(sender, e); })) return;
    const std::string code = e && !e->errorCode.empty() ? e->errorCode : "unknown";
    const std::string message = e ? e->errorMessage : "未知错误";
    engine::Debug::LogWarning("[AdSdk] 插屏广告加载失败：" + code + ", " + message);
    isLoadingAd_ = false;
    currentAdStatus_ = AdStatus::LoadFailed;
    // Once the session has ended or is no longer eligible, a failed load is left alone and uses up
    // no retry.
    if (!CanPreloadForGameSession()) {
        CancelRetry();
        return;
    }
    if (loadRetryCount_ < AppSettings::MaxRetryAttempts) {
        RecordAdLog("OnAdLoadFailed: " + code + ", " + message, std::nullopt);
        ++loadRetryCount_;
        engine::Debug::Log(fmt::format("[AdSdk] 插屏广告加载失败，正在重试 ({0}/{1})...", loadRetryCount_,
                                       AppSettings::MaxRetryAttempts));
        // The count was raised just above, so the delay doubles from one second: 1 for the first
        // retry, then 2, 4 and so on.
        const double delay = std::pow(2.0, loadRetryCount_ - 1);
        engine::Debug::LogWarning(fmt::format("[AdSdk] 插屏广告将在{0}秒后重试...", delay));
        ScheduleRetry(delay);
        return;
    }
    // The count stays at the limit here, so a later load that also fails is not retried until a
    // success or a new initialisation sets it back to zero.
    CancelRetry();
    RecordAdLog(fmt::format("InterAdMaxRetryAttempts: {0}, {1}, 已达到最大重试次数 ({2})", code, message,
                            AppSettings::MaxRetryAttempts),
                std::nullopt);
    engine::Debug::LogWarning(
        fmt::format("[AdSdk] 插屏广告已达到最大重试次数 ({0})，停止重试", AppSettings::MaxRetryAttempts));
}

void InterstitialAdManager::OnAdDisplayed(const void* sender, platform::AdEventPtr e) {
    if (DispatchSdkCallback([sender, e](InterstitialAdManager& m) { m.OnAdDisplayed(sender, e); })) return;
    // Marks the display before anything else and stops the timeout, which would otherwise end a
    // visible advert as ShowFailed.
    hasDisplayed_ = true;
    CancelDisplayTimeout();
    AdsRuleManager::UpdateAdLastShowTime(AdType::Interstitial);
    engine::Debug::Log("[AdSdk] 插屏广告开始展示");
    RecordAdLog("OnAdDisplayed", AdRevenueOf(e));
    PublishAdDisplay(AdType::Interstitial, e, currentAdStage_);
    // Revenue has no SDK subscription of its own here; it is reported from the display event.
    OnAdRevenuePaid(nullptr, e);
}

void InterstitialAdManager::OnAdRevenuePaid(const void* /*sender*/, const platform::AdEventPtr& e) {
    const double revenue = AdRevenueOf(e).value_or(0);
    auto info = e ? e->callbackInfo() : nullptr;
    engine::Debug::Log(fmt::format("[AdSdk] 插屏广告收益已支付：{0}, Placement: {1}, Network: {2}", revenue,
                                   e ? e->placementId : "", info ? info->network_name : ""));
    currentAdStatus_ = AdStatus::RevenuePaid;
    // The callback is copied because the advert may close within the second of delay, and
    // FinishRequest then empties the member. The caller can thus receive RevenuePaid after
    // Completed.
    AdResultCallback current = currentCallback_;
    engine::Scheduler::Instance().AddTimerCallback(engine::Clock::Realtime, 1.0, [current, revenue] {
        CallGuarded(current, AdStatus::RevenuePaid, fmt::format("广告收益已支付：{0}", revenue), revenue);
    });
    RecordAdLog("OnAdRevenuePaid", AdRevenueOf(e));
    PublishAdImpression(AdType::Interstitial, revenue, e, currentAdStage_);
    AFManager::ReportAfRevenue(revenue, info ? *info : platform::AdCallbackInfo{});
}

void InterstitialAdManager::OnAdClicked(const void* sender, platform::AdEventPtr e) {
    if (DispatchSdkCallback([sender, e](InterstitialAdManager& m) { m.OnAdClicked(sender, e); })) return;
    engine::Debug::Log("[AdSdk] 插屏广告被点击");
    currentAdStatus_ = AdStatus::Clicked;
    // A click is an intermediate result: the callback is kept and the request stays open until the
    // advert closes or fails.
    CallGuarded(currentCallback_, AdStatus::Clicked, "广告被点击", AdRevenueOf(e).value_or(0));
    RecordAdLog("OnAdClicked", AdRevenueOf(e));
    PublishAdClick(AdType::Interstitial, e);
}

void InterstitialAdManager::OnAdHidden(const void* sender, platform::AdEventPtr e) {
    if (DispatchSdkCallback([sender, e](InterstitialAdManager& m) { m.OnAdHidden(sender, e); })) return;
    AdsRuleManager::UpdateAdLastShowTime(AdType::Interstitial);
    engine::Debug::Log("[AdSdk] 插屏广告关闭");
    // Logged before FinishRequest, since the log entry carries the current status, which that call
    // changes to Completed.
    RecordAdLog("OnAdHidden", AdRevenueOf(e));
    FinishRequest(AdStatus::Completed, "广告已关闭", AdRevenueOf(e).value_or(0));
    // Requested after the finish so that the next advert can load while play goes on.
    RequestLoadInterstitialAd();
}

void InterstitialAdManager::OnAdDisplayFailed(const void* sender, platform::AdErrorPtr e) {
    if (DispatchSdkCallback([sender, e](InterstitialAdManager& m) { m.OnAdDisplayFailed(sender, e); }))
        return;
    const std::string message = e ? e->errorMessage : "";
    engine::Debug::Log("[AdSdk] 插屏广告展示失败：" + message);
    FinishRequest(AdStatus::ShowFailed, "广告展示失败：" + message, 0);
    RequestLoadInterstitialAd();
}

void InterstitialAdManager::SuccessCallbackFromSDK() {
    InterstitialAdManager* self = Existing();
    if (!self) return;
    if (self->DispatchSdkCallback([](InterstitialAdManager&) { SuccessCallbackFromSDK(); })) return;
    // If the close event has already finished the request, this returns, so the completion is not
    // logged and reported again.
    if (!self->isShowing_) return;
    self->RecordAdLog("SuccessCallbackFromSDK", std::nullopt);
    AdsRuleManager::UpdateAdLastShowTime(AdType::Interstitial);
    self->FinishRequest(AdStatus::Completed, "SDK 成功回调", 0);
    self->RequestLoadInterstitialAd();
}

void InterstitialAdManager::RecordAdLog(const std::string& adLog, std::optional<double> revenue) {
    PublishAdLog(AdType::Interstitial, adLog, revenue, currentAdStatus_, "广告日志数据：");
}

// The session ends first, so no preload or retry outlives the component. A request still open is
// closed as ShowFailed, which tells its caller and releases the pause; without one the pause is
// released directly.
void InterstitialAdManager::OnDisable() {
    EndGameSession();
    if (isShowing_)
        FinishRequest(AdStatus::ShowFailed, "插屏请求已中断", 0);
    else
        GameplayPause::Release(this);
}

void InterstitialAdManager::ResetForTests() {
    readyForTests_ = false;
    showHook_ = nullptr;
    sessionValid_ = nullptr;
    if (InterstitialAdManager* self = Existing()) {
        self->CancelRetry();
        self->CancelDisplayTimeout();
        // The callback is dropped without being called, so a request left over from one test
        // reports nothing into the next.
        self->currentCallback_ = nullptr;
        self->isShowing_ = self->hasSubmittedToAdSdk_ = self->hasDisplayed_ = self->isLoadingAd_ = false;
        self->isInitialized_ = false;
        self->loadRetryCount_ = 0;
        GameplayPause::Release(self);
    }
}

}  // namespace game
