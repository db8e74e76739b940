/*
 * Turns the events of an AdSdkSimulator into the events and listener calls of three advert
 * clients, one per kind. A client's constructor makes its simulator and wires the handlers; Load
 * and Show record the placement and call the simulator, whose events come back through the Handle
 * methods, which update the flags, raise the client's event and tell the listener. What differs
 * between the kinds sits in the kKinds table or behind if constexpr. Dispose takes the handlers
 * off, destroys the simulator and clears alive_, which silences a wait still pending.
 */
#include "platform/ads/SimulatedAdClients.h"

#include "platform/ads/AdSdk.h"

#include "engine/async/Async.h"
#include "engine/async/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <functional>
#include <type_traits>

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

// The code is fixed at "-1", the same text the failure handlers pass to the listener, so event
// handlers and listener see one code. The two are written separately and have to be changed
// together.
AdErrorPtr Error(const std::string& placementId, const std::string& message) {
    auto e = std::make_shared<AdErrorEventArgs>();
    e->placementId = placementId;
    e->errorCode = "-1";
    e->errorMessage = message;
    return e;
}

// Both parameters are taken by value because the coroutine outlives the call that starts it; a
// reference to the caller's lambda would dangle by the time the wait ends. The wait itself cannot
// be called off, so the callback has to check whether its work is still wanted.
engine::Task<void> AfterRealSeconds(double seconds, std::function<void()> then) {
    auto wait = engine::Delay(seconds, engine::Clock::Realtime);
    co_await wait;
    then();
}

}  // namespace

// --- shared ------------------------------------------------------------------------------------------

std::string SimulatedAdClientCore::BuildCallbackJson(const SimulatorAdEventArgs& e, bool revenueOnly) {
    // Null when the record carries no details, which is what picks the defaults below. Details
    // with revenue 0.02, an empty name and number 5 give 0.02, "Coin" and 5: the name falls back
    // by itself, the number does not.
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

// The list holds at most one entry, since a client tracks a single advert: a ready "p1" gives one
// object with placement "p1" and count 1.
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

// The comparison is exact, against the placement of the latest Load or Show. A mismatch costs a
// log line and leaves the flags as they are.
bool SimulatedAdClientCore::Matches(const std::string& placementId) const {
    if (placementId == currentPlacementId_) return true;
    Log("过滤掉不匹配的placementId事件 - 期望: " + currentPlacementId_ + ", 实际: " + placementId);
    return false;
}

void SimulatedAdClientCore::CreateSimulatorInstance(const std::string& objectName) {
    engine::GameObject* go = engine::GameObject::Create(objectName);
    // Keeps the object through scene changes; otherwise a scene load would take the simulator away
    // from a client that is still in use.
    engine::Object::DontDestroyOnLoad(go);
    AdSdkSimulator* simulator = go->AddComponent<AdSdkSimulator>();
    simulatorInstance_ = engine::Ref<AdSdkSimulator>(simulator);
    Log(fmt::format("创建专属模拟器实例: {0}", simulator ? simulator->GetInstanceID() : 0));
}

// Does not look at subscribed_, so a second call would add the handlers again. The constructor
// calls it once, after the simulator has been made.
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
    // Needs the simulator still in place, which is why Dispose calls this before DestroySimulator.
    // The flag makes a repeated call harmless.
    if (!s || !subscribed_) return;
    WireSimulatorEvents(*s, false);
    subscribed_ = false;
    Log("成功取消订阅模拟器事件");
}

// The flag behind alive_ is cleared even when there is no simulator left, so a rewarded load still
// waiting to become ready is dropped in either case. A second call finds the reference empty and
// destroys nothing.
void SimulatedAdClientCore::DestroySimulator() {
    if (AdSdkSimulator* simulator = simulatorInstance_.get()) {
        engine::Object::Destroy(simulator->gameObject());
        simulatorInstance_ = nullptr;
        Log("模拟器实例已销毁");
    }
    *alive_ = false;
}

// --- the client of one kind ---------------------------------------------------------------------------

namespace {

// What sets one kind's client apart beyond its events and listener calls.
struct KindTraits {
    // Goes in front of what the client logs. The trailing space belongs to it, because Log joins
    // tag and line without a separator.
    const char* tag;
    const char* objectName;
    // The advert as the lines of a load's outcome name it ("奖励广告加载成功…"), and as the line of its
    // start does ("开始加载广告…").
    const char* advert;
    // Differs from the field above only for the rewarded row, whose start line uses the shorter
    // word.
    const char* loading;
    // What the handlers' lines begin with, before "广告…事件".
    const char* handling;
    // The operations' names in their lines.
    const char* readyName;
    const char* statusName;
    const char* showName;
    // Member pointers let the shared Load and Show call the simulator method of their kind without
    // a switch. Both take the placement alone, so the caller's mapJson gets no further than the
    // log.
    void (AdSdkSimulator::*load)(const std::string&);
    void (AdSdkSimulator::*show)(const std::string&);
    // The wait between the simulator's load report and readiness.
    double readyDelaySeconds;
    // The splash's load report passes the placement filter, and the handler counts of its loads are logged.
    bool filtersLoads;
    // The interstitial is used up when it is displayed, and is gone before its close or failed show is
    // told; the others clear readiness after telling.
    bool clearsReadyFirst;
};

using AdType = AdSdkSimulator::AdType;
using Sim = AdSdkSimulator;

// Indexed by AdType; the fields in their order above.
constexpr KindTraits kKinds[] = {
    {"[EditorRewardedVideoClient] ", "AdSdkSimulator_RewardedVideo", "奖励广告", "广告", "处理模拟器",
     "hasAdReady", "checkAdStatus", "showAd", &Sim::SimulateRewardedAdLoad, &Sim::SimulateRewardedAdShow,
     EditorRewardedVideoClient::kReadyDelaySeconds, false, false},
    {"[EditorInterstitialAdClient] ", "AdSdkSimulator_Interstitial", "插屏广告", "插屏广告", "处理模拟器",
     "hasInterstitialAdReady", "checkInterstitialAdStatus", "showInterstitialAd",
     &Sim::SimulateInterstitialAdLoad, &Sim::SimulateInterstitialAdShow, 0, false, true},
    {"[EditorSplashAdClient] ", "AdSdkSimulator_Splash", "开屏广告", "开屏广告", "处理模拟器开屏",
     "hasSplashAdReady", "checkSplashAdStatus", "showSplashAd", &Sim::SimulateAppOpenAdLoad,
     &Sim::SimulateAppOpenAdShow, 0, true, false},
};
// The table is looked up by position, so reordering AdType would silently give a client another
// kind's texts and simulator methods. This stops the build instead.
static_assert(static_cast<int>(AdType::Rewarded) == 0 && static_cast<int>(AdType::Interstitial) == 1 &&
              static_cast<int>(AdType::AppOpen) == 2);

// Resolved at compile time: kKind<AdType::Interstitial> is kKinds[1], the row tagged
// "[EditorInterstitialAdClient] ".
template <AdType Kind>
constexpr const KindTraits& kKind = kKinds[static_cast<int>(Kind)];

}  // namespace

// Wiring ends in a call to the virtual WireSimulatorEvents, so it has to happen here and not in
// the core's constructor: while the core is being built, that function is still pure virtual. The
// simulator comes first because subscribing without one only logs an error.
template <AdType Kind>
SimulatedAdClient<Kind>::SimulatedAdClient() : SimulatedAdClientCore(kKind<Kind>.tag) {
    Log("构造函数被调用");
    Log("初始化模拟器集成");
    CreateSimulatorInstance(kKind<Kind>.objectName);
    SubscribeToSimulatorEvents();
    Log("模拟器事件订阅完成");
}

// One list serves adding and removing, so a handler added here is also taken off by Dispose. The
// two reward events are wired for the rewarded kind alone.
template <AdType Kind>
void SimulatedAdClient<Kind>::WireSimulatorEvents(AdSdkSimulator& s, bool on) {
    Wire(s.OnAdLoaded, engine::Bind<&SimulatedAdClient::HandleSimulatorAdLoaded>(this), on);
    Wire(s.OnAdLoadFailed, engine::Bind<&SimulatedAdClient::HandleSimulatorAdLoadFailed>(this), on);
    Wire(s.OnAdDisplayed, engine::Bind<&SimulatedAdClient::HandleSimulatorAdDisplayed>(this), on);
    Wire(s.OnAdClicked, engine::Bind<&SimulatedAdClient::HandleSimulatorAdClicked>(this), on);
    Wire(s.OnAdHidden, engine::Bind<&SimulatedAdClient::HandleSimulatorAdHidden>(this), on);
    Wire(s.OnAdDisplayFailed, engine::Bind<&SimulatedAdClient::HandleSimulatorAdDisplayFailed>(this), on);
    if constexpr (kRewarded) {
        Wire(s.OnAdReceivedReward, engine::Bind<&SimulatedAdClient::HandleSimulatorAdReceivedReward>(this),
             on);
        Wire(s.OnAdRevenuePaid, engine::Bind<&SimulatedAdClient::HandleSimulatorAdRevenuePaid>(this), on);
    }
}

// Call this before the client is deleted. The destructor only clears the alive_ flag; it neither
// takes the handlers off, which are bound to this object, nor destroys the simulator.
template <AdType Kind>
void SimulatedAdClient<Kind>::Dispose() {
    UnsubscribeFromSimulatorEvents();
    DestroySimulator();
}

// The placement and both flags are set before the simulator is called, so a report raised from
// inside that call already meets the new placement, and its changes to the flags are not
// overwritten on return.
template <AdType Kind>
void SimulatedAdClient<Kind>::Load(const std::string& placementId, const std::string& callLine) {
    Log(callLine);
    currentPlacementId_ = placementId;
    isAdReady_ = false;
    isLoading_ = true;
    Log(fmt::format("开始加载{0}，isLoading设为true", kKind<Kind>.loading));
    if (AdSdkSimulator* s = simulator()) (s->*kKind<Kind>.load)(placementId);
}

// The pointer is kept without ownership: the listener must outlive the client's use of it or be
// replaced with null, which turns the listener calls off while the events go on.
template <AdType Kind>
void SimulatedAdClient<Kind>::setListener(Listener* listener) {
    Log("setListener");
    externalListener_ = listener;
}

template <AdType Kind>
bool SimulatedAdClient<Kind>::Ready(const std::string& placementId) {
    Log(fmt::format("{0}: {1}, isAdReady: {2}, isLoading: {3}", kKind<Kind>.readyName, placementId,
                    isAdReady_, isLoading_));
    return isAdReady_ && !isLoading_;
}

template <AdType Kind>
std::string SimulatedAdClient<Kind>::Status(const std::string& placementId) {
    Log(fmt::format("{0}: {1}", kKind<Kind>.statusName, placementId));
    return StatusJson(isLoading_, isAdReady_, placementId);
}

// Readiness is not checked here; the request goes to the simulator whatever the flags say, so
// callers ask Ready first if it matters. The placement is replaced as well, so that the reports of
// this show pass the filter.
template <AdType Kind>
void SimulatedAdClient<Kind>::Show(const std::string& placementId, const std::string& mapJson) {
    Log(fmt::format("{0}: {1} {2}", kKind<Kind>.showName, placementId, mapJson));
    currentPlacementId_ = placementId;
    if constexpr (kRewarded) {
        // The advert is used up by its show: a load asked for at its close must not find it still ready.
        isAdReady_ = false;
        // Starts each show unpaid, so a reward from an earlier show that ended without a close
        // cannot count for this one.
        rewardedThisShow_ = false;
        AdSdk::CountRewardedShow();
    }
    if (AdSdkSimulator* s = simulator()) (s->*kKind<Kind>.show)(placementId);
}

// Looks at isAdReady_ alone, whereas Ready also requires that no load is running.
template <AdType Kind>
std::string SimulatedAdClient<Kind>::getValidAdCaches(const std::string& placementId) {
    Log("getValidAdCaches: " + placementId);
    return CachesJson(isAdReady_, placementId);
}

template <AdType Kind>
void SimulatedAdClient<Kind>::entryScenarioWithPlacementID(const std::string& placementId,
                                                           const std::string& scenarioID) {
    Log("entryScenarioWithPlacementID: " + placementId + ", " + scenarioID);
}

template <AdType Kind>
template <class OnRewarded, class OnInterstitial, class OnSplash, class... Values>
void SimulatedAdClient<Kind>::Tell(OnRewarded rewarded, OnInterstitial interstitial, OnSplash splash,
                                   const Values&... values) {
    // The listener is looked up at the moment of the call. Handlers of the client's event run
    // before this, so one that sets or removes the listener already affects this report.
    if (!externalListener_) return;
    // The branches must be chosen at compile time: each callback fits only its own kind's listener
    // type, and the other two would not compile against it. std::invoke takes member pointers and
    // lambdas alike, and a nullptr splash callback removes the call altogether.
    if constexpr (kRewarded)
        std::invoke(rewarded, *externalListener_, values...);
    else if constexpr (kInterstitial)
        std::invoke(interstitial, *externalListener_, values...);
    else if constexpr (!std::is_null_pointer_v<OnSplash>)
        std::invoke(splash, *externalListener_, values...);
}

template <AdType Kind>
template <class Event, class Arguments>
void SimulatedAdClient<Kind>::RaiseCounted(const char* eventName, Event& event, Arguments arguments) {
    // Counted before the raise, so handlers added or removed by a handler during it do not show in
    // this line.
    Log(fmt::format("{0} 订阅者数量: {1}", eventName, event.Count()));
    event.Raise(this, std::move(arguments));
}

template <AdType Kind>
template <class... Callbacks>
void SimulatedAdClient<Kind>::Impression(const char* eventName, AdEvent& event, const SimulatorAdEventArgs& e,
                                         bool revenueOnly, Callbacks... callbacks) {
    // Built once and used twice, so the event's handlers and the listener get the same values.
    const std::string json = BuildCallbackJson(e, revenueOnly);
    RaiseCounted(eventName, event, Args(e.placementId, json));
    Tell(callbacks..., e.placementId, AdCallbackInfo::FromJson(json));
}

// A null error leaves the ending off. A splash load of "p1" failing with "no fill" logs
// "处理模拟器开屏广告加载失败事件 - PlacementId: p1, Error: no fill" after the tag.
template <AdType Kind>
void SimulatedAdClient<Kind>::LogReport(const char* what, const std::string& placementId,
                                        const std::string* error) const {
    Log(fmt::format("{0}广告{1}事件 - PlacementId: {2}{3}", kKind<Kind>.handling, what, placementId,
                    error ? ", Error: " + *error : std::string()));
}

// Logs before filtering, so a report for another placement leaves two lines, the report itself and
// the drop. Handlers return at once on false, before touching a flag.
template <AdType Kind>
bool SimulatedAdClient<Kind>::Accepts(const char* what, const SimulatorAdEventArgs& e) const {
    LogReport(what, e.placementId, nullptr);
    return Matches(e);
}

template <AdType Kind>
bool SimulatedAdClient<Kind>::Accepts(const char* what, const SimulatorAdErrorEventArgs& e) const {
    LogReport(what, e.placementId, &e.errorMessage);
    return Matches(e.placementId);
}

template <AdType Kind>
void SimulatedAdClient<Kind>::HandleSimulatorAdLoaded(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    constexpr const KindTraits& kind = kKind<Kind>;
    LogReport("加载成功", e.placementId, nullptr);
    if (kind.filtersLoads && !Matches(e)) return;
    // Kinds with a delay of 0 become ready inside the simulator's own event. The rewarded kind
    // goes on to wait 3 seconds, during which isLoading_ stays true and Ready answers false.
    if (kind.readyDelaySeconds <= 0) {
        MarkLoaded(e.placementId);
        return;
    }
    // Copied because the event record is only borrowed for this call, while the wait ends long
    // after it.
    const std::string placementId = e.placementId;
    // A copy of the shared pointer keeps the flag itself alive after the client is gone. The
    // lambda must test it before using this, which may no longer exist by then.
    std::shared_ptr<bool> alive = alive_;
    AfterRealSeconds(kind.readyDelaySeconds, [this, alive, placementId] {
        if (*alive) MarkLoaded(placementId);
    }).Forget();
}

template <AdType Kind>
void SimulatedAdClient<Kind>::MarkLoaded(const std::string& placementId) {
    // Both flags change before anyone is told, so a handler that asks Ready gets true and may show
    // at once. Nothing after the calls sets them again, so a rewarded show started there keeps its
    // readiness cleared.
    isAdReady_ = true;
    isLoading_ = false;
    Log(fmt::format("{0}加载成功，isAdReady设为true，isLoading设为false", kKind<Kind>.advert));
    if (kKind<Kind>.filtersLoads)
        RaiseCounted("onAdLoadEvent", this->onAdLoadEvent, Args(placementId, ""));
    else
        this->onAdLoadEvent.Raise(this, Args(placementId, ""));
    // The splash's listener also hears whether the load timed out, which a simulated one never does.
    Tell(
        &RewardedVideoListener::onRewardedVideoAdLoaded, &InterstitialListener::onInterstitialAdLoaded,
        [](SplashListener& l, const std::string& id) { l.onSplashAdLoaded(id, false); }, placementId);
}

template <AdType Kind>
void SimulatedAdClient<Kind>::HandleSimulatorAdLoadFailed(AdSdkSimulator*,
                                                          const SimulatorAdErrorEventArgs& e) {
    constexpr const KindTraits& kind = kKind<Kind>;
    if (!Accepts("加载失败", e)) return;
    // Cleared before the event, so a handler may answer a failure with a new load: the isLoading_
    // that Load sets then survives the rest of this method.
    isAdReady_ = false;
    isLoading_ = false;
    Log(fmt::format("{0}加载失败，isAdReady和isLoading都设为false", kind.advert));
    if (kind.filtersLoads)
        RaiseCounted("onAdLoadFailureEvent", this->onAdLoadFailureEvent,
                     Error(e.placementId, e.errorMessage));
    else
        this->onAdLoadFailureEvent.Raise(this, Error(e.placementId, e.errorMessage));
    Tell(&RewardedVideoListener::onRewardedVideoAdFailed, &InterstitialListener::onInterstitialAdLoadFail,
         &SplashListener::onSplashAdLoadFail, e.placementId, std::string("-1"), e.errorMessage);
}

template <AdType Kind>
void SimulatedAdClient<Kind>::HandleSimulatorAdDisplayed(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    if (!Accepts("展示", e)) return;
    // For the interstitial the advert counts as spent from its display on, so handlers of the show
    // event already see it as not ready.
    if (kKind<Kind>.clearsReadyFirst) isAdReady_ = false;
    // The rewarded video's display is its video's start, told with the reward it will pay.
    auto& shown = [this]() -> AdEvent& {
        if constexpr (kRewarded)
            return this->onAdVideoStartEvent;
        else
            return this->onAdShowEvent;
    }();
    // The last flag drops the reward fields for the interstitial and the splash, leaving the
    // revenue alone in their JSON; the rewarded kind keeps the reward name and number.
    Impression(kRewarded ? "onAdVideoStartEvent" : "onAdShowEvent", shown, e, !kRewarded,
               &RewardedVideoListener::onRewardedVideoAdPlayStart,
               &InterstitialListener::onInterstitialAdShow, &SplashListener::onSplashAdShow);
}

template <AdType Kind>
void SimulatedAdClient<Kind>::HandleSimulatorAdClicked(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    if (!Accepts("点击", e)) return;
    Impression("onAdClickEvent", this->onAdClickEvent, e, true,
               &RewardedVideoListener::onRewardedVideoAdPlayClicked,
               &InterstitialListener::onInterstitialAdClicked, &SplashListener::onSplashAdClick);
}

template <AdType Kind>
void SimulatedAdClient<Kind>::HandleSimulatorAdHidden(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    if (!Accepts("隐藏", e)) return;
    if (kKind<Kind>.clearsReadyFirst) isAdReady_ = false;
    if constexpr (kRewarded) {
        // Rewarded only when the simulator paid the reward before closing: a skipped advert's close must
        // not read as a watched one (the managers pay on a rewarded close).
        const bool rewarded = rewardedThisShow_;
        // Taken into a local and cleared before the event, because a handler may start the next
        // show from here; clearing afterwards could wipe a reward paid to that show. Reward then
        // close reports true, a close alone reports false.
        rewardedThisShow_ = false;
        RaiseCounted("onAdVideoCloseEvent", this->onAdVideoCloseEvent,
                     std::make_shared<AdRewardEventArgs>(e.placementId, e.callbackJson, rewarded));
    } else {
        RaiseCounted("onAdCloseEvent", this->onAdCloseEvent, Args(e.placementId, e.callbackJson));
    }
    Tell(&RewardedVideoListener::onRewardedVideoAdPlayEnd, &InterstitialListener::onInterstitialAdClose,
         &SplashListener::onSplashAdDismiss, e.placementId, AdCallbackInfo::FromJson(""));
    // Touches readiness only. A load started by a handler or the listener during the close keeps
    // its isLoading_ and goes on to its own result.
    if (!kKind<Kind>.clearsReadyFirst) isAdReady_ = false;
}

template <AdType Kind>
void SimulatedAdClient<Kind>::HandleSimulatorAdDisplayFailed(AdSdkSimulator*,
                                                             const SimulatorAdErrorEventArgs& e) {
    if (!Accepts("展示失败", e)) return;
    // Same order as at the close: the interstitial is no longer ready when its handlers run, while
    // the other kinds clear the flag at the end of the method.
    if (kKind<Kind>.clearsReadyFirst) isAdReady_ = false;
    if constexpr (kRewarded)
        RaiseCounted("onAdVideoFailureEvent", this->onAdVideoFailureEvent,
                     Error(e.placementId, e.errorMessage));
    else
        RaiseCounted("onAdShowFailureEvent", this->onAdShowFailureEvent,
                     Error(e.placementId, e.errorMessage));
    // The interstitial's listener hears of the placement alone; the splash's has no failed show to hear of.
    Tell(
        &RewardedVideoListener::onRewardedVideoAdPlayFailed,
        [](InterstitialListener& l, const std::string& id, const std::string&, const std::string&) {
            // The lambda takes the code and message only to match the values Tell passes to
            // whichever callback is chosen.
            l.onInterstitialAdFailedToShow(id);
        },
        nullptr, e.placementId, std::string("-1"), e.errorMessage);
    if (!kKind<Kind>.clearsReadyFirst) isAdReady_ = false;
}

template <AdType Kind>
void SimulatedAdClient<Kind>::HandleSimulatorAdReceivedReward(AdSdkSimulator*,
                                                              const SimulatorAdEventArgs& e) {
    if (!Accepts("获得奖励", e)) return;
    // The explicit instantiations compile this body for every kind, though only the rewarded one
    // wires it. The check keeps the others from naming onRewardEvent and onReward, which belong to
    // the rewarded interface.
    if constexpr (kRewarded) {
        const std::string json = BuildCallbackJson(e, false);
        // Set before the event and remembered for HandleSimulatorAdHidden, which runs later and
        // has no other way to know that the reward was paid. The reward must therefore arrive
        // before the close.
        rewardedThisShow_ = true;
        this->onRewardEvent.Raise(this, Args(e.placementId, json));
        if (externalListener_) externalListener_->onReward(e.placementId, AdCallbackInfo::FromJson(json));
    }
}

template <AdType Kind>
void SimulatedAdClient<Kind>::HandleSimulatorAdRevenuePaid(AdSdkSimulator*, const SimulatorAdEventArgs& e) {
    Accepts("收益支付", e);  // the report's log lines are all a payment does here
}

// The template's members are defined in this .cpp, so other sources can link only against the
// kinds instantiated here. A further kind needs a line here, a row in kKinds and its own branch in
// Tell.
template class SimulatedAdClient<AdType::Rewarded>;
template class SimulatedAdClient<AdType::Interstitial>;
template class SimulatedAdClient<AdType::AppOpen>;

// fetchAdTimeout ends in the log line, so 0 and 5000 load alike.
void EditorSplashAdClient::loadSplashAd(const std::string& placementId, const std::string& /*mapJson*/,
                                        int fetchAdTimeout, const std::string& /*defaultAdSourceConfig*/) {
    Load(placementId, fmt::format("loadSplashAd: {0}, timeout: {1} ms", placementId, fetchAdTimeout));
}

}  // namespace platform
