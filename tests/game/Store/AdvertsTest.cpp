// The desktop's adverts end to end: the simulator's panel, countdown and close order; the simulated
// clients' flags, filter and callback JSON; the rewarded manager's requests against them (watched,
// skipped, failed loads, a late reward, an event from another thread, an interruption); the SDK's
// start-up; advert revenue for the attribution route.
#include "game/Config/AppSettings.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Store/AFManager.h"
#include "game/Store/ATAdManager.h"
#include "game/Store/AppOpenAdManager.h"
#include "game/Store/AdsRuleManager.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSdkSimulator.h"
#include "platform/ads/SimulatedAdClients.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/attribution/AttributionService.h"
#include "tests/support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace game {
namespace {

using platform::AdSdkSimulator;

// Fixture for tests whose subjects keep static state. The SDK, the managers and the recorded
// analytics and attribution events outlive a test, so SetUp clears each of them before the body
// runs. The tests then drive time with StepSeconds and StepFrames and press panel buttons through
// the helpers below.
class AdvertsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Short adverts and a 0.1 s load keep the stepped times small. The settings go in before
        // AdSdk::Reset, the order the failed-load test repeats when it raises the failure rate.
        platform::AdSimulatorSettings fast;
        fast.rewardAdDuration = 2;
        fast.interstitialDuration = 2;
        fast.loadDelay = 0.1f;
        platform::AdSimulatorSettings::SetCurrent(fast);
        platform::AdSdk::Reset();
        platform::AnalyticsService::Reset();
        platform::AttributionService::Reset();
        // A fixed draw makes the load outcome depend on the failure rate alone: with 0.5, a rate
        // of 0.5 loads and a rate of 0.51 fails.
        AdSdkSimulator::SetDrawForTests([] { return 0.5f; });
        AdSdkSimulator::SetReleaseModeForTests(false);
        RewardedAdManager::ResetForTests();
        InterstitialAdManager::ResetForTests();
        AdsRuleManager::ResetForTests();
        AFManager::ResetForTests();
        AppOpenAdManager::ResetForTests();
        GameplayPause::Reset();
    }
    // Undoes the process-wide changes while the runtime is still up, so the base TearDown comes
    // last. The empty function takes the fixed draw away again, which would otherwise decide the
    // loads of later tests.
    void TearDown() override {
        RewardedAdManager::ResetForTests();
        InterstitialAdManager::ResetForTests();
        platform::AdSdk::Reset();
        platform::AdSimulatorSettings::Reset();
        AdSdkSimulator::SetDrawForTests({});
        AFManager::ResetForTests();
        RuntimeTest::TearDown();
    }

    static AdSdkSimulator* NewSimulator() {
        return engine::GameObject::Create("Sim")->AddComponent<AdSdkSimulator>();
    }
    // Looks a button up by its object's name, the label plus "_Button", so "跳过广告" finds
    // "跳过广告_Button". Gives null without a simulator, an open panel or a match, for instance once
    // the advert has closed.
    static engine::Button* PanelButton(AdSdkSimulator* s, const std::string& label) {
        if (!s || !s->currentAdPanel()) return nullptr;
        for (auto* b : s->currentAdPanel()->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == label + "_Button") return b;
        return nullptr;
    }
    // Reaches the simulator behind the SDK's own rewarded client, the one the manager's requests
    // go through. The cast is unchecked, so it relies on the SDK handing out the editor client.
    static AdSdkSimulator* RewardedSimulator() {
        return static_cast<platform::EditorRewardedVideoClient&>(platform::AdSdk::RewardedVideo())
            .simulator();
    }
};

// --- simulator -----------------------------------------------------------------------------------------

TEST_F(AdvertsTest,
       AdSdkSimulatorCountdownShowsTheCeilingAZeroDurationClosesAsWatchedAndThePanelKeepsItsColours) {
    AdSdkSimulator* s = NewSimulator();
    // A fraction below one half tells the roundings apart: the ceiling of 14.2 is 15, while
    // truncating or rounding to nearest would show 14.
    s->rewardAdDuration = 14.2f;
    bool closed = false, completed = false;
    s->ShowSimulatedAd(AdSdkSimulator::AdType::Rewarded, "R", [&](bool c) {
        closed = true;
        completed = c;
    });
    ASSERT_TRUE(s->currentAdPanel());
    auto* text = s->currentAdPanel()->GetComponent<platform::AdPanelData>()->countdownText.get();
    EXPECT_EQ(text->text(), "剩余时间: 15s");
    EXPECT_EQ(s->currentAdPanel()->name(), "AdSdkAdPanel_Rewarded");
    // The argument says that the advert was skipped, so the callback gets false. It runs inside
    // the call, which is why the flags are checked without stepping a frame.
    s->CloseAd(true);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(completed);

    // With no time to count down the advert ends by itself within two frames and no button is
    // pressed. Both flags are cleared first, because the close above left closed at true.
    s->rewardAdDuration = 0;
    closed = completed = false;
    s->ShowSimulatedAd(AdSdkSimulator::AdType::Rewarded, "R", [&](bool c) {
        closed = true;
        completed = c;
    });
    StepFrames(2);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(completed) << "an advert that runs out counts as watched";
    EXPECT_FALSE(s->currentAdPanel());

    // The panel's colours: black shade, dark content, blue buttons (no tint paints them over).
    struct Shade {
        const char* name;
        float r, g, b, a;
    };
    const Shade shades[] = {{"AdSdkAdPanel_Rewarded", 0, 0, 0, 0.9f},
                            {"PanelBackground", 0.15f, 0.15f, 0.15f, 1},
                            {"跳过广告_Button", 0.3f, 0.6f, 0.9f, 1},
                            {"观看完成_Button", 0.3f, 0.6f, 0.9f, 1}};
    s->rewardAdDuration = 14.2f;
    s->ShowSimulatedAd(AdSdkSimulator::AdType::Rewarded, "R", [](bool) {});
    // Frames pass before the colours are read, so that anything repainting the images on a frame
    // update would have done so by then.
    StepFrames(2);
    for (const Shade& want : shades) {
        SCOPED_TRACE(want.name);
        // Stays null when no image has the wanted name, and the ASSERT below then stops the test
        // before the colour is read.
        engine::Image* image = nullptr;
        for (auto* img : s->currentAdPanel()->GetComponentsInChildren<engine::Image>(true))
            if (img->gameObject()->name() == want.name) image = img;
        ASSERT_TRUE(image);
        EXPECT_FLOAT_EQ(image->color().r, want.r);
        EXPECT_FLOAT_EQ(image->color().g, want.g);
        EXPECT_FLOAT_EQ(image->color().b, want.b);
        EXPECT_FLOAT_EQ(image->color().a, want.a);
    }
    s->CloseAd(true);
}

TEST_F(AdvertsTest, AdSdkSimulatorCloseCasesRaiseRewardThenHiddenThenTheCallback) {
    // One way to end an advert, with the events it must raise in order. "callback:1" stands for a
    // completed advert and "callback:0" for one closed early.
    struct Case {
        AdSdkSimulator::AdType type;
        const char* button;  // none: runs out
        bool autoReward;
        std::vector<std::string> order;
    };
    // Completion and reward are separate: a rewarded advert that runs out with autoReward off
    // still completes, yet raises no reward. An interstitial raises revenue when it runs out but
    // not when its close button is pressed. In each case hidden comes before the callback.
    const std::vector<Case> cases = {
        {AdSdkSimulator::AdType::Rewarded,
         "观看完成",
         true,
         {"reward:Coin:100:0.01", "hidden", "callback:1"}},
        {AdSdkSimulator::AdType::Rewarded, "跳过广告", true, {"hidden", "callback:0"}},
        {AdSdkSimulator::AdType::Rewarded, nullptr, false, {"hidden", "callback:1"}},
        {AdSdkSimulator::AdType::Interstitial, "关闭广告", true, {"hidden", "callback:0"}},
        {AdSdkSimulator::AdType::Interstitial, nullptr, true, {"revenue", "hidden", "callback:1"}},
        {AdSdkSimulator::AdType::AppOpen, "关闭广告", true, {"hidden", "callback:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdSdkSimulator::AdTypeName(c.type)) + (c.button ? c.button : " runs out"));
        log_->Clear();
        // A new simulator for each case, so that handlers added for an earlier case cannot write
        // into this one's list.
        AdSdkSimulator* s = NewSimulator();
        s->autoReward = c.autoReward;
        // The three durations are set alike, so the 1.2 s step below outlasts the advert whatever
        // its type.
        s->interstitialDuration = s->rewardAdDuration = s->appOpenDuration = 1;
        // The handlers hold this list by reference. The simulator is therefore destroyed, and a
        // frame stepped, before the list goes out of scope at the end of the pass.
        std::vector<std::string> seen;
        s->OnAdReceivedReward += [&](AdSdkSimulator*, const platform::SimulatorAdEventArgs& e) {
            seen.push_back("reward:" + e.callbackInfo->scenario_reward_name + ":" +
                           std::to_string(static_cast<int>(e.callbackInfo->scenario_reward_number)) + ":" +
                           (e.callbackInfo->publisher_revenue == 0.01 ? "0.01" : "?"));
        };
        s->OnAdRevenuePaid +=
            [&](AdSdkSimulator*, const platform::SimulatorAdEventArgs&) { seen.push_back("revenue"); };
        s->OnAdHidden +=
            [&](AdSdkSimulator*, const platform::SimulatorAdEventArgs&) { seen.push_back("hidden"); };
        s->ShowSimulatedAd(c.type, "P",
                           [&](bool done) { seen.push_back(done ? "callback:1" : "callback:0"); });
        if (c.button) {
            engine::Button* b = PanelButton(s, c.button);
            ASSERT_TRUE(b);
            b->onClick().Invoke();
        } else {
            StepSeconds(1.2);
        }
        EXPECT_EQ(seen, c.order);
        // The log lines differ by type: the hidden line is written for rewarded adverts alone, and
        // the interstitial's completion line needs a run to the end, not a press of the button.
        EXPECT_EQ(log_->Count("[AdSdkSimulator] 触发OnAdHidden事件"),
                  c.type == AdSdkSimulator::AdType::Rewarded ? 1 : 0);
        EXPECT_EQ(log_->Count("插屏广告完成事件触发完成"),
                  c.type == AdSdkSimulator::AdType::Interstitial && !c.button ? 1 : 0);
        engine::Object::Destroy(s->gameObject());
        StepFrames(1);
    }
}

TEST_F(AdvertsTest, AdSdkSimulatorADrawEqualToTheRatePassesAndReleaseModeIsInert) {
    AdSdkSimulator* s = NewSimulator();
    // A load fails when the draw is below the rate. 0.5 is not below 0.5, so this one loads;
    // against 0.51 further down the same draw fails.
    s->loadFailureRate = 0.5f;  // the draw is 0.5
    int loaded = 0, failed = 0;
    s->OnAdLoaded += [&](AdSdkSimulator*, const platform::SimulatorAdEventArgs&) { ++loaded; };
    s->OnAdLoadFailed += [&](AdSdkSimulator*, const platform::SimulatorAdErrorEventArgs& e) {
        ++failed;
        EXPECT_EQ(e.errorMessage, "模拟加载失败");
    };
    s->SimulateRewardedAdLoad("R");
    // Longer than the fixture's 0.1 s load delay, so the result has been reported by the time it
    // is counted.
    StepSeconds(0.2);
    EXPECT_EQ(loaded, 1);
    s->loadFailureRate = 0.51f;
    s->SimulateRewardedAdLoad("R");
    StepSeconds(0.2);
    EXPECT_EQ(failed, 1);

    AdSdkSimulator::SetReleaseModeForTests(true);
    // Starts as true so that the false expected below can come only from the callback, which
    // release mode still calls at once although no panel opens.
    bool completed = true;
    s->ShowSimulatedAd(AdSdkSimulator::AdType::Rewarded, "R", [&](bool c) { completed = c; });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(s->currentAdPanel());
    s->SimulateRewardedAdLoad("R");
    EXPECT_TRUE(log_->Contains("[AdSdkSimulator] 非编辑器模式，跳过模拟加载"));
    // TearDown does not touch this flag, so the test puts it back itself.
    AdSdkSimulator::SetReleaseModeForTests(false);
}

// --- simulated clients ---------------------------------------------------------------------------------

TEST_F(AdvertsTest, SimulatedAdClientIsReadyThreeSecondsAfterTheLoadAndDropsForeignPlacements) {
    platform::EditorRewardedVideoClient client;
    EXPECT_EQ(client.getValidAdCaches("A"), "[]");
    // The checks below fall at 0.2, 2.9 and 3.1 s after this call, which brackets the three
    // seconds. The simulator's own report of the load, due after 0.1 s, does not yet make the
    // advert ready.
    client.loadVideoAd("A", "{}");
    EXPECT_EQ(client.checkAdStatus("A"), R"({"is_loading":true,"is_ready":false,"placement_id":"A"})");
    StepSeconds(0.2);  // the simulator reported the load
    EXPECT_FALSE(client.hasAdReady("A"));
    StepSeconds(2.7);
    EXPECT_FALSE(client.hasAdReady("A"));
    StepSeconds(0.2);
    EXPECT_TRUE(client.hasAdReady("A"));
    EXPECT_EQ(client.getValidAdCaches("A"), R"([{"placement_id":"A","cache_count":1}])");

    int closes = 0;
    client.onAdVideoCloseEvent += [&](const void*, platform::AdEventPtr) { ++closes; };
    // The client has loaded "A", so an event for "B" is dropped before it reaches a subscriber or
    // changes a flag. Without the filter this close would use up the advert that is still cached.
    client.simulator()->SimulateAdHidden("B");
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(log_->Contains("过滤掉不匹配的placementId事件 - 期望: A, 实际: B"));
    EXPECT_TRUE(client.hasAdReady("A")) << "flags unchanged";
    // This client is a local object apart from those AdSdk hands out, so the test disposes of it
    // itself.
    client.Dispose();
}

TEST_F(AdvertsTest, SimulatedAdClientCallbackJsonDefaults) {
    // Details that are present but blank keep their zeros, and just the empty reward name falls
    // back to "Coin".
    platform::SimulatorAdEventArgs empty("P", "", false, false);  // details left as the constructor made them
    EXPECT_EQ(platform::SimulatedAdClientCore::BuildCallbackJson(empty, false),
              R"({"publisher_revenue":0.0,"scenario_reward_name":"Coin","scenario_reward_number":0.0})");
    platform::SimulatorAdEventArgs none("P", "", false, false);
    // With no details at all the defaults are those of a full reward: revenue 0.01 and 100 coins.
    none.callbackInfo.reset();
    EXPECT_EQ(platform::SimulatedAdClientCore::BuildCallbackJson(none, false),
              R"({"publisher_revenue":0.01,"scenario_reward_name":"Coin","scenario_reward_number":100.0})");
    // The second argument leaves the reward fields out, so the JSON carries the revenue alone.
    EXPECT_EQ(platform::SimulatedAdClientCore::BuildCallbackJson(none, true),
              R"({"publisher_revenue":0.01})");
}

// --- rewarded manager ----------------------------------------------------------------------------------

struct Calls {
    std::vector<AdStatus> statuses;
    std::vector<std::string> messages;
    std::vector<double> amounts;
    RewardedAdManager::AdResultCallback Callback() {
        return [this](AdStatus s, const std::string& m, double a) {
            statuses.push_back(s);
            messages.push_back(m);
            amounts.push_back(a);
        };
    }
};

TEST_F(AdvertsTest, RewardedAdWatchedPaysOnceASecondAfterTheCloseAndASkipPaysNothing) {
    RewardedAdManager::InitializeRewardedAds();
    StepSeconds(3.5);  // the first advert is ready
    ASSERT_TRUE(RewardedAdManager::IsAdReady());
    // Both rounds run against the same manager, so the second also shows that the first request
    // left nothing behind to block it.
    for (const char* button : {"观看完成", "跳过广告"}) {
        SCOPED_TRACE(button);
        log_->Clear();
        Calls calls;
        RewardedAdManager::ShowRewardedAd(calls.Callback(), AdStage::Default, "test");
        EXPECT_TRUE(GameplayPause::FullPaused());
        ASSERT_TRUE(RewardedSimulator()->currentAdPanel());
        // Showing is reported inside ShowRewardedAd, and nothing else has been by then.
        EXPECT_EQ(calls.statuses, std::vector<AdStatus>{AdStatus::Showing});
        PanelButton(RewardedSimulator(), button)->onClick().Invoke();
        // The close works in two steps: the manager is free and the game runs again at once, while
        // the outcome follows a second later. The 1.1 s step goes just past that delay.
        EXPECT_FALSE(RewardedAdManager::AnyBusy());
        EXPECT_FALSE(GameplayPause::FullPaused()) << "the pause is released at the close";
        StepSeconds(1.1);
        const bool watched = std::string(button) == "观看完成";
        if (watched) {
            EXPECT_TRUE(log_->Contains("[AdSdkSimulator] 广告已关闭, Skipped: False, Type: Rewarded"));
            EXPECT_TRUE(log_->Contains("[AdSdk] 用户获得奖励"));
            ASSERT_EQ(calls.statuses.back(), AdStatus::Completed);
            // The amount is the reward number the simulator put in its callback details.
            EXPECT_EQ(calls.amounts.back(), 100);
        } else {
            EXPECT_EQ(std::count(calls.statuses.begin(), calls.statuses.end(), AdStatus::Skipped), 1);
        }
        // Counts rather than looks at the last status, so a second payment for one advert would
        // show.
        EXPECT_EQ(std::count(calls.statuses.begin(), calls.statuses.end(), AdStatus::Completed),
                  watched ? 1 : 0);
        // Showing used up the cached advert, and the next needs about three seconds. Without this
        // step the second round would start with none ready and no panel to press.
        StepSeconds(3.5);  // the next advert loads
    }
}

TEST_F(AdvertsTest, RewardedAdFourFailedLoadsEndTheWaitingRequestAndALaterRequestGetsItsOwnRetries) {
    // Copies the current settings to keep the fast times and changes the rate alone. A rate of 1
    // is above the fixed draw of 0.5, so every load fails.
    platform::AdSimulatorSettings failing = platform::AdSimulatorSettings::Current();
    failing.loadFailureRate = 1;
    platform::AdSimulatorSettings::SetCurrent(failing);
    platform::AdSdk::Reset();
    RewardedAdManager::InitializeRewardedAds();
    Calls calls;
    RewardedAdManager::ShowRewardedAd(calls.Callback(), AdStage::Default, "");
    // Four loads of 0.1 s and the waits of 1, 2 and 4 s make about 7.4 s, so 8 s covers the last
    // failure. The request hears of it once, not after each attempt.
    StepSeconds(8);  // the load and retries after 1, 2 and 4 s
    ASSERT_EQ(calls.statuses, std::vector<AdStatus>{AdStatus::LoadFailed});
    EXPECT_EQ(calls.messages.front(), "广告加载失败：模拟加载失败");
    EXPECT_EQ(log_->Count("[AdSdk] 奖励广告加载失败："), 4);
    EXPECT_FALSE(GameplayPause::FullPaused());

    // Nothing more is loaded ahead after the retries are used up...
    log_->Clear();
    // Longer than a further doubled wait of 8 s, so a fifth attempt would be seen here.
    StepSeconds(10);
    EXPECT_EQ(log_->Count("[AdSdk] 奖励广告加载失败："), 0);
    // ...but a player's request later gets its own: it still waits when the wait screen offers its close
    // at 5 s (a single failed load used to end it within a tenth of a second), and ends after the last.
    Calls again;
    RewardedAdManager::ShowRewardedAd(again.Callback(), AdStage::Default, "");
    // By now three loads have failed, the third after about 3.3 s, and the fourth is not due
    // before about 7.3 s. The request is therefore still open.
    StepSeconds(5.5);
    EXPECT_TRUE(again.statuses.empty());
    EXPECT_TRUE(RewardedAdManager::AnyBusy());
    StepSeconds(2.5);
    EXPECT_EQ(log_->Count("[AdSdk] 奖励广告加载失败："), 4);
    EXPECT_EQ(again.statuses, std::vector<AdStatus>{AdStatus::LoadFailed});
    EXPECT_FALSE(GameplayPause::FullPaused());
}

TEST_F(AdvertsTest, RewardedAdLateRewardIgnoredOffThreadEventHandedToTheMainThreadAndInterruption) {
    RewardedAdManager::InitializeRewardedAds();
    StepSeconds(3.5);
    RewardedAdManager* m = RewardedAdManager::Instance();

    // A reward after the close: the request ended as skipped and nothing pays.
    Calls calls;
    RewardedAdManager::ShowRewardedAd(calls.Callback(), AdStage::Default, "");
    PanelButton(RewardedSimulator(), "跳过广告")->onClick().Invoke();
    // Handed straight to the manager's handler, as the closed panel can no longer raise it. The
    // JSON is a full reward of 100, so it would pay if the request still accepted one.
    m->OnAdReceivedReward(nullptr,
                          std::make_shared<platform::AdEventArgs>(
                              "", R"({"scenario_reward_name":"Coin","scenario_reward_number":100})"));
    StepSeconds(1.5);
    EXPECT_EQ(std::count(calls.statuses.begin(), calls.statuses.end(), AdStatus::Completed), 0);

    // An event from another thread runs on the main thread at the next frame.
    StepSeconds(3.5);
    Calls threaded;
    RewardedAdManager::ShowRewardedAd(threaded.Callback(), AdStage::Default, "");
    // The hidden event below must meet an advert already on screen, so this is checked before the
    // thread starts.
    ASSERT_TRUE(m->HasDisplayed());
    // The event carries true as its reward flag, and the request ends as Completed although no
    // button was pressed.
    std::thread worker(
        [m] { m->OnAdHidden(nullptr, std::make_shared<platform::AdRewardEventArgs>("", "", true)); });
    // Joined before the check, so the handler has returned by then. A manager that is still busy
    // shows that the call was queued and not carried out on the worker.
    worker.join();
    EXPECT_TRUE(m->IsBusy()) << "nothing changed off the main thread";
    StepFrames(1);
    EXPECT_FALSE(m->IsBusy());
    StepSeconds(1.1);
    EXPECT_EQ(threaded.statuses.back(), AdStatus::Completed);
    // The hidden event was made by hand, so the simulator's panel is still open and has to be
    // closed before the next advert.
    RewardedSimulator()->CloseAd(true);

    // Disabled during a request: interrupted, the pause released.
    StepSeconds(3.5);
    Calls interrupted;
    RewardedAdManager::ShowRewardedAd(interrupted.Callback(), AdStage::Default, "");
    // Disabling the object ends the request within the call: the failure and the released pause
    // are checked with no frame stepped.
    m->gameObject()->SetActive(false);
    EXPECT_EQ(interrupted.statuses.back(), AdStatus::ShowFailed);
    EXPECT_EQ(interrupted.messages.back(), "广告请求已中断");
    EXPECT_FALSE(GameplayPause::FullPaused());
    m->gameObject()->SetActive(true);
}

// --- app-open manager ----------------------------------------------------------------------------------

static int Tracked(const std::string& name) {
    int n = 0;
    for (const auto& e : platform::AnalyticsService::TrackedEvents()) n += e.name == name;
    return n;
}

TEST_F(AdvertsTest, AppOpenAdDormantUntilSwitchedOnThenOneImpressionAndCompletedAfterAGameSecond) {
    // Dormant: its initialisation subscribes nothing, so a splash that loads reaches no handler.
    AppOpenAdManager::InitializeAppOpenAds();
    platform::ISplashClient& splash = platform::AdSdk::Splash();
    // Loads through the SDK's client and not through the manager, so the manager could hear of it
    // only through a subscribed handler. The missing success line shows that there was none.
    splash.loadSplashAd(AppSettings::OpenAppID(), "{}", AppOpenAdManager::kLoadTimeoutMilliseconds, "");
    StepSeconds(3.5);
    EXPECT_FALSE(log_->Contains("[AdSdk] 开屏广告加载成功"));

    // Switched on: a ready splash shows; the impression is published once.
    AppOpenAdManager::SubscribeHandlers();
    // The splash loaded before the handlers were subscribed, so readiness does not depend on the
    // manager having seen the load event.
    ASSERT_TRUE(AppOpenAdManager::IsAdReady());
    Calls calls;
    // Clears what was recorded so far, so the impression count below covers this one advert.
    platform::AnalyticsService::Reset();
    AppOpenAdManager::ShowAppOpenAd(calls.Callback(), AdStage::AppStart, std::nullopt);
    EXPECT_EQ(calls.statuses.front(), AdStatus::Showing);
    AdSdkSimulator* simulator = static_cast<platform::EditorSplashAdClient&>(splash).simulator();
    ASSERT_TRUE(simulator && simulator->currentAdPanel());
    // Closed early, yet the request later reports Completed: unlike a rewarded advert, a splash
    // counts as shown however it is closed.
    simulator->CloseAd(true);
    EXPECT_EQ(Tracked("AdImp"), 1) << "one impression, not one per handler";
    EXPECT_TRUE(log_->Contains("[AdSdk] 开屏广告关闭"));
    // The delayed reports wait a second of game time: frozen time holds them.
    engine::Time::SetTimeScale(0);
    StepSeconds(1.5);
    EXPECT_EQ(std::count(calls.statuses.begin(), calls.statuses.end(), AdStatus::Completed), 0);
    engine::Time::SetTimeScale(1);
    StepSeconds(1.1);
    EXPECT_EQ(std::count(calls.statuses.begin(), calls.statuses.end(), AdStatus::Completed), 1);
    EXPECT_EQ(calls.messages.back(), "广告展示完成");
}

// --- SDK start-up and revenue --------------------------------------------------------------------------

TEST_F(AdvertsTest, ATAdManagerDismissalAndFallbackAskTheSdkOnce) {
    ATAdManager* at = ATAdManager::CreateAtBoot();
    StepFrames(1);
    // Dismissing the dialog and the later fallback timer both lead to the SDK's start. The steps
    // go past both moments, so a missing guard would show as a second call.
    StepSeconds(5.6);   // the consent dialog, dismissed the next frame
    StepSeconds(10.5);  // the fallback
    EXPECT_EQ(platform::AdSdk::InitCalls(), 1);
    EXPECT_TRUE(at->isSdkInitialized());
    // A third request, made directly, is turned away with a log line and leaves the count at one.
    at->InitSDK();
    EXPECT_TRUE(log_->Contains("[AdManager] SDK 已初始化，跳过重复初始化"));
    EXPECT_EQ(platform::AdSdk::InitCalls(), 1);
}

TEST_F(AdvertsTest, AFManagerSendsTheThresholdEventOnceAndSavesMinusOne) {
    AFManager::SetAfConfigForTests(AfConfig{0, 0.5});
    // The revenue adds up to 0.2, 0.4 and then 0.6, so the threshold of 0.5 is crossed at the
    // third report and not before.
    for (int i = 0; i < 3; ++i) AFManager::ReportAfRevenue(0.2, {});
    int purchases = 0;
    for (const auto& [name, values] : platform::AttributionService::LoggedEvents())
        purchases += name == "AFNewPurchase";
    EXPECT_EQ(purchases, 1);
    // Resets the manager before reading the record, so the values checked must come from what was
    // saved. The -1 takes the place of the running sum once the event has gone out.
    AFManager::ResetForTests();
    auto saved = AFManager::GetAfLocalData();
    EXPECT_TRUE(saved->Reported);
    EXPECT_DOUBLE_EQ(saved->ReportOnceValue, -1);

    // Without the section: no threshold event, one warning.
    AFManager::ResetForTests();
    AFManager::SetAfConfigForTests(std::nullopt);
    // The purchase event from the first half is still recorded and would fail the loop below if it
    // were not cleared.
    platform::AttributionService::Reset();
    AFManager::ReportAfRevenue(0.2, {});
    for (const auto& [name, values] : platform::AttributionService::LoggedEvents())
        EXPECT_NE(name, "AFNewPurchase");
}

}  // namespace
}  // namespace game
