#include "platform/ads/SimulatedAdClients.h"

#include "platform/ads/AdSdk.h"

#include "engine/async/Async.h"
#include "engine/async/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace platform {

namespace {

// Adds a client's handler to a simulator event, or takes it away (one list serves both).
template <class Event, class Handler>
void Wire(Event& event, Handler handler, bool on) {
    if (on)
        event += handler;
    else
        event -= handler;
}

using Ev = AdSdkSimulator::Event::Handler;
using ErrEv = AdSdkSimulator::ErrorEvent::Handler;

AdEventPtr Args(const std::string& placementId, const std::string& json) {
    return std::make_shared<AdEventArgs>(placementId, json);
}

AdErrorPtr Error(const std::string& placementId, const std::string& message) {
    auto e = std::make_shared<AdErrorEventArgs>();
    e->placementId = placementId;
    e->errorCode = "-1";
    e->errorMessage = message;
    return e;
}

engine::Task<void> AfterRealSeconds(double seconds, std::function<void()> then) {
    auto wait = engine::Delay(seconds, engine::Clock::Realtime);
    co_await wait;
    then();
}

}  // namespace

// --- shared ------------------------------------------------------------------------------------------

std::string SimulatedAdClientCore::BuildCallbackJson(const SimulatorAdEventArgs& e, bool revenueOnly) {
    const SimulatorCallbackInfo* info = e.callbackInfo.get();
    engine::json::Json map = engine::json::Json::object();
    map["publisher_revenue"] = info ? info->publisher_revenue : 0.01;
    if (!revenueOnly) {
        map["scenario_reward_name"] =
            info && !info->scenario_reward_name.empty() ? info->scenario_reward_name : std::string("Coin");
        map["scenario_reward_number"] = info ? info->scenario_reward_number : 100.0;
    }
    return engine::json::Dump(map);
}

std::string SimulatedAdClientCore::StatusJson(bool loading, bool ready, const std::string& placementId) {
    engine::json::Json map = engine::json::Json::object();
    map["is_loading"] = loading;
    map["is_ready"] = ready;
    map["placement_id"] = placementId;
    return engine::json::Dump(map);
}

std::string SimulatedAdClientCore::CachesJson(bool ready, const std::string& placementId) {
    if (!ready) return "[]";
    engine::json::Json cache = engine::json::Json::object();
    cache["placement_id"] = placementId;
    cache["cache_count"] = 1;
    engine::json::Json list = engine::json::Json::array();
    list.push_back(cache);
    return engine::json::Dump(list);
}

void SimulatedAdClientCore::Log(const std::string& line) const {
    engine::Debug::Log(tag_ + line);
}

bool SimulatedAdClientCore::Matches(const std::string& placementId) const {
    if (placementId == currentPlacementId_) return true;
    Log("过滤掉不匹配的placementId事件 - 期望: " + currentPlacementId_ + ", 实际: " + placementId);
    return false;
}

void SimulatedAdClientCore::CreateSimulatorInstance(const std::string& objectName) {
    engine::GameObject* go = engine::GameObject::Create(objectName);
    engine::Object::DontDestroyOnLoad(go);
    AdSdkSimulator* simulator = go->AddComponent<AdSdkSimulator>();
    simulatorInstance_ = engine::Ref<AdSdkSimulator>(simulator);
    Log(fmt::format("创建专属模拟器实例: {0}", simulator ? simulator->GetInstanceID() : 0));
}

void SimulatedAdClientCore::SubscribeToSimulatorEvents() {
    AdSdkSimulator* s = simulator();
    if (!s) {
        engine::Debug::LogError(tag_ + "模拟器实例为空，无法订阅事件");
        return;
    }
    WireSimulatorEvents(*s, true);
    subscribed_ = true;
    Log("成功订阅模拟器事件");
}

void SimulatedAdClientCore::UnsubscribeFromSimulatorEvents() {
    AdSdkSimulator* s = simulator();
    if (!s || !subscribed_) return;
    WireSimulatorEvents(*s, false);
    subscribed_ = false;
    Log("成功取消订阅模拟器事件");
}

void SimulatedAdClientCore::DestroySimulator() {
    if (AdSdkSimulator* simulator = simulatorInstance_.get()) {
        engine::Object::Destroy(simulator->gameObject());
        simulatorInstance_ = nullptr;
        Log("模拟器实例已销毁");
    }
    *alive_ = false;
}

// --- rewarded video ----------------------------------------------------------------------------------

EditorRewardedVideoClient::EditorRewardedVideoClient() : SimulatedAdClientCore("[EditorRewardedVideoClient] ") {
    Log("构造函数被调用");
    Log("初始化模拟器集成");
    CreateSimulatorInstance("AdSdkSimulator_RewardedVideo");
    SubscribeToSimulatorEvents();
    Log("模拟器事件订阅完成");
}

EditorRewardedVideoClient::~EditorRewardedVideoClient() {
    *alive_ = false;
}

void EditorRewardedVideoClient::WireSimulatorEvents(AdSdkSimulator& s, bool on) {
    Wire(s.OnAdLoaded, engine::Bind<&EditorRewardedVideoClient::HandleSimulatorAdLoaded>(this), on);
    Wire(s.OnAdLoadFailed, engine::Bind<&EditorRewardedVideoClient::HandleSimulatorAdLoadFailed>(this), on);
    Wire(s.OnAdDisplayed, engine::Bind<&EditorRewardedVideoClient::HandleSimulatorAdDisplayed>(this), on);
    Wire(s.OnAdClicked, engine::Bind<&EditorRewardedVideoClient::HandleSimulatorAdClicked>(this), on);
    Wire(s.OnAdHidden, engine::Bind<&EditorRewardedVideoClient::HandleSimulatorAdHidden>(this), on);
    Wire(s.OnAdDisplayFailed, engine::Bind<&EditorRewardedVideoClient::HandleSimulatorAdDisplayFailed>(this), on);
    Wire(s.OnAdReceivedReward, engine::Bind<&EditorRewardedVideoClient::HandleSimulatorAdReceivedReward>(this), on);
    Wire(s.OnAdRevenuePaid, engine::Bind<&EditorRewardedVideoClient::HandleSimulatorAdRevenuePaid>(this), on);
}

void EditorRewardedVideoClient::Dispose() {
    UnsubscribeFromSimulatorEvents();
    DestroySimulator();
}

void EditorRewardedVideoClient::loadVideoAd(const std::string& placementId, const std::string& /*mapJson*/) {
    Log("loadVideoAd: " + placementId);
    currentPlacementId_ = placementId;
    isAdReady_ = false;
    isLoading_ = true;
    Log("开始加载广告，isLoading设为true");
    if (AdSdkSimulator* s = simulator()) s->SimulateRewardedAdLoad(placementId);
}

void EditorRewardedVideoClient::setListener(RewardedVideoListener* listener) {
    Log("setListener");
    externalListener_ = listener;
}

bool EditorRewardedVideoClient::hasAdReady(const std::string& placementId) {
    Log(fmt::format("hasAdReady: {0}, isAdReady: {1}, isLoading: {2}", placementId, isAdReady_, isLoading_));
    return isAdReady_ && !isLoading_;
}

std::string EditorRewardedVideoClient::checkAdStatus(const std::string& placementId) {
    Log("checkAdStatus: " + placementId);
    return StatusJson(isLoading_, isAdReady_, placementId);
}

void EditorRewardedVideoClient::showAd(const std::string& placementId, const std::string& mapJson) {
    Log("showAd: " + placementId + " " + mapJson);
    currentPlacementId_ = placementId;
    // The advert is used up by its show: a load asked for at its close must not find it still ready.
    isAdReady_ = false;
    rewardedThisShow_ = false;
    AdSdk::CountRewardedShow();
    if (AdSdkSimulator* s = simulator()) s->SimulateRewardedAdShow(placementId);
}

std::string EditorRewardedVideoClient::getValidAdCaches(const std::string& placementId) {
    Log("getValidAdCaches: " + placementId);
    return CachesJson(isAdReady_, placementId);
}

void EditorRewardedVideoClient::entryScenarioWithPlacementID(const std::string& placementId,
                                                             const std::string& scenarioID) {
    Log("entryScenarioWithPlacementID: " + placementId + ", " + scenarioID);
}

void EditorRewardedVideoClient::HandleSimulatorAdLoaded(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器广告加载成功事件 - PlacementId: " + e.placementId);
    const std::string placementId = e.placementId;
    std::shared_ptr<bool> alive = alive_;
    AfterRealSeconds(kReadyDelaySeconds, [this, alive, placementId] {
        if (!*alive) return;
        isAdReady_ = true;
        isLoading_ = false;
        Log("奖励广告加载成功，isAdReady设为true，isLoading设为false");
        onAdLoadEvent.Raise(this, Args(placementId, ""));
        if (externalListener_) externalListener_->onRewardedVideoAdLoaded(placementId);
    }).Forget();
}

void EditorRewardedVideoClient::HandleSimulatorAdLoadFailed(AdSdkSimulator*, const SimulatorAdErrorEventArgs& e) {
    Log("处理模拟器广告加载失败事件 - PlacementId: " + e.placementId + ", Error: " + e.errorMessage);
    if (!Matches(e.placementId)) return;
    isAdReady_ = false;
    isLoading_ = false;
    Log("奖励广告加载失败，isAdReady和isLoading都设为false");
    onAdLoadFailureEvent.Raise(this, Error(e.placementId, e.errorMessage));
    if (externalListener_) externalListener_->onRewardedVideoAdFailed(e.placementId, "-1", e.errorMessage);
}

void EditorRewardedVideoClient::HandleSimulatorAdDisplayed(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器广告展示事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
    const std::string json = BuildCallbackJson(e, false);
    Log(fmt::format("onAdVideoStartEvent 订阅者数量: {0}", onAdVideoStartEvent.Count()));
    onAdVideoStartEvent.Raise(this, Args(e.placementId, json));
    if (externalListener_)
        externalListener_->onRewardedVideoAdPlayStart(e.placementId, AdCallbackInfo::FromJson(json));
}

void EditorRewardedVideoClient::HandleSimulatorAdClicked(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器广告点击事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
    const std::string json = BuildCallbackJson(e, true);
    Log(fmt::format("onAdClickEvent 订阅者数量: {0}", onAdClickEvent.Count()));
    onAdClickEvent.Raise(this, Args(e.placementId, json));
    if (externalListener_)
        externalListener_->onRewardedVideoAdPlayClicked(e.placementId, AdCallbackInfo::FromJson(json));
}

void EditorRewardedVideoClient::HandleSimulatorAdHidden(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器广告隐藏事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
    Log(fmt::format("onAdVideoCloseEvent 订阅者数量: {0}", onAdVideoCloseEvent.Count()));
    // Rewarded only when the simulator paid the reward before closing: a skipped advert's close must not
    // read as a watched one (the managers pay on a rewarded close).
    const bool rewarded = rewardedThisShow_;
    rewardedThisShow_ = false;
    onAdVideoCloseEvent.Raise(this, std::make_shared<AdRewardEventArgs>(e.placementId, e.callbackJson, rewarded));
    if (externalListener_) externalListener_->onRewardedVideoAdPlayEnd(e.placementId, AdCallbackInfo::FromJson(""));
    isAdReady_ = false;
}

void EditorRewardedVideoClient::HandleSimulatorAdDisplayFailed(AdSdkSimulator*,
                                                               const SimulatorAdErrorEventArgs& e) {
    Log("处理模拟器广告展示失败事件 - PlacementId: " + e.placementId + ", Error: " + e.errorMessage);
    if (!Matches(e.placementId)) return;
    Log(fmt::format("onAdVideoFailureEvent 订阅者数量: {0}", onAdVideoFailureEvent.Count()));
    onAdVideoFailureEvent.Raise(this, Error(e.placementId, e.errorMessage));
    if (externalListener_) externalListener_->onRewardedVideoAdPlayFailed(e.placementId, "-1", e.errorMessage);
    isAdReady_ = false;
}

void EditorRewardedVideoClient::HandleSimulatorAdReceivedReward(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器广告获得奖励事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
    const std::string json = BuildCallbackJson(e, false);
    rewardedThisShow_ = true;
    onRewardEvent.Raise(this, Args(e.placementId, json));
    if (externalListener_) externalListener_->onReward(e.placementId, AdCallbackInfo::FromJson(json));
}

void EditorRewardedVideoClient::HandleSimulatorAdRevenuePaid(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器广告收益支付事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
}

// --- interstitial ------------------------------------------------------------------------------------

EditorInterstitialAdClient::EditorInterstitialAdClient() : SimulatedAdClientCore("[EditorInterstitialAdClient] ") {
    Log("构造函数被调用");
    Log("初始化模拟器集成");
    CreateSimulatorInstance("AdSdkSimulator_Interstitial");
    SubscribeToSimulatorEvents();
    Log("模拟器事件订阅完成");
}

EditorInterstitialAdClient::~EditorInterstitialAdClient() {
    *alive_ = false;
}

void EditorInterstitialAdClient::WireSimulatorEvents(AdSdkSimulator& s, bool on) {
    Wire(s.OnAdLoaded, engine::Bind<&EditorInterstitialAdClient::HandleSimulatorAdLoaded>(this), on);
    Wire(s.OnAdLoadFailed, engine::Bind<&EditorInterstitialAdClient::HandleSimulatorAdLoadFailed>(this), on);
    Wire(s.OnAdDisplayed, engine::Bind<&EditorInterstitialAdClient::HandleSimulatorAdDisplayed>(this), on);
    Wire(s.OnAdClicked, engine::Bind<&EditorInterstitialAdClient::HandleSimulatorAdClicked>(this), on);
    Wire(s.OnAdHidden, engine::Bind<&EditorInterstitialAdClient::HandleSimulatorAdHidden>(this), on);
    Wire(s.OnAdDisplayFailed, engine::Bind<&EditorInterstitialAdClient::HandleSimulatorAdDisplayFailed>(this), on);
}

void EditorInterstitialAdClient::Dispose() {
    UnsubscribeFromSimulatorEvents();
    DestroySimulator();
}

void EditorInterstitialAdClient::loadInterstitialAd(const std::string& placementId, const std::string&) {
    Log("loadInterstitialAd: " + placementId);
    currentPlacementId_ = placementId;
    isAdReady_ = false;
    isLoading_ = true;
    Log("开始加载插屏广告，isLoading设为true");
    if (AdSdkSimulator* s = simulator()) s->SimulateInterstitialAdLoad(placementId);
}

void EditorInterstitialAdClient::setListener(InterstitialListener* listener) {
    Log("setListener");
    externalListener_ = listener;
}

bool EditorInterstitialAdClient::hasInterstitialAdReady(const std::string& placementId) {
    Log(fmt::format("hasInterstitialAdReady: {0}, isAdReady: {1}, isLoading: {2}", placementId, isAdReady_,
                    isLoading_));
    return isAdReady_ && !isLoading_;
}

std::string EditorInterstitialAdClient::checkInterstitialAdStatus(const std::string& placementId) {
    Log("checkInterstitialAdStatus: " + placementId);
    return StatusJson(isLoading_, isAdReady_, placementId);
}

void EditorInterstitialAdClient::showInterstitialAd(const std::string& placementId, const std::string& mapJson) {
    Log("showInterstitialAd: " + placementId + " " + mapJson);
    currentPlacementId_ = placementId;
    if (AdSdkSimulator* s = simulator()) s->SimulateInterstitialAdShow(placementId);
}

std::string EditorInterstitialAdClient::getValidAdCaches(const std::string& placementId) {
    Log("getValidAdCaches: " + placementId);
    return CachesJson(isAdReady_, placementId);
}

void EditorInterstitialAdClient::entryScenarioWithPlacementID(const std::string& placementId,
                                                              const std::string& scenarioID) {
    Log("entryScenarioWithPlacementID: " + placementId + ", " + scenarioID);
}

void EditorInterstitialAdClient::HandleSimulatorAdLoaded(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器广告加载成功事件 - PlacementId: " + e.placementId);
    isAdReady_ = true;
    isLoading_ = false;
    Log("插屏广告加载成功，isAdReady设为true，isLoading设为false");
    onAdLoadEvent.Raise(this, Args(e.placementId, ""));
    if (externalListener_) externalListener_->onInterstitialAdLoaded(e.placementId);
}

void EditorInterstitialAdClient::HandleSimulatorAdLoadFailed(AdSdkSimulator*, const SimulatorAdErrorEventArgs& e) {
    Log("处理模拟器广告加载失败事件 - PlacementId: " + e.placementId + ", Error: " + e.errorMessage);
    if (!Matches(e.placementId)) return;
    isAdReady_ = false;
    isLoading_ = false;
    Log("插屏广告加载失败，isAdReady和isLoading都设为false");
    onAdLoadFailureEvent.Raise(this, Error(e.placementId, e.errorMessage));
    if (externalListener_) externalListener_->onInterstitialAdLoadFail(e.placementId, "-1", e.errorMessage);
}

void EditorInterstitialAdClient::HandleSimulatorAdDisplayed(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器广告展示事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
    isAdReady_ = false;
    const std::string json = BuildCallbackJson(e, true);
    Log(fmt::format("onAdShowEvent 订阅者数量: {0}", onAdShowEvent.Count()));
    onAdShowEvent.Raise(this, Args(e.placementId, json));
    if (externalListener_) externalListener_->onInterstitialAdShow(e.placementId, AdCallbackInfo::FromJson(json));
}

void EditorInterstitialAdClient::HandleSimulatorAdClicked(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器广告点击事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
    const std::string json = BuildCallbackJson(e, true);
    Log(fmt::format("onAdClickEvent 订阅者数量: {0}", onAdClickEvent.Count()));
    onAdClickEvent.Raise(this, Args(e.placementId, json));
    if (externalListener_)
        externalListener_->onInterstitialAdClicked(e.placementId, AdCallbackInfo::FromJson(json));
}

void EditorInterstitialAdClient::HandleSimulatorAdHidden(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器广告隐藏事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
    isAdReady_ = false;
    Log(fmt::format("onAdCloseEvent 订阅者数量: {0}", onAdCloseEvent.Count()));
    onAdCloseEvent.Raise(this, Args(e.placementId, e.callbackJson));
    if (externalListener_) externalListener_->onInterstitialAdClose(e.placementId, AdCallbackInfo::FromJson(""));
}

void EditorInterstitialAdClient::HandleSimulatorAdDisplayFailed(AdSdkSimulator*,
                                                                const SimulatorAdErrorEventArgs& e) {
    Log("处理模拟器广告展示失败事件 - PlacementId: " + e.placementId + ", Error: " + e.errorMessage);
    if (!Matches(e.placementId)) return;
    isAdReady_ = false;
    Log(fmt::format("onAdShowFailureEvent 订阅者数量: {0}", onAdShowFailureEvent.Count()));
    onAdShowFailureEvent.Raise(this, Error(e.placementId, e.errorMessage));
    if (externalListener_) externalListener_->onInterstitialAdFailedToShow(e.placementId);
}

// --- splash ------------------------------------------------------------------------------------------

EditorSplashAdClient::EditorSplashAdClient() : SimulatedAdClientCore("[EditorSplashAdClient] ") {
    Log("构造函数被调用");
    Log("初始化模拟器集成");
    CreateSimulatorInstance("AdSdkSimulator_Splash");
    SubscribeToSimulatorEvents();
    Log("模拟器事件订阅完成");
}

EditorSplashAdClient::~EditorSplashAdClient() {
    *alive_ = false;
}

void EditorSplashAdClient::WireSimulatorEvents(AdSdkSimulator& s, bool on) {
    Wire(s.OnAdLoaded, engine::Bind<&EditorSplashAdClient::HandleSimulatorAdLoaded>(this), on);
    Wire(s.OnAdLoadFailed, engine::Bind<&EditorSplashAdClient::HandleSimulatorAdLoadFailed>(this), on);
    Wire(s.OnAdDisplayed, engine::Bind<&EditorSplashAdClient::HandleSimulatorAdDisplayed>(this), on);
    Wire(s.OnAdClicked, engine::Bind<&EditorSplashAdClient::HandleSimulatorAdClicked>(this), on);
    Wire(s.OnAdHidden, engine::Bind<&EditorSplashAdClient::HandleSimulatorAdHidden>(this), on);
    Wire(s.OnAdDisplayFailed, engine::Bind<&EditorSplashAdClient::HandleSimulatorAdDisplayFailed>(this), on);
}

void EditorSplashAdClient::Dispose() {
    UnsubscribeFromSimulatorEvents();
    DestroySimulator();
}

void EditorSplashAdClient::loadSplashAd(const std::string& placementId, const std::string&, int fetchAdTimeout,
                                        const std::string&) {
    Log(fmt::format("loadSplashAd: {0}, timeout: {1} ms", placementId, fetchAdTimeout));
    currentPlacementId_ = placementId;
    isAdReady_ = false;
    isLoading_ = true;
    Log("开始加载开屏广告，isLoading设为true");
    if (AdSdkSimulator* s = simulator()) s->SimulateAppOpenAdLoad(placementId);
}

void EditorSplashAdClient::setListener(SplashListener* listener) {
    Log("setListener");
    externalListener_ = listener;
}

bool EditorSplashAdClient::hasSplashAdReady(const std::string& placementId) {
    Log(fmt::format("hasSplashAdReady: {0}, isAdReady: {1}, isLoading: {2}", placementId, isAdReady_,
                    isLoading_));
    return isAdReady_ && !isLoading_;
}

std::string EditorSplashAdClient::checkSplashAdStatus(const std::string& placementId) {
    Log("checkSplashAdStatus: " + placementId);
    return StatusJson(isLoading_, isAdReady_, placementId);
}

void EditorSplashAdClient::showSplashAd(const std::string& placementId, const std::string& mapJson) {
    Log("showSplashAd: " + placementId + " " + mapJson);
    currentPlacementId_ = placementId;
    if (AdSdkSimulator* s = simulator()) s->SimulateAppOpenAdShow(placementId);
}

std::string EditorSplashAdClient::getValidAdCaches(const std::string& placementId) {
    Log("getValidAdCaches: " + placementId);
    return CachesJson(isAdReady_, placementId);
}

void EditorSplashAdClient::entryScenarioWithPlacementID(const std::string& placementId,
                                                        const std::string& scenarioID) {
    Log("entryScenarioWithPlacementID: " + placementId + ", " + scenarioID);
}

void EditorSplashAdClient::HandleSimulatorAdLoaded(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器开屏广告加载成功事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
    isAdReady_ = true;
    isLoading_ = false;
    Log("开屏广告加载成功，isAdReady设为true，isLoading设为false");
    Log(fmt::format("onAdLoadEvent 订阅者数量: {0}", onAdLoadEvent.Count()));
    onAdLoadEvent.Raise(this, Args(e.placementId, ""));
    if (externalListener_) externalListener_->onSplashAdLoaded(e.placementId, false);
}

void EditorSplashAdClient::HandleSimulatorAdLoadFailed(AdSdkSimulator*, const SimulatorAdErrorEventArgs& e) {
    Log("处理模拟器开屏广告加载失败事件 - PlacementId: " + e.placementId + ", Error: " + e.errorMessage);
    if (!Matches(e.placementId)) return;
    isAdReady_ = false;
    isLoading_ = false;
    Log("开屏广告加载失败，isAdReady和isLoading都设为false");
    Log(fmt::format("onAdLoadFailureEvent 订阅者数量: {0}", onAdLoadFailureEvent.Count()));
    onAdLoadFailureEvent.Raise(this, Error(e.placementId, e.errorMessage));
    if (externalListener_) externalListener_->onSplashAdLoadFail(e.placementId, "-1", e.errorMessage);
}

void EditorSplashAdClient::HandleSimulatorAdDisplayed(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器开屏广告展示事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
    const std::string json = BuildCallbackJson(e, true);
    Log(fmt::format("onAdShowEvent 订阅者数量: {0}", onAdShowEvent.Count()));
    onAdShowEvent.Raise(this, Args(e.placementId, json));
    if (externalListener_) externalListener_->onSplashAdShow(e.placementId, AdCallbackInfo::FromJson(json));
}

void EditorSplashAdClient::HandleSimulatorAdClicked(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器开屏广告点击事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
    const std::string json = BuildCallbackJson(e, true);
    Log(fmt::format("onAdClickEvent 订阅者数量: {0}", onAdClickEvent.Count()));
    onAdClickEvent.Raise(this, Args(e.placementId, json));
    if (externalListener_) externalListener_->onSplashAdClick(e.placementId, AdCallbackInfo::FromJson(json));
}

void EditorSplashAdClient::HandleSimulatorAdHidden(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Log("处理模拟器开屏广告隐藏事件 - PlacementId: " + e.placementId);
    if (!Matches(e)) return;
    Log(fmt::format("onAdCloseEvent 订阅者数量: {0}", onAdCloseEvent.Count()));
    onAdCloseEvent.Raise(this, Args(e.placementId, e.callbackJson));
    if (externalListener_) externalListener_->onSplashAdDismiss(e.placementId, AdCallbackInfo::FromJson(""));
    isAdReady_ = false;
}

void EditorSplashAdClient::HandleSimulatorAdDisplayFailed(AdSdkSimulator*, const SimulatorAdErrorEventArgs& e) {
    Log("处理模拟器开屏广告展示失败事件 - PlacementId: " + e.placementId + ", Error: " + e.errorMessage);
    if (!Matches(e.placementId)) return;
    Log(fmt::format("onAdShowFailureEvent 订阅者数量: {0}", onAdShowFailureEvent.Count()));
    onAdShowFailureEvent.Raise(this, Error(e.placementId, e.errorMessage));
    isAdReady_ = false;
}

}  // namespace platform
