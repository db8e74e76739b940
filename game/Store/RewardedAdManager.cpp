/*
 * Runs one rewarded advert request at a time, from loading to the answer given to the caller.
 * Begin stores the request and pauses play; ShowRewardedAdNow submits it to the SDK, or marks it
 * pending until OnAdLoaded submits it. The SDK's handlers report display, clicks and reward, and
 * CompleteActiveRequest ends the request, clearing the shared flags before it answers.
 * hasActiveShowRequest_ covers the whole request, hasSubmittedToAdSdk_ starts with the show call
 * and hasDisplayed_ with the video. Loading runs beside this with its own flag, retry count and
 * timer.
 */
#include "game/Store/RewardedAdManager.h"

#include "game/Store/AdClientSupport.h"

#include "game/Config/AppSettings.h"
#include "game/Core/EventManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Store/AFManager.h"
#include "game/Store/AdEventRecords.h"
#include "game/Store/AdNativeSDK.h"
#include "game/Store/AdsRuleManager.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/QvbPublisher.h"
#include "game/UI/Layers/Pages.h"

#include "platform/ads/AdSdk.h"

#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <utility>

namespace game {

namespace {

// When set, this stands in for the whole advert path: ShowRewardedAd does not reach Begin, so
// there is no busy check, pause or wait screen.
std::function<void(RewardedAdManager::AdResultCallback)> showHook_;

const std::string& Placement() {
    return AppSettings::RewardID();
}

void CallGuarded(const RewardedAdManager::AdResultCallback& callback, AdStatus status,
                 const std::string& message, double amount) {
    CallAdCallbackGuarded(callback, status, message, amount, "[AdSdk] 激励广告回调异常：");
}

// The delayed reports run on the scheduler's real-time clock, not on the manager: a scene change in
// that second drops nothing.
void AfterOneRealSecond(std::function<void()> fn) {
    engine::Scheduler::Instance().AddTimerCallback(engine::Clock::Realtime, 1.0, std::move(fn));
}

void HideWaitScreen() {
    Pages* pages = Pages::Instance();
    if (pages && pages->IsLayerActive(LAYERS::LoadingView)) pages->Hide(LAYERS::LoadingView, true);
}

}  // namespace

bool RewardedAdManager::IsAdReady() {
    return platform::AdSdk::RewardedVideo().hasAdReady(Placement());
}

void RewardedAdManager::ShowRewardedAd(AdResultCallback callback, AdStage adStage,
                                       const std::string& currentCustomData,
                                       std::optional<RewardedAdGrant> grant) {
    if (showHook_) {
        // The hook answers as the advert would; its first Completed earns the grant, as the reward does.
        if (grant) {
            const std::string id = RewardedAdGrants::NewRequestId();
            // The id is made once and captured, so a second Completed finds the entry and pays
            // nothing. Earn runs before the callback, so the grant's outcome is settled when the
            // screen hears of it.
            callback = [callback = std::move(callback), grant = *grant, id](
                           AdStatus status, const std::string& m, double amount) {
                if (status == AdStatus::Completed) (void)RewardedAdGrants::Earn(id, grant);
                if (callback) callback(status, m, amount);
            };
        }
        showHook_(std::move(callback));
        return;
    }
    Instance()->Begin(std::move(callback), adStage, currentCustomData, std::move(grant));
}

void RewardedAdManager::Begin(AdResultCallback callback, AdStage adStage, const std::string& customData,
                              std::optional<RewardedAdGrant> grant) {
    // A refused caller is answered at once and the running request keeps its callback, grant and
    // flags. hasDisplayed_ is tested too because an advert can be on screen without an active
    // request, for example when it was cancelled after being handed to the SDK.
    if (hasActiveShowRequest_ || hasDisplayed_ || InterstitialAdManager::AnyShowing()) {
        CallGuarded(callback, AdStatus::Skipped, kBusyMessage, 0);
        return;
    }
    // The request must be fully stored before ShowRewardAd is called: ShowRewardedAdNow returns at
    // once unless hasActiveShowRequest_ is set, and a throw below is answered through
    // currentCallback_.
    currentCallback_ = std::move(callback);
    currentCustomData_ = customData;
    currentAdStage_ = adStage;
    currentGrant_ = std::move(grant);
    currentRequestId_ = RewardedAdGrants::NewRequestId();
    hasActiveShowRequest_ = true;
    hasSubmittedToAdSdk_ = false;
    pendingShowWhenReady_ = false;
    hasDisplayed_ = false;
    rewardReceived_ = false;
    earnedRewardAmount_ = 0;
    // The pause is held under this manager's pointer until it is released with the same pointer,
    // which CompleteActiveRequest does at the end of the request.
    GameplayPause::Set(this, OnboardingPause::Full);
    try {
        if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::LoadingView);
        AdNativeSDK::ShowRewardAd();
    } catch (...) {
        currentAdStatus_ = AdStatus::ShowFailed;
        CompleteActiveRequest(AdStatus::ShowFailed,
                              "广告调用失败：" + engine::DescribeException(std::current_exception()), 0,
                              false);
    }
}

void RewardedAdManager::ShowRewardedAdNow(bool fromSdk, const std::optional<std::string>& sdkStr) {
    RewardedAdManager* self = Existing();
    // A call for a request already submitted or on screen is dropped, so one request is shown
    // once. A request still waiting for a load passes, which is how OnAdLoaded gets through here.
    if (!self || !self->hasActiveShowRequest_ || self->hasSubmittedToAdSdk_ || self->hasDisplayed_) return;
    try {
        self->SubmitRewardedAd(fromSdk, sdkStr);
    } catch (...) {
        self->currentAdStatus_ = AdStatus::ShowFailed;
        self->CompleteActiveRequest(
            AdStatus::ShowFailed, "广告展示调用失败：" + engine::DescribeException(std::current_exception()),
            0, false);
    }
}

void RewardedAdManager::SubmitRewardedAd(bool fromSdk, const std::optional<std::string>& sdkStr) {
    RecordAdLog(std::string(fromSdk ? "SDK_ShowRewardedAdNow_Ready" : "ShowRewardedAdNow_Ready") + " " +
                    sdkStr.value_or(""),
                std::nullopt);
    platform::IRewardedVideoClient& sdk = platform::AdSdk::RewardedVideo();
    if (sdk.hasAdReady(Placement())) {
        pendingShowWhenReady_ = false;
        // Raised before showAd, so a further ShowRewardedAdNow arriving during the call is
        // refused. If showAd throws, ShowRewardedAdNow ends the request and the flag is cleared
        // with it.
        hasSubmittedToAdSdk_ = true;
        rewardReceived_ = false;
        engine::json::Json extra = engine::json::Json::object();
        extra["custom_data"] = currentCustomData_ ? engine::json::Json(*currentCustomData_) : nullptr;
        sdk.showAd(Placement(), engine::json::Dump(extra));
        QvbADRequestEventData request;
        request.AdType = AdType::Rewarded;
        request.AdStage = std::string(engine::json::EnumName(currentAdStage_));
        QvbPublisher::PublishEvent(request);
        return;
    }
    // A load under way or a waiting retry keeps its count, and the request simply joins it.
    if (!isLoadingAd_ && !loadRetry_.Scheduled()) {
        currentAdStatus_ = AdStatus::NotReady;
        EventManager::AdStatusChangeEvent(AdStatus::NotReady);
        // The player's request gets its own retries: the loads ahead may have used them up long before,
        // and a single failed load would end the wait at once, before the wait screen offers its close.
        loadRetryCount_ = 0;
    }
    // Set before the load is asked for, so an answer arriving during that call already finds the
    // request waiting. OnAdLoaded then submits it, and OnAdLoadFailed ends it once the retries run
    // out.
    pendingShowWhenReady_ = hasActiveShowRequest_;
    RequestLoadRewardedAd();
}

void RewardedAdManager::RequestLoadRewardedAd() {
    if (platform::AdSdk::RewardedVideo().hasAdReady(Placement())) return;
    if (isLoadingAd_ || loadRetry_.Scheduled()) {
        engine::Debug::Log(fmt::format(
            "[AdSdk] 奖励广告加载已在进行或等待重试，跳过重复加载。Loading: {0}, RetryScheduled: {1}",
            isLoadingAd_ ? "True" : "False", loadRetry_.Scheduled() ? "True" : "False"));
        return;
    }
    LoadRewardedAd();
}

void RewardedAdManager::LoadRewardedAd() {
    currentAdStatus_ = AdStatus::Loading;
    // Raised before loadVideoAd, so an answer from inside the call can clear it. Raised afterwards
    // it would stay true, and RequestLoadRewardedAd would skip the loads that follow.
    isLoadingAd_ = true;
    try {
        // The client answers every load, also one asked for before the SDK's start (or after a start
        // that failed): unheard, the request would wait for ever.
        SubscribeSdkEvents();
        std::string userId = "0";
        if (auto player = UserGameDataController::GetUserData(); player && player->Id) userId = *player->Id;
        engine::json::Json extra = engine::json::Json::object();
        extra["UserId"] = userId;
        platform::AdSdk::RewardedVideo().loadVideoAd(Placement(), engine::json::Dump(extra));
        QvbADRequestEventData request;
        request.AdType = AdType::Rewarded;
        QvbPublisher::PublishEvent(request);
    } catch (...) {
        isLoadingAd_ = false;
        engine::Debug::LogError(fmt::format("[AdSdk] LoadRewardedAd 构建 加载失败: {0}",
                                            engine::DescribeException(std::current_exception())));
    }
}

void RewardedAdManager::ScheduleRetry(double seconds) {
    loadRetry_.Schedule(this, engine::Clock::Realtime, seconds, &RewardedAdManager::RequestLoadRewardedAd);
}

void RewardedAdManager::CancelRetry() {
    loadRetry_.Cancel();
}

// True means the action was posted and the handler must return at once; the posted action calls
// the same handler again on the main thread, where it carries on. The handlers' lambdas copy the
// event pointer, which keeps the event alive until then.
bool RewardedAdManager::DispatchSdkCallback(std::function<void(RewardedAdManager&)> action) {
    return PostAdEventToMainThread(this, std::move(action));
}

// Removed and added again, so that a repeated call never doubles a handler.
void RewardedAdManager::SubscribeSdkEvents() {
    platform::IRewardedVideoClient& sdk = platform::AdSdk::RewardedVideo();
    auto resubscribe = [](auto& event, auto handler) {
        event -= handler;
        event += handler;
    };
    resubscribe(sdk.onAdLoadEvent, engine::Bind<&RewardedAdManager::OnAdLoaded>(this));
    resubscribe(sdk.onAdLoadFailureEvent, engine::Bind<&RewardedAdManager::OnAdLoadFailed>(this));
    resubscribe(sdk.onAdVideoStartEvent, engine::Bind<&RewardedAdManager::OnAdDisplayed>(this));
    resubscribe(sdk.onAdVideoFailureEvent, engine::Bind<&RewardedAdManager::OnAdDisplayFailed>(this));
    resubscribe(sdk.onAdClickEvent, engine::Bind<&RewardedAdManager::OnAdClicked>(this));
    resubscribe(sdk.onRewardEvent, engine::Bind<&RewardedAdManager::OnAdReceivedReward>(this));
    resubscribe(sdk.onAdVideoCloseEvent, engine::Bind<&RewardedAdManager::OnAdHidden>(this));
}

void RewardedAdManager::InitializeRewardedAds() {
    RewardedAdManager* self = Instance();
    engine::Debug::Log("[AdSdk] RewardedAdManager Initializing  Ads...");
    self->SubscribeSdkEvents();
    // Clears what a former start left behind. With isLoadingAd_ or a waiting retry still set, the
    // load requested below would be skipped.
    self->loadRetryCount_ = 0;
    self->isLoadingAd_ = false;
    self->CancelRetry();
    self->currentAdStatus_ = AdStatus::Loading;
    self->RequestLoadRewardedAd();
}

void RewardedAdManager::OnAdLoaded(const void* sender, platform::AdEventPtr e) {
    if (DispatchSdkCallback([sender, e](RewardedAdManager& m) { m.OnAdLoaded(sender, e); })) return;
    EventManager::AdStatusChangeEvent(AdStatus::Ready);
    engine::Debug::Log("[AdSdk] 奖励广告加载成功");
    currentAdStatus_ = AdStatus::Ready;
    // A success gives the next round of loads its full number of retries again.
    loadRetryCount_ = 0;
    isLoadingAd_ = false;
    CancelRetry();
    PublishAdInventory(AdType::Rewarded, e ? std::optional<std::string>(e->placementId) : std::nullopt, e);
    // An advert loaded ahead, with no request waiting, just stays ready. The pending flag is
    // lowered first so that one load submits the request once.
    if (hasActiveShowRequest_ && pendingShowWhenReady_) {
        pendingShowWhenReady_ = false;
        ShowRewardedAdNow(false, std::nullopt);
    }
}

void RewardedAdManager::OnAdLoadFailed(const void* sender, platform::AdErrorPtr e) {
    if (DispatchSdkCallback([sender, e](RewardedAdManager& m) { m.OnAdLoadFailed(sender, e); })) return;
    const std::string code = e && !e->errorCode.empty() ? e->errorCode : "unknown";
    const std::string message = e ? e->errorMessage : "未知错误";
    engine::Debug::LogWarning("[AdSdk] 奖励广告加载失败：" + code + ", " + message);
    currentAdStatus_ = AdStatus::LoadFailed;
    isLoadingAd_ = false;
    if (loadRetryCount_ < AppSettings::MaxRetryAttempts) {
        RecordAdLog("OnAdLoadFailed: " + code + ", " + message, std::nullopt);
        ++loadRetryCount_;
        engine::Debug::Log(fmt::format("[AdSdk] 奖励广告加载失败，正在重试 ({0}/{1})...", loadRetryCount_,
                                       AppSettings::MaxRetryAttempts));
        // The count was raised just above, so the waits double from one second: 1, 2, 4 and so on.
        // With a maximum of 3 that makes four loads and 7 seconds of waiting before the failure
        // below is reported.
        const double delay = std::pow(2.0, loadRetryCount_ - 1);
        engine::Debug::LogWarning(fmt::format("[AdSdk] 奖励广告将在{0}秒后重试...", delay));
        ScheduleRetry(delay);
        return;
    }
    EventManager::AdStatusChangeEvent(AdStatus::LoadFailed);
    CancelRetry();
    RecordAdLog(fmt::format("RewardAdMaxRetryAttempts: {0}, {1}, 已达到最大重试次数 ({2})", code, message,
                            AppSettings::MaxRetryAttempts),
                std::nullopt);
    engine::Debug::LogWarning(
        fmt::format("[AdSdk] 奖励广告已达到最大重试次数 ({0})，停止重试", AppSettings::MaxRetryAttempts));
    // A load made ahead of a request ends without an answer to anyone; a request waiting for it is
    // ended here.
    if (pendingShowWhenReady_)
        CompleteActiveRequest(AdStatus::LoadFailed, "广告加载失败：" + message, 0, false);
}

void RewardedAdManager::OnAdDisplayed(const void* sender, platform::AdEventPtr e) {
    if (DispatchSdkCallback([sender, e](RewardedAdManager& m) { m.OnAdDisplayed(sender, e); })) return;
    // A repeated start event would otherwise report the impression and the revenue twice for one
    // showing.
    if (hasDisplayed_) return;
    hasDisplayed_ = true;
    currentAdStatus_ = AdStatus::Showing;
    // Set again because an advert can start after its request was cancelled, when
    // CompleteActiveRequest has already released the pause.
    GameplayPause::Set(this, OnboardingPause::Full);
    HideWaitScreen();
    CallGuarded(currentCallback_, AdStatus::Showing, "广告开始展示", 0);
    EventManager::AdStatusChangeEvent(AdStatus::Showing);
    engine::Debug::Log("[AdSdk] 奖励广告开始展示");
    RecordAdLog("OnAdDisplayed", AdRevenueOf(e));
    PublishAdDisplay(AdType::Rewarded, e, currentAdStage_);
    // SubscribeSdkEvents binds no separate revenue event, so the start of the video counts as the
    // payment and the status moves on from Showing to RevenuePaid.
    OnAdRevenuePaid(nullptr, e);
}

void RewardedAdManager::OnAdRevenuePaid(const void* /*sender*/, const platform::AdEventPtr& e) {
    const double revenue = AdRevenueOf(e).value_or(0);
    auto info = e ? e->callbackInfo() : nullptr;
    engine::Debug::Log(fmt::format(
        "[AdSdk] Rewarded Ad revenue paid: {0}, Revenue: {1}, Placement: {2}, Network: {3}",
        info ? info->adunit_id : "", revenue, e ? e->placementId : "", info ? info->network_name : ""));
    currentAdStatus_ = AdStatus::RevenuePaid;
    // Copied, because the request may end and drop currentCallback_ within that second. If the
    // advert is skipped inside it, the caller hears Skipped first and RevenuePaid afterwards.
    AdResultCallback current = currentCallback_;
    AfterOneRealSecond([current, revenue] {
        CallGuarded(current, AdStatus::RevenuePaid, fmt::format("广告收益已支付：{0}", revenue), revenue);
    });
    RecordAdLog("OnAdRevenuePaid", AdRevenueOf(e));
    PublishAdImpression(AdType::Rewarded, revenue, e, currentAdStage_);
    AFManager::ReportAfRevenue(revenue, info ? *info : platform::AdCallbackInfo{});
    // The doubled braces are fmt's escape for literal ones: a revenue of 0.5 gives
    // {"revenue":0.5}.
    AdNativeSDK::ReportJsonStr(fmt::format("{{\"revenue\":{0}}}", revenue));
}

void RewardedAdManager::OnAdClicked(const void* sender, platform::AdEventPtr e) {
    if (DispatchSdkCallback([sender, e](RewardedAdManager& m) { m.OnAdClicked(sender, e); })) return;
    engine::Debug::Log("[AdSdk] 奖励广告被点击");
    currentAdStatus_ = AdStatus::Clicked;
    const double revenue = AdRevenueOf(e).value_or(0);
    CallGuarded(currentCallback_, AdStatus::Clicked, "广告被点击", revenue);
    RecordAdLog("OnAdClicked", AdRevenueOf(e));
    PublishAdClick(AdType::Rewarded, e);
}

void RewardedAdManager::OnAdReceivedReward(const void* sender, platform::AdEventPtr e) {
    if (DispatchSdkCallback([sender, e](RewardedAdManager& m) { m.OnAdReceivedReward(sender, e); })) return;
    // Both the reward event and a rewarded close lead here, and rewardReceived_ drops the second.
    // A reward arriving after the request has ended finds no active request and is ignored.
    if (!hasActiveShowRequest_ || rewardReceived_) return;
    auto info = e ? e->callbackInfo() : nullptr;
    const std::string name = info ? info->scenario_reward_name : "";
    const int number = info ? info->scenario_reward_number : 0;
    engine::Debug::Log(fmt::format("[AdSdk] 用户获得奖励：{0} {1}用户获得奖励：{0} {1}", name, number));
    RecordAdLog("OnAdReceivedReward", static_cast<double>(number));
    currentAdStatus_ = AdStatus::Completed;
    try {
        // A listener that throws must not cost the player the reward, so the exception stops at
        // the log and the steps below still run.
        EventManager::UserActionsEvent(UserActionsType::ActiveAd, engine::Decimal(1), "", "", true);
    } catch (...) {
        engine::Debug::LogError("[AdSdk] " + engine::DescribeException(std::current_exception()));
    }
    rewardReceived_ = true;
    // The number is 0 when the event carries no callback info. The reward counts all the same,
    // since OnAdHidden goes by rewardReceived_ and not by the amount.
    earnedRewardAmount_ = number;
    // Saved and paid now, before the close: a scene change or a stop from here on loses nothing.
    if (currentGrant_) (void)RewardedAdGrants::Earn(currentRequestId_, *currentGrant_);
}

void RewardedAdManager::OnAdHidden(const void* sender, platform::AdEventPtr e) {
    if (DispatchSdkCallback([sender, e](RewardedAdManager& m) { m.OnAdHidden(sender, e); })) return;
    // hasDisplayed_ alone is enough, so an advert whose request was cancelled before it appeared
    // still gets the pause from OnAdDisplayed released at its close.
    if (!hasActiveShowRequest_ && !hasDisplayed_) return;
    AdsRuleManager::UpdateAdLastShowTime(AdType::Rewarded);
    engine::Debug::Log("[AdSdk] 奖励广告关闭");
    RecordAdLog("OnAdHidden", AdRevenueOf(e));
    auto closing = std::dynamic_pointer_cast<const platform::AdRewardEventArgs>(e);
    // A close marked as rewarded makes up for a reward event that has not come. It has to be
    // handled before the test below, which reads rewardReceived_.
    if (!rewardReceived_ && closing && closing->isRewarded) OnAdReceivedReward(sender, e);
    if (rewardReceived_) {
        currentAdStatus_ = AdStatus::Completed;
        // This is the one ending reported with the delay. The amount travels by value, since
        // CompleteActiveRequest sets the field to zero before the report goes out.
        CompleteActiveRequest(AdStatus::Completed, "获得奖励", earnedRewardAmount_, true);
    } else {
        currentAdStatus_ = AdStatus::Skipped;
        CompleteActiveRequest(AdStatus::Skipped, "广告被跳过，未获得奖励", AdRevenueOf(e).value_or(0), false);
    }
    if (currentAdStatus_ != AdStatus::LoadFailed) RequestLoadRewardedAd();
}

void RewardedAdManager::OnAdDisplayFailed(const void* sender, platform::AdErrorPtr e) {
    if (DispatchSdkCallback([sender, e](RewardedAdManager& m) { m.OnAdDisplayFailed(sender, e); })) return;
    if (!hasActiveShowRequest_ && !hasDisplayed_) return;
    const std::string message = e ? e->errorMessage : "";
    EventManager::AdStatusChangeEvent(AdStatus::ShowFailed);
    engine::Debug::Log("[AdSdk] 奖励广告展示失败：" + message);
    currentAdStatus_ = AdStatus::ShowFailed;
    CompleteActiveRequest(AdStatus::ShowFailed, "广告展示失败：" + message, 0, false);
    RequestLoadRewardedAd();
}

void RewardedAdManager::SuccessCallbackFromSDK() {
    RewardedAdManager* self = Existing();
    if (!self) return;
    // The posted action ignores the manager it is given and calls the static method again, which
    // looks the manager up afresh and returns if there is none.
    if (self->DispatchSdkCallback([](RewardedAdManager&) { SuccessCallbackFromSDK(); })) return;
    if (!self->hasActiveShowRequest_) return;
    // A notice from outside the advert is no proof of a watched advert: it is recorded, and only the
    // reward event or a rewarded close pays.
    self->RecordAdLog("SuccessCallbackFromSDK", std::nullopt);
    engine::Debug::LogWarning(std::string("[AdSdk] SDK 成功回调未附带奖励事件，不发放奖励 (") +
                              (self->hasDisplayed_ ? "during play" : "before play") + ")");
}

void RewardedAdManager::FailedCallbackFromSDK() {
    RewardedAdManager* self = Existing();
    if (!self) return;
    if (self->DispatchSdkCallback([](RewardedAdManager&) { FailedCallbackFromSDK(); })) return;
    if (!self->hasActiveShowRequest_) return;
    self->RecordAdLog("FailedCallbackFromSDK", std::nullopt);
    self->currentAdStatus_ = AdStatus::ShowFailed;
    self->CompleteActiveRequest(AdStatus::ShowFailed, "SDK 失败回调", 0, false);
}

bool RewardedAdManager::CancelPendingShow() {
    // Once the video has started the wait can no longer be cancelled; false tells the caller so,
    // and the request runs on to its close or failure.
    if (!hasActiveShowRequest_ || hasDisplayed_) return false;
    currentAdStatus_ = AdStatus::Skipped;
    CompleteActiveRequest(AdStatus::Skipped, "用户取消等待广告", 0, false);
    return true;
}

// The state is cleared before the callback runs, because the callback may ask for the next advert
// at once and Begin would refuse it as busy. An earned grant has already been passed to Earn by
// OnAdReceivedReward, so dropping currentGrant_ here does not take it back.
void RewardedAdManager::CompleteActiveRequest(AdStatus status, const std::string& message,
                                              double rewardAmount, bool delay) {
    currentAdStatus_ = status;
    hasActiveShowRequest_ = false;
    hasSubmittedToAdSdk_ = false;
    hasDisplayed_ = false;
    rewardReceived_ = false;
    pendingShowWhenReady_ = false;
    earnedRewardAmount_ = 0;
    // Held in a local, so that a new request started by the callback cannot replace the function
    // while it runs. A moved-from std::function has unspecified content, hence the explicit null.
    AdResultCallback callback = std::move(currentCallback_);
    currentCallback_ = nullptr;
    currentCustomData_.reset();
    currentAdStage_ = AdStage::Default;
    currentGrant_.reset();
    GameplayPause::Release(this);
    HideWaitScreen();
    // The delayed lambda holds its own copies, as `message` refers to a string of the caller that
    // is gone a second later.
    if (delay)
        AfterOneRealSecond([callback, status, message, rewardAmount] {
            CallGuarded(callback, status, message, rewardAmount);
        });
    else
        CallGuarded(callback, status, message, rewardAmount);
}

void RewardedAdManager::RecordAdLog(const std::string& adLog, std::optional<double> revenue) {
    // The entry carries the status held at the moment of the call, so its place in a handler
    // matters: OnAdClicked logs Clicked, while OnAdHidden logs the status from before the close.
    PublishAdLog(AdType::Rewarded, adLog, revenue, currentAdStatus_, "[AdSdk] " + adLog + " 广告日志数据：");
}

void RewardedAdManager::OnDisable() {
    CancelRetry();
    // A caller still waiting is answered with ShowFailed, so its request does not stay open; with
    // no request there is only the pause to give up.
    if (hasActiveShowRequest_ || hasDisplayed_)
        CompleteActiveRequest(AdStatus::ShowFailed, "广告请求已中断", 0, false);
    else
        GameplayPause::Release(this);
}

void RewardedAdManager::SetShowHookForTests(std::function<void(AdResultCallback)> hook) {
    showHook_ = std::move(hook);
}

void RewardedAdManager::ResetForTests() {
    showHook_ = nullptr;
    if (RewardedAdManager* self = Existing()) {
        self->CancelRetry();
        // The stored callback is dropped without an answer, unlike in OnDisable.
        self->currentCallback_ = nullptr;
        self->currentGrant_.reset();
        self->hasActiveShowRequest_ = self->hasSubmittedToAdSdk_ = self->hasDisplayed_ = false;
        self->pendingShowWhenReady_ = self->rewardReceived_ = self->isLoadingAd_ = false;
        self->loadRetryCount_ = 0;
        self->currentAdStatus_ = AdStatus::NotReady;
        GameplayPause::Release(self);
    }
}

}  // namespace game
