/*
 * Keeps one app-open request at a time and carries it through the SDK's splash events. A show call
 * stores the callback and stage, then either shows a ready advert or starts a load; the event
 * handlers update the status, tell the callback and publish analytics. Closing an advert restarts
 * the shared interval and loads the next one. The status is shared by all handlers and goes into
 * each advert log, so whether it is set before or after a log call changes what is recorded.
 */
#include "game/Store/AppOpenAdManager.h"

#include "game/Store/AdClientSupport.h"

#include "game/Config/AppSettings.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Store/AFManager.h"
#include "game/Store/AdEventRecords.h"
#include "game/Store/AdsRuleManager.h"
#include "game/Store/QvbPublisher.h"

#include "platform/ads/AdSdk.h"

#include "engine/async/Scheduler.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>

namespace game {

namespace {

const std::string& Placement() {
    return AppSettings::OpenAppID();
}

// An event may be null or carry no callback info; either counts as a revenue of 0, so handlers
// need no checks of their own.
double RevenueOf(const platform::AdEventPtr& e) {
    if (!e) return 0;
    auto info = e->callbackInfo();
    return info ? info->publisher_revenue : 0;
}

// Empty when the network is unknown, which keeps that apart from a network whose name is an empty
// string.
std::optional<std::string> NetworkOf(const platform::AdEventPtr& e) {
    if (!e) return std::nullopt;
    auto info = e->callbackInfo();
    if (!info) return std::nullopt;
    return info->network_name;
}

bool HoldsNoMandatoryAds() {
    return UserAssetsController::HasPrivilege(std::string(engine::EnumName(Privilege::NoMandatoryAds)));
}

// Calls back at once, inside the SDK event or show call that led here, and lets an exception from
// the callback through. DelayedCallback is the variant that waits and catches.
void CallDirect(const AppOpenAdManager::AdResultCallback& callback, AdStatus status, const std::string& message,
                double amount) {
    if (callback) callback(status, message, amount);
}

}  // namespace

bool AppOpenAdManager::IsAdReady() {
    return platform::AdSdk::Splash().hasSplashAdReady(Placement());
}

void AppOpenAdManager::ShowAppOpenAd(AdResultCallback callback, AdStage adStage,
                                     const std::optional<std::string>& currentCustomData) {
    // The player's request ends here silently: the callback is neither stored nor called.
    if (HoldsNoMandatoryAds()) return;
    AppOpenAdManager* self = Instance();
    // A new request replaces the stored one, whose callback hears nothing more, even if its advert
    // is still loading.
    self->currentCallback_ = std::move(callback);
    self->currentAdStage_ = adStage;
    self->currentCustomData_ = currentCustomData;
    ShowAppOpenAdNow(false, std::nullopt);
}

void AppOpenAdManager::ShowAppOpenAdNow(bool fromSdk, const std::optional<std::string>& sdkStr) {
    // Tested again because this method can also be called directly, without passing through
    // ShowAppOpenAd.
    if (HoldsNoMandatoryAds()) return;
    AppOpenAdManager* self = Instance();
    // Logged before the status changes, so the entry carries the status left by the previous
    // activity.
    self->RecordAdLog(std::string(fromSdk ? "SDK_ShowAppOpenAdNow_Ready" : "ShowAppOpenAdNow_Ready") + " " +
                          sdkStr.value_or(""),
                      std::nullopt);
    if (IsAdReady()) {
        // Set before the SDK call, so that an event raised during the call has the last word on
        // the status.
        self->currentAdStatus_ = AdStatus::Showing;
        platform::AdSdk::Splash().showSplashAd(Placement(), "{}");
        QvbADRequestEventData request;
        request.AdType = AdType::AppOpen;
        request.AdStage = std::string(engine::json::EnumName(self->currentAdStage_));
        QvbPublisher::PublishEvent(request);
        // Showing is announced as soon as the SDK has been asked, without waiting for its display
        // event; OnAdDisplayed does not announce it again.
        CallDirect(self->currentCallback_, AdStatus::Showing, "广告开始展示", 0);
        return;
    }
    self->currentAdStatus_ = AdStatus::NotReady;
    // Only starts the load. When it succeeds, OnAdLoaded reports Ready and stops there, so showing
    // the advert takes another show call.
    LoadAppOpenAd();
}

// Also runs from the retry timer and after an advert closes, so an exception is logged here rather
// than thrown into those callers. An exception schedules no retry; retries come only from the
// SDK's load-failure event.
void AppOpenAdManager::LoadAppOpenAd() {
    engine::Debug::Log("[AdSdk] Loading App Open Ad...");
    try {
        platform::AdSdk::Splash().loadSplashAd(Placement(), "{}", kLoadTimeoutMilliseconds, "");
        QvbADRequestEventData request;
        // The stage is left unset because a load may be a retry or a preload that belongs to no
        // particular stage.
        request.AdType = AdType::AppOpen;
        QvbPublisher::PublishEvent(request);
    } catch (...) {
        engine::Debug::LogError(fmt::format("[AdSdk] 检查开屏广告准备状态失败: {0}",
                                            engine::DescribeException(std::current_exception())));
    }
}

void AppOpenAdManager::SubscribeHandlers() {
    AppOpenAdManager* self = Instance();
    platform::ISplashClient& sdk = platform::AdSdk::Splash();
    // Removing a handler before adding it leaves exactly one subscription however often this is
    // called; a second one would publish every event twice.
    auto resubscribe = [](auto& event, auto handler) {
        event -= handler;
        event += handler;
    };
    resubscribe(sdk.onAdLoadEvent, engine::Bind<&AppOpenAdManager::OnAdLoaded>(self));
    resubscribe(sdk.onAdLoadFailureEvent, engine::Bind<&AppOpenAdManager::OnAdLoadFailed>(self));
    resubscribe(sdk.onAdLoadTimeoutEvent, engine::Bind<&AppOpenAdManager::OnAdLoadTimeout>(self));
    resubscribe(sdk.onAdShowEvent, engine::Bind<&AppOpenAdManager::OnAdDisplayed>(self));
    resubscribe(sdk.onAdClickEvent, engine::Bind<&AppOpenAdManager::OnAdClicked>(self));
    resubscribe(sdk.onAdCloseEvent, engine::Bind<&AppOpenAdManager::OnAdHidden>(self));
}

void AppOpenAdManager::OnAdLoaded(const void*, platform::AdEventPtr e) {
    engine::Debug::Log("[AdSdk] 开屏广告加载成功");
    currentAdStatus_ = AdStatus::Ready;
    // A success ends the series of failures, so the next failure starts again with the shortest
    // delay.
    loadRetryCount_ = 0;
    CallDirect(currentCallback_, AdStatus::Ready, "广告加载成功，已准备就绪", RevenueOf(e));
    QvbADInventoryEventData inventory;
    inventory.AdType = AdType::AppOpen;
    inventory.PlacemEntId = e ? std::optional<std::string>(e->placementId) : std::nullopt;
    inventory.NetworkFirmId = NetworkOf(e);
    QvbPublisher::PublishEvent(inventory);
}

void AppOpenAdManager::OnAdLoadFailed(const void*, platform::AdErrorPtr e) {
    const std::string code = e ? e->errorCode : "";
    const std::string message = e ? e->errorMessage : "";
    engine::Debug::LogWarning("[AdSdk] 开屏广告加载失败：" + code + ", " + message);
    currentAdStatus_ = AdStatus::LoadFailed;
    // Told on every failed attempt, not only the last, so one request can hear LoadFailed several
    // times and still become Ready later.
    CallDirect(currentCallback_, AdStatus::LoadFailed, "广告加载失败：" + message, 0);
    // The counter goes back to zero only when a load succeeds. Once the limit is reached, later
    // failures are logged without a retry until then.
    if (loadRetryCount_ < AppSettings::MaxRetryAttempts) {
        RecordAdLog("OnAdLoadFailed: " + code + ", " + message, std::nullopt);
        ++loadRetryCount_;
        engine::Debug::Log(fmt::format("[AdSdk] 开屏广告加载失败，正在重试 ({0}/{1})...", loadRetryCount_,
                                       AppSettings::MaxRetryAttempts));
        // The counter has already been raised, so the delays double from one second: 1 gives 1 s,
        // 2 gives 2 s, 3 gives 4 s and 4 gives 8 s.
        const double delay = std::pow(2.0, loadRetryCount_ - 1);
        engine::Debug::LogWarning(fmt::format("[AdSdk] 开屏广告将在{0}秒后重试...", delay));
        // The load is a class-level operation: its retry needs no manager.
        engine::Scheduler::Instance().AddTimerCallback(engine::Clock::Realtime, delay, [] { LoadAppOpenAd(); });
        return;
    }
    RecordAdLog(fmt::format("OpenAdMaxRetryAttempts: {0}, {1}, 已达到最大重试次数 ({2})", code, message,
                            AppSettings::MaxRetryAttempts),
                std::nullopt);
    engine::Debug::LogWarning(
        fmt::format("[AdSdk] 开屏广告已达到最大重试次数 ({0})，停止重试", AppSettings::MaxRetryAttempts));
}

// The status becomes NotReady while the callback hears LoadFailed. Unlike a load failure, a
// time-out schedules no retry and leaves the retry counter alone.
void AppOpenAdManager::OnAdLoadTimeout(const void*, platform::AdEventPtr e) {
    const std::string placement = e ? e->placementId : "";
    engine::Debug::LogWarning("[AdSdk] 开屏广告加载超时：" + placement);
    currentAdStatus_ = AdStatus::NotReady;
    RecordAdLog("OnAdLoadTimeout: " + placement, std::nullopt);
    CallDirect(currentCallback_, AdStatus::LoadFailed, "广告加载超时：" + placement, 0);
}

void AppOpenAdManager::OnAdDisplayed(const void*, platform::AdEventPtr e) {
    engine::Debug::Log("[AdSdk] 开屏广告开始展示");
    // Written before the revenue handler runs, so this entry still has the status from before the
    // payment, normally Showing.
    RecordAdLog("OnAdDisplayed", RevenueOf(e));
    // The impression is published once, by the revenue handler.
    OnAdRevenuePaid(nullptr, e);
}

// Called by OnAdDisplayed rather than subscribed to an SDK event, so the revenue is reported when
// the advert appears, not when it closes. Subscribing it as well would count each impression
// twice.
void AppOpenAdManager::OnAdRevenuePaid(const void*, const platform::AdEventPtr& e) {
    const double revenue = RevenueOf(e);
    auto info = e ? e->callbackInfo() : nullptr;
    engine::Debug::Log(fmt::format("[AdSdk] App Open Ad revenue paid: {0}, Revenue: {1}, Placement: {2}, Network: {3}",
                                   Placement(), revenue, e ? e->placementId : "", info ? info->network_name : ""));
    currentAdStatus_ = AdStatus::RevenuePaid;
    DelayedCallback(AdStatus::RevenuePaid, fmt::format("广告收益已支付：{0}", revenue), revenue);
    RecordAdLog("OnAdRevenuePaid", revenue);
    QvbADImpEventData impression;
    impression.Revenue = revenue;
    impression.AdType = AdType::AppOpen;
    impression.AdScene = std::string(engine::json::EnumName(currentAdStage_));
    impression.PlacemEntId = e ? std::optional<std::string>(e->placementId) : std::nullopt;
    impression.NetworkFirmId = NetworkOf(e);
    QvbPublisher::PublishEvent(impression);
    // Reported even when the event carries no info; the revenue is then 0 and the info is
    // default-constructed.
    AFManager::ReportAfRevenue(revenue, info ? *info : platform::AdCallbackInfo{});
}

void AppOpenAdManager::OnAdClicked(const void*, platform::AdEventPtr e) {
    engine::Debug::Log("[AdSdk] 开屏广告被点击");
    currentAdStatus_ = AdStatus::Clicked;
    CallDirect(currentCallback_, AdStatus::Clicked, "广告被点击", RevenueOf(e));
    RecordAdLog("OnAdClicked", std::nullopt);
    QvbADClickEventData click;
    click.AdType = AdType::AppOpen;
    click.PlacemEntId = e ? std::optional<std::string>(e->placementId) : std::nullopt;
    click.NetworkFirmId = NetworkOf(e);
    QvbPublisher::PublishEvent(click);
}

void AppOpenAdManager::OnAdHidden(const void*, platform::AdEventPtr e) {
    // Every imposed advert shares this interval, so closing this one also delays the next
    // interstitial.
    AdsRuleManager::UpdateAdLastShowTime(AdType::AppOpen);
    engine::Debug::Log("[AdSdk] 开屏广告关闭");
    currentAdStatus_ = AdStatus::Completed;
    const double revenue = RevenueOf(e);
    // Completed follows a second after the close, while the status field already says Completed.
    DelayedCallback(AdStatus::Completed, "广告展示完成", revenue);
    RecordAdLog("OnAdHidden", revenue);
    // Loads the next advert straight away. The stored callback is not cleared on closing, so it
    // also hears how this load turns out.
    LoadAppOpenAd();
}

// The message is taken by value because the timer runs after the caller's string is gone. The
// callback is looked up when the timer fires, so a request made within that second receives this
// status in place of the earlier one.
void AppOpenAdManager::DelayedCallback(AdStatus status, std::string message, double revenue) {
    engine::Ref<AppOpenAdManager> self(this);
    engine::Scheduler::Instance().AddTimerCallback(engine::Clock::Game, 1.0, [self, status, message, revenue] {
        AppOpenAdManager* m = self.get();
        if (!m || !m->currentCallback_) return;
        try {
            m->currentCallback_(status, message, revenue);
        } catch (...) {
            engine::Debug::LogError(fmt::format("[AdSdk] 开屏广告回调异常：{0}",
                                                engine::DescribeException(std::current_exception())));
        }
    });
}

// The current status is added here, so a handler that wants its new status in the entry must set
// it before calling.
void AppOpenAdManager::RecordAdLog(const std::string& adLog, std::optional<double> revenue) {
    PublishAdLog(AdType::AppOpen, adLog, revenue, currentAdStatus_, "[AdSdk] 广告日志数据：");
}

void AppOpenAdManager::ResetForTests() {
    // Existing is used instead of Instance so that a reset does not create the manager.
    if (AppOpenAdManager* self = Existing()) {
        self->currentCallback_ = nullptr;
        self->currentAdStage_ = AdStage::Default;
        self->currentCustomData_.reset();
        self->currentAdStatus_ = AdStatus::NotReady;
        self->loadRetryCount_ = 0;
    }
}

}  // namespace game
