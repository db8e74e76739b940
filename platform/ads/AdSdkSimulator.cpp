/*
 * Fakes an advert's life with timers and an overlay panel, telling each step through the
 * simulator's events. A load waits, draws against the failure rate, then raises either the loaded
 * or the failed event. A show that passes its checks stores its state, builds the panel, raises
 * the displayed event and starts a countdown. The countdown and the panel's buttons meet in
 * CloseAd, which clears the panel before it raises the closing events and runs the stored
 * callback. Delayed lambdas hold a Ref and test it, since the component can die while they wait.
 */
#include "platform/ads/AdSdkSimulator.h"

#include "engine/async/Async.h"
#include "engine/async/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <utility>

namespace platform {

namespace {

constexpr const char* kTag = "[AdSdkSimulator] ";

void Log(const std::string& line) {
    engine::Debug::Log(kTag + line);
}

// One slot for the whole process, so the simulators share a canvas. It is handed out by reference
// because CreateAdPanel fills it in place.
engine::Ref<engine::GameObject>& CanvasSlot() {
    static engine::Ref<engine::GameObject> canvas;
    return canvas;
}

// Reuses a RectTransform that is already there, so callers need not know whether the new object
// came with one.
engine::RectTransform* Rect(engine::GameObject* go) {
    auto* rt = go->GetComponent<engine::RectTransform>();
    return rt ? rt : go->AddComponent<engine::RectTransform>();
}

// The countdown of the panel on screen: once per frame on unscaled time, so that it runs while game
// time is paused; it stops when its handle is stopped or the simulator dies.
engine::Task<void> RunCountdown(engine::Ref<AdSdkSimulator> simulator, std::shared_ptr<bool> stopped,
                                float duration, std::function<void(float)> update,
                                std::function<void()> finish) {
    // A duration of 0 or less skips the loop and goes straight to finish, with no update and no
    // wait.
    float remaining = duration;
    while (remaining > 0) {
        update(remaining);
        remaining -= engine::Time::unscaledDeltaTime();
        auto frame = engine::NextFrame();
        co_await frame;
        // Tested after each wait, before update or finish can run again. The flag outlives the
        // simulator because this coroutine holds a share of it.
        if (*stopped || !simulator) co_return;
    }
    finish();
}

// The parameters are taken by value so that the coroutine frame owns them across the wait. If the
// simulator is gone by then, the load ends silently, with neither a loaded nor a failed event.
engine::Task<void> RunLoad(engine::Ref<AdSdkSimulator> simulator, float delay, std::function<void()> after) {
    auto wait = engine::Delay(delay, engine::Clock::Realtime);
    co_await wait;
    if (!simulator) co_return;
    after();
}

}  // namespace

// Copies the settings once, replacing the defaults in the header. Later changes to the settings do
// not reach a simulator that exists already, but its own public fields can still be changed.
AdSdkSimulator::AdSdkSimulator() {
    const AdSimulatorSettings& s = AdSimulatorSettings::Current();
    rewardAdDuration = s.rewardAdDuration;
    interstitialDuration = s.interstitialDuration;
    appOpenDuration = s.appOpenDuration;
    loadDelay = s.loadDelay;
    autoReward = s.autoReward;
    rewardType = s.rewardType;
    rewardAmount = s.rewardAmount;
    loadFailureRate = s.loadFailureRate;
    showFailureRate = s.showFailureRate;
}

const char* AdSdkSimulator::AdTypeName(AdType adType) {
    switch (adType) {
        case AdType::Rewarded:
            return "Rewarded";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::AppOpen:
            return "AppOpen";
    }
    return "Unknown";
}

float AdSdkSimulator::GetAdDuration(AdType adType) const {
    switch (adType) {
        case AdType::Rewarded:
            return rewardAdDuration;
        case AdType::Interstitial:
            return interstitialDuration;
        case AdType::AppOpen:
            return appOpenDuration;
    }
    // Reached just for a value outside the three kinds, such as one cast from an int.
    return 3;
}

// Static, as is the function set by tests, so a replacement draw serves every simulator at once.
float AdSdkSimulator::Draw() {
    return draw_ ? draw_() : engine::Random::Value();
}

engine::GameObject* AdSdkSimulator::currentAdPanel() const {
    return currentAdPanel_.get();
}

engine::GameObject* AdSdkSimulator::SharedCanvas() {
    return CanvasSlot().get();
}

// --- loads -------------------------------------------------------------------------------------------

void AdSdkSimulator::SimulateRewardedAdLoad(const std::string& placementId) {
    // Leaves before the flag is set or a task is started, so in release mode the caller gets no
    // event at all.
    if (releaseMode_) {
        Log("非编辑器模式，跳过模拟加载");
        return;
    }
    // One flag serves all three kinds of load, and both outcomes clear it.
    isLoading_ = true;
    engine::Ref<AdSdkSimulator> self(this);
    // This callback just clears the flag and logs. The loaded event is raised by SimulateLoadTask
    // right after it, so handlers of that event already read isLoading() as false.
    SimulateLoadTask(AdType::Rewarded, placementId, [self, placementId] {
        if (AdSdkSimulator* s = self.get()) {
            s->isLoading_ = false;
            Log("Reward ad load success callback executed: " + placementId);
        }
    });
}

void AdSdkSimulator::SimulateInterstitialAdLoad(const std::string& placementId) {
    if (releaseMode_) return;
    isLoading_ = true;
    engine::Ref<AdSdkSimulator> self(this);
    SimulateLoadTask(AdType::Interstitial, placementId, [self, placementId] {
        if (AdSdkSimulator* s = self.get()) {
            s->isLoading_ = false;
            Log("插屏广告加载成功: " + placementId);
        }
    });
}

void AdSdkSimulator::SimulateAppOpenAdLoad(const std::string& placementId) {
    if (releaseMode_) return;
    isLoading_ = true;
    engine::Ref<AdSdkSimulator> self(this);
    SimulateLoadTask(AdType::AppOpen, placementId, [self, placementId] {
        if (AdSdkSimulator* s = self.get()) {
            s->isLoading_ = false;
            Log("开屏广告加载成功: " + placementId);
        }
    });
}

// Common path of the three loads. The outcome is drawn when the delay ends, not when the load
// starts, so a failure rate changed during the wait still counts.
void AdSdkSimulator::SimulateLoadTask(AdType adType, const std::string& placementId,
                                      std::function<void()> onSuccess) {
    Log(fmt::format("Simulated {0} ad load started, placement: {1}", AdTypeName(adType), placementId));
    Log(fmt::format("Load delay: {0} seconds", loadDelay));
    engine::Ref<AdSdkSimulator> self(this);
    // The placement is captured by copy, as the caller's string may be gone when the delay ends.
    RunLoad(self, loadDelay, [self, adType, placementId, onSuccess = std::move(onSuccess)] {
        AdSdkSimulator* s = self.get();
        if (!s) return;
        Log("Load delay completed");
        // A draw equal to the rate passes.
        if (Draw() < s->loadFailureRate) {
            Log(fmt::format("Simulating {0} ad load failure", AdTypeName(adType)));
            // Cleared before the event is raised: a handler that retries at once sets the flag
            // again, and clearing it afterwards would wipe out the new load's mark.
            s->isLoading_ = false;
            s->SimulateAdLoadFailed(placementId, kLoadFailureMessage);
            return;
        }
        Log(fmt::format("Simulating {0} ad load success", AdTypeName(adType)));
        if (onSuccess) onSuccess();
        Log("onSuccess callback executed");
        s->SimulateAdLoaded(placementId);
    })
        .BindTo(this)
        .Forget();
}

// Skips both the delay and the draw. It does not cancel a load that is already waiting, which
// still reports its own result later.
void AdSdkSimulator::TestImmediateLoadSuccess(const std::string& placementId) {
    if (releaseMode_) return;
    isLoading_ = false;
    SimulateAdLoaded(placementId);
}

void AdSdkSimulator::TestImmediateLoadFailure(const std::string& placementId, const std::string& errorMessage) {
    if (releaseMode_) return;
    isLoading_ = false;
    SimulateAdLoadFailed(placementId, errorMessage);
}

// Optional, since GetDefaultFont makes the same choice on first use. Calling it early just moves
// the font probe away from the first panel.
void AdSdkSimulator::InitializeSimulator() {
    if (releaseMode_) return;
    InitializeFontSystem();
}

// --- shows -------------------------------------------------------------------------------------------

void AdSdkSimulator::SimulateRewardedAdShow(const std::string& placementId) {
    if (releaseMode_) return;
    // This copy decides the log line alone. The reward event comes from CloseAd, which reads
    // autoReward as it stands at closing time.
    const bool autoRewardAtShow = autoReward;
    SimulateShow(AdType::Rewarded, placementId, [this, autoRewardAtShow](bool completed) {
        if (completed && autoRewardAtShow)
            Log(fmt::format("奖励广告完成，发放奖励: {0} {1}", rewardAmount, rewardType));
        else
            Log("奖励广告被跳过");
    });
}

// The callback ignores whether the advert was completed, because CloseAd has already raised the
// revenue event by the time it runs.
void AdSdkSimulator::SimulateInterstitialAdShow(const std::string& placementId) {
    if (releaseMode_) return;
    SimulateShow(AdType::Interstitial, placementId, [](bool) { Log("插屏广告关闭"); });
}

void AdSdkSimulator::SimulateAppOpenAdShow(const std::string& placementId) {
    if (releaseMode_) return;
    SimulateShow(AdType::AppOpen, placementId, [](bool) { Log("开屏广告关闭"); });
}

// Gate in front of ShowSimulatedAd. It does not ask for an earlier load, so a show works without
// one. When either check fails, onClose is dropped uncalled and OnAdDisplayFailed is the sole
// answer.
void AdSdkSimulator::SimulateShow(AdType adType, const std::string& placementId,
                                  std::function<void(bool)> onClose) {
    // One advert on screen at a time: a second show fails as a network's would.
    if (currentAdPanel_) {
        // Leaves before any state is written, so the advert on screen keeps its placement, kind
        // and callback. No draw is used up either.
        SimulateAdDisplayFailed(placementId, "模拟器已有广告在展示");
        return;
    }
    // With a rate of 0.3, a draw of 0.29 fails and a draw of 0.3 goes on to the panel. A rate of 0
    // cannot fail, as draws start at 0.
    if (Draw() < showFailureRate) {
        Log(fmt::format("Simulating {0} ad show failure", AdTypeName(adType)));
        SimulateAdDisplayFailed(placementId, kShowFailureMessage);
        return;
    }
    ShowSimulatedAd(adType, placementId, std::move(onClose));
}

// Tests neither for a panel on screen nor for the failure rate; SimulateShow does both before it
// comes here, and a direct caller takes that on itself.
void AdSdkSimulator::ShowSimulatedAd(AdType adType, const std::string& placementId,
                                     std::function<void(bool)> callback) {
    if (releaseMode_) {
        // In release mode the callback is answered at once with false, not completed, so that a
        // caller waiting on it is not left hanging.
        if (callback) callback(false);
        return;
    }
    // Kind, placement and callback are stored before the displayed event is raised, because a
    // handler of that event may call CloseAd, which reads all three.
    currentAdType_ = adType;
    currentPlacementId_ = placementId;
    adCallback_ = std::move(callback);
    CreateAdPanel(adType, placementId);
    SimulateAdDisplayed(placementId);
    // The displayed event's handlers may have closed the advert already.
    if (currentAdPanel_) DisplayAdCountdown(adType, GetAdDuration(adType));
}

void AdSdkSimulator::DisplayAdCountdown(AdType /*adType*/, float duration) {
    // The coroutine of an earlier countdown holds its own share of the old handle, so replacing
    // the member would not end it; the flag does.
    if (adCountdownHandle_) adCountdownHandle_->stopped = true;
    auto handle = std::make_shared<Countdown>();
    // Stored before the coroutine starts, since a duration of 0 can reach finish without waiting,
    // and finish compares its handle with this member.
    adCountdownHandle_ = handle;
    // An aliasing pointer: it points at the bool but shares ownership of the whole Countdown.
    // RunCountdown can thus watch the flag without naming the private struct, and the flag stays
    // valid after the simulator lets go of it.
    auto stopped = std::shared_ptr<bool>(handle, &handle->stopped);
    engine::Ref<AdSdkSimulator> self(this);
    RunCountdown(
        self, stopped, duration,
        [self](float remaining) {
            if (AdSdkSimulator* s = self.get()) s->UpdateCountdown(remaining);
        },
        [self, handle] {
            AdSdkSimulator* s = self.get();
            // Only the countdown that is still current may close the advert. One that was replaced
            // or already closed finds a different or empty handle and does nothing.
            if (!s || s->adCountdownHandle_ != handle) return;
            // Running out of time counts as watched to the end, so a rewarded advert grants its
            // reward here if autoReward is on.
            s->CloseAd(false);
        })
        .BindTo(this)
        .Forget();
}

// Finds the text through the AdPanelData on the panel, and returns quietly if the panel, the
// component or the text is missing.
void AdSdkSimulator::UpdateCountdown(float timeRemaining) {
    engine::GameObject* panel = currentAdPanel_.get();
    if (!panel) return;
    auto* data = panel->GetComponent<AdPanelData>();
    if (!data) return;
    engine::Text* text = data->countdownText.get();
    if (!text) return;
    // Rounded up, so 14.2 seconds left shows 15 and 0.3 shows 1. The countdown shows no 0, because
    // it updates only while time remains.
    text->SetText(fmt::format("剩余时间: {0}s", static_cast<long long>(std::ceil(timeRemaining))));
}

// The one way an advert ends with events. The order matters: stop the countdown, remove the panel,
// raise the events, then run the show's callback.
void AdSdkSimulator::CloseAd(bool skipped) {
    if (adCountdownHandle_) {
        adCountdownHandle_->stopped = true;
        adCountdownHandle_.reset();
    }
    if (engine::GameObject* panel = currentAdPanel_.get()) {
        // Listeners go first, so that a further press on a panel being destroyed cannot enter
        // CloseAd a second time.
        for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>(true))
            button->onClick().RemoveAllListeners();
        engine::Object::Destroy(panel);
        // SimulateShow refuses while this slot is filled, so it is emptied here at once and does
        // not depend on when the destroyed object disappears.
        currentAdPanel_ = nullptr;
    }
    Log(fmt::format("广告已关闭, Skipped: {0}, Type: {1}", skipped ? "True" : "False",
                    AdTypeName(currentAdType_)));
    // A copy, because a handler that shows another advert overwrites currentPlacementId_ while the
    // events of this one are still being raised.
    const std::string placement = currentPlacementId_;
    switch (currentAdType_) {
        case AdType::Rewarded:
            // The reward comes before the hidden event, so a listener that settles up on hidden
            // already knows of it. A skipped view, or one with autoReward off, raises hidden
            // alone.
            if (!skipped && autoReward) SimulateRewardGranted(placement);
            Log(fmt::format("触发OnAdHidden事件，订阅者数量: {0}", OnAdHidden.Count()));
            OnAdHidden.Raise(this, SimulatorAdEventArgs(placement, "", false, false));
            break;
        case AdType::Interstitial:
            // The interstitial's button closes it as skipped, so on the panel itself only a
            // countdown that runs out leads to the revenue event.
            if (!skipped) SimulateInterstitialAdCompleted(placement);
            Log(fmt::format("触发插屏广告OnAdHidden事件，订阅者数量: {0}", OnAdHidden.Count()));
            OnAdHidden.Raise(this, SimulatorAdEventArgs(placement, "", false, false));
            break;
        case AdType::AppOpen:
            // An app-open advert raises the same single event whether it was skipped or ran to its
            // end.
            OnAdHidden.Raise(this, SimulatorAdEventArgs(placement, "", false, false));
            break;
    }
    std::function<void(bool)> callback = std::move(adCallback_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. This comes
    // before the call, so that a callback starting a new show does not have its own callback
    // wiped.
    adCallback_ = nullptr;
    // The sense is reversed: the callback takes completed, while CloseAd takes skipped.
    if (callback) callback(!skipped);
}

void AdSdkSimulator::SimulateRewardGranted(const std::string& placementId) {
    Log("模拟奖励发放: " + placementId);
    SimulatorAdEventArgs args(placementId, "", false, false);
    // The constructor of the arguments makes a fresh callbackInfo, so it can be filled without a
    // null test and is not shared with another event's record.
    args.callbackInfo->scenario_reward_name = rewardType;
    args.callbackInfo->scenario_reward_number = rewardAmount;
    args.callbackInfo->publisher_revenue = 0.01;
    OnAdReceivedReward.Raise(this, args);
    Log(fmt::format("奖励事件已触发，订阅者数量: {0}", OnAdReceivedReward.Count()));
}

// Completion has no event of its own and is told through OnAdRevenuePaid. The rewarded and
// app-open branches of CloseAd do not raise that event.
void AdSdkSimulator::SimulateInterstitialAdCompleted(const std::string& placementId) {
    Log("模拟插屏广告完成事件: " + placementId);
    // The impression of an interstitial watched to the end is paid as a network would report it.
    SimulatorAdEventArgs args(placementId, "", false, false);
    args.callbackInfo->network_name = "Simulator";
    args.callbackInfo->publisher_revenue = 0.01;
    OnAdRevenuePaid.Raise(this, args);
    Log("插屏广告完成事件触发完成");
}

// Ends an open advert without a word: no hidden event, no reward, and the callback is dropped
// uncalled. The shared canvas stays, since other simulators may have panels on it.
void AdSdkSimulator::OnDestroy() {
    if (adCountdownHandle_) adCountdownHandle_->stopped = true;
    adCountdownHandle_.reset();
    if (engine::GameObject* panel = currentAdPanel_.get()) engine::Object::Destroy(panel);
    currentAdPanel_ = nullptr;
    adCallback_ = nullptr;
}

// --- event raisers -----------------------------------------------------------------------------------

void AdSdkSimulator::SimulateAdLoaded(const std::string& placementId) {
    // Like the raisers that follow, this announces an event without touching the panel, the
    // countdown or the loading flag, so it can be called with no advert on screen.
    if (releaseMode_) return;
    OnAdLoaded.Raise(this, SimulatorAdEventArgs(placementId, "", false, false));
}

void AdSdkSimulator::SimulateAdLoadFailed(const std::string& placementId, const std::string& errorMessage) {
    if (releaseMode_) return;
    // Simulated failures of loads and of shows carry the same code, "-1"; the message and the
    // event tell them apart.
    OnAdLoadFailed.Raise(this, SimulatorAdErrorEventArgs(placementId, errorMessage, "-1"));
}

void AdSdkSimulator::SimulateAdDisplayed(const std::string& placementId) {
    if (releaseMode_) return;
    OnAdDisplayed.Raise(this, SimulatorAdEventArgs(placementId, "", false, false));
}

void AdSdkSimulator::SimulateAdClicked(const std::string& placementId) {
    if (releaseMode_) return;
    // A press on the panel's background is only logged, so this event has to be raised by calling
    // this method.
    OnAdClicked.Raise(this, SimulatorAdEventArgs(placementId, "", false, false));
}

void AdSdkSimulator::SimulateAdHidden(const std::string& placementId) {
    if (releaseMode_) return;
    // Tells listeners the advert is hidden but leaves the panel up and the callback unused. To
    // really end an advert, call CloseAd.
    OnAdHidden.Raise(this, SimulatorAdEventArgs(placementId, "", false, false));
}

void AdSdkSimulator::SimulateAdDisplayFailed(const std::string& placementId, const std::string& errorMessage) {
    if (releaseMode_) return;
    OnAdDisplayFailed.Raise(this, SimulatorAdErrorEventArgs(placementId, errorMessage, "-1"));
}

void AdSdkSimulator::SimulateAdReceivedReward(const std::string& placementId, const std::string& rewardName,
                                              double rewardNumber) {
    if (releaseMode_) return;
    // Name and amount come from the caller here, not from rewardType and rewardAmount, and the
    // revenue stays 0.
    SimulatorAdEventArgs args(placementId, "", false, false);
    args.callbackInfo->scenario_reward_name = rewardName;
    args.callbackInfo->scenario_reward_number = rewardNumber;
    OnAdReceivedReward.Raise(this, args);
}

void AdSdkSimulator::SimulateAdRevenuePaid(const std::string& placementId, double revenue) {
    if (releaseMode_) return;
    SimulatorAdEventArgs args(placementId, "", false, false);
    // Just the revenue is filled in; network_name stays empty, unlike in the event of a completed
    // interstitial.
    args.callbackInfo->publisher_revenue = revenue;
    OnAdRevenuePaid.Raise(this, args);
}

// --- the panel ---------------------------------------------------------------------------------------

void AdSdkSimulator::CreateAdPanel(AdType adType, const std::string& placementId) {
    engine::Ref<engine::GameObject>& canvasSlot = CanvasSlot();
    // Built when the slot is empty and reused by later panels. The one-advert rule is kept per
    // simulator, so panels of two simulators can be on this canvas together.
    if (!canvasSlot) {
        engine::GameObject* go = engine::GameObject::Create("AdSdkSimulatorCanvas");
        Rect(go);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
        canvas->SetSortingOrder(1000);
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        // Positions and sizes below are in units of this reference. At 1080 by 1920 the panel's
        // anchors give 864 by 1344, and the inset of 20 on each side leaves 824 by 1304 for the
        // content.
        scaler->SetReferenceResolution({1080, 1920});
        go->AddComponent<engine::GraphicRaycaster>();
        engine::Object::DontDestroyOnLoad(go);
        canvasSlot = engine::Ref<engine::GameObject>(go);
    }
    engine::GameObject* panel =
        engine::GameObject::Create(fmt::format("AdSdkAdPanel_{0}", AdTypeName(adType)), canvasSlot->transform());
    engine::RectTransform* panelRect = Rect(panel);
    panelRect->SetAnchors({0.1f, 0.15f}, {0.9f, 0.85f});
    // With zero offsets the edges sit exactly on the anchors, so the panel follows the screen's
    // size.
    panelRect->SetOffsetMin({0, 0});
    panelRect->SetOffsetMax({0, 0});
    auto* shade = panel->AddComponent<engine::Image>();
    shade->SetColor(engine::Color(0, 0, 0, 0.9f));
    // The shade takes presses over the panel's area, so that they do not fall through to the
    // game's UI behind it.
    shade->SetRaycastTarget(true);
    // Must be set before CreateAdContent runs, which attaches AdPanelData through this member.
    currentAdPanel_ = engine::Ref<engine::GameObject>(panel);

    engine::GameObject* content = engine::GameObject::Create("AdContent", panel->transform());
    engine::RectTransform* contentRect = Rect(content);
    contentRect->SetAnchors({0, 0}, {1, 1});
    contentRect->SetPivot({0.5f, 0.5f});
    contentRect->SetOffsetMin({20, 20});
    contentRect->SetOffsetMax({-20, -20});
    CreateAdContent(adType, placementId, content->transform());
}

void AdSdkSimulator::CreateAdContent(AdType adType, const std::string& placementId,
                                     engine::Transform* content) {
    engine::GameObject* background = engine::GameObject::Create("PanelBackground", content);
    engine::RectTransform* bgRect = Rect(background);
    bgRect->SetAnchors({0, 0}, {1, 1});
    bgRect->SetOffsetMin({0, 0});
    bgRect->SetOffsetMax({0, 0});
    auto* backgroundImage = background->AddComponent<engine::Image>();
    auto* backgroundButton = background->AddComponent<engine::Button>();
    // A colour tint paints the image with the button's state colours (at once, when it is added):
    // none here, and the colour set after it.
    backgroundButton->SetTransition(engine::Selectable::Transition::None);
    backgroundImage->SetColor(engine::Color(0.15f, 0.15f, 0.15f, 1));
    backgroundButton->onClick().AddListener([placementId] { Log("广告内容被点击: " + placementId); });

    const engine::Color white = engine::Color::white();
    CreateText(content, "AdSdk Ads 模拟器", {0, 340}, 54, white, engine::TextAlignment::Center);
    const char* kind = "广告";
    switch (adType) {
        case AdType::Rewarded:
            kind = "奖励广告 (Rewarded)";
            break;
        case AdType::Interstitial:
            kind = "插屏广告 (Interstitial)";
            break;
        case AdType::AppOpen:
            kind = "开屏广告 (AppOpen)";
            break;
    }
    CreateText(content, kind, {0, 260}, 42, engine::Color(1, 0.92156863f, 0.015686275f, 1),
               engine::TextAlignment::Center);
    CreateText(content, "Placement ID: " + placementId, {0, 180}, 32, engine::Color(0.5f, 0.5f, 0.5f, 1),
               engine::TextAlignment::Center);

    engine::GameObject* countdown = engine::GameObject::Create("CountdownText", content);
    engine::RectTransform* countdownRect = Rect(countdown);
    countdownRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    countdownRect->SetPivot({0.5f, 0.5f});
    countdownRect->SetAnchoredPosition({0, -20});
    countdownRect->SetSizeDelta({450, 120});
    auto* countdownText = countdown->AddComponent<engine::Text>();
    // Empty until the countdown's first update writes the time.
    countdownText->SetText("");
    countdownText->SetFontSize(48);
    countdownText->SetColor(white);
    countdownText->SetAlignment(engine::TextAlignment::Center);
    // Labels let presses pass, so a press on the text still reaches the background button.
    countdownText->SetRaycastTarget(false);
    ApplyFont(countdownText, "设置倒计时字体时出现异常: ");

    engine::Ref<AdSdkSimulator> self(this);
    if (adType == AdType::Rewarded) {
        // Skip closes without a reward. The finish button beside it closes as completed, so it
        // earns the reward without waiting for the countdown.
        CreateButton(content, "跳过广告", {-160, -200}, [self] {
            if (AdSdkSimulator* s = self.get()) s->CloseAd(true);
        });
        CreateButton(content, "观看完成", {160, -200}, [self] {
            if (AdSdkSimulator* s = self.get()) s->CloseAd(false);
        });
    } else {
        CreateButton(content, "关闭广告", {0, -200}, [self] {
            // Closing by hand counts as skipped for the other two kinds, so an interstitial closed
            // this way pays no revenue.
            if (AdSdkSimulator* s = self.get()) s->CloseAd(true);
        });
    }
    auto* data = currentAdPanel_->AddComponent<AdPanelData>();
    // The link UpdateCountdown follows; without it the time would not be shown, though the
    // countdown would still close the advert.
    data->countdownText = engine::Ref<engine::Text>(countdownText);
}

engine::Text* AdSdkSimulator::CreateText(engine::Transform* parent, const std::string& text, glm::vec2 position,
                                         float fontSize, const engine::Color& colour,
                                         engine::TextAlignment alignment) {
    // The first ten characters name the object (code points, not bytes).
    std::string shortName;
    int characters = 0;
    // Each step copies one whole UTF-8 character, so a name is not cut in the middle of one. "开屏广告
    // (AppOpen)" gives "开屏广告 (AppO": ten characters, but 18 bytes, as the first four take three
    // bytes each.
    for (std::size_t i = 0; i < text.size() && characters < 10; ++characters) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        // The tests run from the highest lead byte down, since a four-byte lead would also pass
        // the lower ones.
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // substr stops at the end of the text, so a sequence cut short there is copied as far as
        // it goes and the loop then ends.
        shortName += text.substr(i, length);
        i += length;
    }
    engine::GameObject* go = engine::GameObject::Create("Text_" + shortName, parent);
    engine::RectTransform* rt = Rect(go);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(position);
    // The height follows the font, so size 54 gets a box 94 high. The width of 800 fits in the 824
    // of the content at the reference size.
    rt->SetSizeDelta({800, fontSize + 40});
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    ApplyFont(label, "设置文本字体时出现异常: ");
    return label;
}

void AdSdkSimulator::CreateButton(engine::Transform* parent, const std::string& text, glm::vec2 position,
                                  std::function<void()> onClick) {
    engine::GameObject* go = engine::GameObject::Create(text + "_Button", parent);
    engine::RectTransform* rt = Rect(go);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(position);
    // At 220 wide, the rewarded panel's two buttons, centred at -160 and 160, leave a gap of 100
    // between them.
    rt->SetSizeDelta({220, 80});
    auto* image = go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    button->SetTransition(engine::Selectable::Transition::Scale);  // keeps the blue; a press shrinks it
    image->SetColor(engine::Color(0.3f, 0.6f, 0.9f, 1));
    engine::Text* label = CreateText(go->transform(), text, {0, 0}, 36, engine::Color::white(),
                                     engine::TextAlignment::Center);
    // CreateText makes its box 800 wide, so the label is cut back to the button's own size.
    label->gameObject()->GetComponent<engine::RectTransform>()->SetSizeDelta({220, 80});
    if (onClick) button->onClick().AddListener(std::move(onClick));
}

// --- fonts -------------------------------------------------------------------------------------------

engine::FontAsset* AdSdkSimulator::LoadLocalFont() {
    // No Latin-only face is bundled; the engine's font, with its CJK fallback, reads every text here.
    for (const char* path : {"Fonts/LiberationSans"}) {
        try {
            if (engine::Resources::LoadText(path)) {
                Log("成功通过相对路径加载LiberationSans字体");
            }
        } catch (const std::exception& e) {
            Log(std::string("通过相对路径加载LiberationSans字体失败: ") + e.what());
        }
    }
    Log("无法加载指定字体，将使用引擎默认字体");
    // The result is null whether or not the probe found something; the probe feeds the log. Null
    // tells ApplyFont to leave the text's font alone.
    return nullptr;
}

void AdSdkSimulator::InitializeFontSystem() {
    // The choice is made once per simulator. The flag is set on the failing path too, so a failed
    // attempt is not repeated for each text.
    if (fontInitialized_) return;
    try {
        defaultFont_ = LoadLocalFont();
        fontInitialized_ = true;
        Log(std::string("字体系统初始化完成，使用字体: ") + (defaultFont_ ? "LiberationSans" : "系统默认字体"));
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(kTag) + "字体初始化异常: " + e.what() + "，将使用系统默认字体");
        defaultFont_ = nullptr;
        fontInitialized_ = true;
    }
}

engine::FontAsset* AdSdkSimulator::GetDefaultFont() {
    InitializeFontSystem();
    return defaultFont_;
}

// A font problem must not stop the panel from being built, so a standard exception becomes a
// warning, with the caller's text in front to show which label it was.
void AdSdkSimulator::ApplyFont(engine::Text* text, const char* warning) {
    try {
        if (engine::FontAsset* font = GetDefaultFont()) text->SetFont(font);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(kTag) + warning + e.what());
    }
}

}  // namespace platform
