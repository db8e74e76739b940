// A watched advert's grant is paid once, whatever happens around it: the answer coming twice or late,
// a native notice beside the reward, a scene change in the second before Completed, a stop after the
// reward event or inside the grant's claim; a skipped or failed advert pays nothing; what a stopped run
// earned is paid after the next boot.
#include "game/Config/ConfigurationManager.h"
#include "game/Core/AnalyticsDeviceId.h"
#include "game/Core/EventManagerServices.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/GameMain.h"
#include "game/Level/Panels/PurchasePanel.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Store/AFManager.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdGrants.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/Pages.h"
#include "tests/game/Economy/EconomyFixture.h"
#include "tests/support/level/KilledAfterWrite.h"

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSdkSimulator.h"
#include "platform/ads/SimulatedAdClients.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/attribution/AttributionService.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using platform::AdSdkSimulator;

// Runs the real advert manager against the simulated SDK and the real economy storage, so a test
// can press the simulator's buttons, stop a run and read what was saved. The managers hold static
// state, which is why they are reset on both sides of each test.
class RewardedAdGrantsTest : public economy_testing::EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        platform::AdSimulatorSettings fast;
        fast.rewardAdDuration = 5;
        fast.loadDelay = 0.1f;
        // Made current before the SDK is reset and before a test starts loading adverts, so the
        // 0.1 s load delay already applies to the first advert.
        platform::AdSimulatorSettings::SetCurrent(fast);
        platform::AdSdk::Reset();
        platform::AnalyticsService::Reset();
        platform::AttributionService::Reset();
        // A constant draw in place of a random one makes the simulator's chance-based outcomes the
        // same in every run.
        AdSdkSimulator::SetDrawForTests([] { return 0.5f; });
        RewardedAdManager::ResetForTests();
        InterstitialAdManager::ResetForTests();
        AFManager::ResetForTests();
        GameplayPause::Reset();
        RewardedAdGrants::ResetForTests();
        // A grant carries just a kind and a text. This registers what paying the panel's kind
        // means, and it has to happen before a test requests or recovers such a grant.
        PurchasePanel::RegisterAdvertGrant();
        UserAssetsController::Init();
    }
    void TearDown() override {
        RewardedAdManager::ResetForTests();
        InterstitialAdManager::ResetForTests();
        RewardedAdGrants::ResetForTests();
        platform::AdSdk::Reset();
        platform::AdSimulatorSettings::Reset();
        AdSdkSimulator::SetDrawForTests({});
        AFManager::ResetForTests();
        EconomyTest::TearDown();
    }
    // The SDK started and its first advert loaded.
    void AdvertReady() {
        // Loading starts here and finishes over time, so a test must step before it can show an
        // advert; 3.5 s leaves ample room for the 0.1 s load.
        RewardedAdManager::InitializeRewardedAds();
        StepSeconds(3.5);
        ASSERT_TRUE(RewardedAdManager::IsAdReady());
    }
    static AdSdkSimulator* Simulator() {
        // The cast is unchecked and relies on the tests running with the editor's rewarded client.
        return static_cast<platform::EditorRewardedVideoClient&>(platform::AdSdk::RewardedVideo()).simulator();
    }
    // Finds the button by its object name, the label followed by "_Button", among inactive
    // children too, and returns at the first match. A failed check here ends this helper but not
    // the calling test, which carries on.
    static void Press(const std::string& label) {
        AdSdkSimulator* s = Simulator();
        ASSERT_TRUE(s && s->currentAdPanel()) << "no advert panel for " << label;
        for (auto* b : s->currentAdPanel()->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == label + "_Button") return b->onClick().Invoke();
        FAIL() << "no button " << label;
    }
    // The prop travels as the name of its enumerator, for example "GO1", the same form in which a
    // saved grant keeps it.
    static RewardedAdGrant PropGrant(PROP prop = PROP::GO1) {
        return RewardedAdGrant{PurchasePanel::kAdvertGrantKind, std::string(engine::json::EnumName(prop))};
    }
    static int Props(PROP prop = PROP::GO1) { return UserAssetsController::GetUserAssetsPropDatas(prop); }
    // Reads the stored record and not the memory of RewardedAdGrants, so it also works after a
    // restart. If nothing was ever saved the list is empty.
    static std::vector<RewardedAdGrantModel> SavedGrants() {
        return Stored<RewardedAdGrantModel>(RewardedAdGrants::kSaveKey).value_or(std::vector<RewardedAdGrantModel>{});
    }
    // A request whose callback counts its Completed answers and the presentations it takes.
    struct Request {
        // The outcome inside is shared: copies of the grant point to the same one, so a test can
        // see through this member that the copy passed to the manager was granted.
        RewardedAdGrant grant = PropGrant();
        int completed = 0;
        int presented = 0;
        std::vector<AdStatus> statuses;
        void Show() {
            auto outcome = grant.outcome;
            RewardedAdManager::ShowRewardedAd(
                [this, outcome](AdStatus status, const std::string&, double) {
                    // Recorded before the filter, so failures and skips are kept too, while the
                    // two counters below react to Completed alone.
                    statuses.push_back(status);
                    if (status != AdStatus::Completed) return;
                    ++completed;
                    // TakePresentation succeeds once for each outcome, so a Completed that comes
                    // twice gives completed 2 but presented 1.
                    if (outcome->TakePresentation()) ++presented;
                },
                AdStage::Default, "PropItem", grant);
        }
    };
};

// Separates paying from presenting: the prop is added at the reward event, while the callback's
// Completed only shows it and may come late or twice.
TEST_F(RewardedAdGrantsTest, RewardedAdGrantPaidAtTheRewardAndPresentedOnceByALateOrRepeatedCompleted) {
    AdvertReady();
    const int before = Props();
    Request first;
    first.Show();
    Press("观看完成");
    // Checked with no time stepped since the press, so the payment has to happen inside the reward
    // event itself.
    EXPECT_EQ(Props(), before + 1) << "paid at the reward, before Completed";
    EXPECT_TRUE(first.grant.outcome->granted);
    EXPECT_EQ(first.completed, 0);

    // The next request begins within the second; the first one's Completed arrives late.
    StepSeconds(3.5);
    Request second;
    second.Show();
    ASSERT_TRUE(RewardedAdManager::AnyBusy());
    // By the end of this step the first request has had its single Completed, while the second
    // advert is still showing. The second outcome must be untouched by it.
    StepSeconds(1.1);
    EXPECT_EQ(first.completed, 1);
    EXPECT_EQ(first.presented, 1);
    EXPECT_FALSE(second.grant.outcome->granted) << "the late answer is the first request's only";
    // The skipped advert adds nothing, so the count stays at one more than at the start.
    Press("跳过广告");
    StepSeconds(1.1);
    EXPECT_EQ(second.completed, 0);
    EXPECT_EQ(Props(), before + 1);

    // An answer that comes twice (a network answering again) grants and presents once.
    RewardedAdManager::SetShowHookForTests([](RewardedAdManager::AdResultCallback done) {
        done(AdStatus::Completed, "获得奖励", 100);
        done(AdStatus::Completed, "获得奖励", 100);
    });
    // The hook answers inside Show, so both Completed calls have arrived by the time it returns.
    Request twice;
    twice.Show();
    EXPECT_EQ(twice.completed, 2);
    EXPECT_EQ(twice.presented, 1);
    EXPECT_EQ(Props(), before + 2);
    const auto saved = SavedGrants();
    // Two entries: the first request and the one answered twice. The skipped request left none,
    // and paid grants stay in the list marked Granted.
    ASSERT_EQ(saved.size(), 2u);
    for (const auto& g : saved) EXPECT_TRUE(g.Granted);
}

TEST_F(RewardedAdGrantsTest, RewardedAdGrantWithNativeSuccessPaysOnceAndASceneChangeInTheSecondLosesNothing) {
    AdvertReady();
    const int before = Props();
    // The native success notice during play beside the reward: one grant.
    Request request;
    request.Show();
    // The native notice comes both before and after the reward press. Together that makes three
    // success signals for one request, and one prop.
    RewardedAdManager::SuccessCallbackFromSDK();
    Press("观看完成");
    RewardedAdManager::SuccessCallbackFromSDK();
    StepSeconds(1.1);
    EXPECT_EQ(Props(), before + 1);
    EXPECT_EQ(request.completed, 1);

    // The level is left in the second between the close and Completed: the screen is gone, the prop
    // stays granted and Completed still reaches the callback.
    StepSeconds(3.5);
    engine::SceneManager::RegisterScene("GrantsElsewhere", [](engine::Scene&) {});
    engine::GameObject* screen = engine::GameObject::Create("PurchaseScreen");
    // A tracking reference that becomes null when the object is destroyed, used to prove that the
    // scene change really removed the screen.
    engine::Ref<engine::GameObject> alive(screen);
    Request leaving;
    leaving.Show();
    Press("观看完成");
    // Loaded with no time stepped after the press, so the change falls between the reward and its
    // Completed.
    engine::SceneManager::LoadScene("GrantsElsewhere");
    StepFrames(2);
    EXPECT_FALSE(alive.get());
    EXPECT_EQ(Props(), before + 2);
    StepSeconds(1.1);
    EXPECT_EQ(leaving.completed, 1);
    ASSERT_TRUE(RewardedAdManager::Existing()) << "the manager lives for the run";
    // The pause taken for the advert must be released even though the scene it began in is gone.
    EXPECT_FALSE(GameplayPause::FullPaused());
}

// Runs each way an advert can end without a reward, then a request made while no advert can load.
// The prop count is compared once at the end, so a payment by one of them would show there.
TEST_F(RewardedAdGrantsTest, RewardedAdGrantSkipFailureOrNativeSuccessBeforePlayPayNothing) {
    struct Case {
        const char* name;
        std::function<void(RewardedAdGrantsTest&)> run;
    };
    const std::vector<Case> cases = {
        {"skipped", [](RewardedAdGrantsTest&) { Press("跳过广告"); }},
        {"display failed",
         [](RewardedAdGrantsTest&) {
             auto error = std::make_shared<platform::AdErrorEventArgs>();
             error->errorCode = "1";
             error->errorMessage = "broken";
             // The failure is passed straight to the manager's handler, because the simulator has
             // no button for it. The simulator's panel is closed afterwards so that it does not
             // stay open into the next case.
             RewardedAdManager::Instance()->OnAdDisplayFailed(nullptr, error);
             Simulator()->CloseAd(true);
         }},
        {"closed without the flag",
         [](RewardedAdGrantsTest&) {
             RewardedAdManager::Instance()->OnAdHidden(
                 nullptr, std::make_shared<platform::AdRewardEventArgs>("", "", false));
             Simulator()->CloseAd(true);
         }},
    };
    AdvertReady();
    const int before = Props();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request request;
        request.Show();
        c.run(*this);
        // Steps past the one second after which Completed would arrive, so its absence means
        // something.
        StepSeconds(1.1);
        EXPECT_EQ(request.completed, 0);
        EXPECT_FALSE(request.grant.outcome->granted);
        // Gives the next advert time to load before the following case asks for one.
        StepSeconds(3.5);
    }
    // No advert ready: the native success before play and a failed load pay nothing either.
    platform::AdSimulatorSettings failing = platform::AdSimulatorSettings::Current();
    // At rate 1 each load fails. The SDK is reset and started again after the change, so the loads
    // that follow run with these settings.
    failing.loadFailureRate = 1;
    platform::AdSimulatorSettings::SetCurrent(failing);
    platform::AdSdk::Reset();
    RewardedAdManager::InitializeRewardedAds();
    StepSeconds(8);
    Request waiting;
    waiting.Show();
    RewardedAdManager::SuccessCallbackFromSDK();
    StepSeconds(2);
    EXPECT_EQ(waiting.completed, 0);
    EXPECT_TRUE(log_->Contains("SuccessCallbackFromSDK"));
    EXPECT_EQ(Props(), before);
    // Covers the whole test: unrewarded requests do not leave even an unpaid entry that a later
    // boot could pay.
    EXPECT_TRUE(SavedGrants().empty());
}

// Repeats the same advert with the run stopped after its first write, then its second, and so on,
// and restarts after each stop. A grant that was saved must be paid exactly once, and one that was
// not saved must pay nothing.
TEST_F(RewardedAdGrantsTest, RewardedAdGrantKilledAfterTheRewardOrInsideItsClaimIsPaidOnceAfterARestart) {
    AdvertReady();
    (void)Props();  // the lists exist before
    Restart();
    const int before = Props();
    // The storage as it was before the advert, including which files did not exist, so that each
    // round can start from the same state.
    const testing_support::SavedFiles start = testing_support::ClaimJournalFiles();
    int earnedKills = 0;
    int killAfter = 1;
    auto watch = [] {
        Request request;
        request.Show();
        Press("观看完成");
        return request.grant.outcome->granted;
    };
    // The loop ends when a run finishes before reaching its write limit. Each write is therefore
    // tried as a stopping point without the test knowing how many there are.
    for (; testing_support::RunKilledAfterWrite(watch, killAfter); ++killAfter) {
        SCOPED_TRACE(killAfter);
        // The next start: the journal put back first, then the left-over grants.
        Restart();
        RewardedAdGrants::ResetForTests();
        // Must come before the saved grants are read or paid: a claim stopped half-way is first
        // undone, so the grant is found unpaid and can be paid in full.
        ASSERT_TRUE(UserAssetsClaimJournal::Recover());
        const auto found = SavedGrants();
        // An empty list means the run stopped before the reward was saved, so nothing is owed and
        // the prop count must stay as it was.
        const bool earned = !found.empty();
        if (earned) {
            EXPECT_FALSE(found.front().Granted) << "a claim stopped half-way was put back";
            ++earnedKills;
        }
        RewardedAdGrants::GrantLeftOver();
        EXPECT_EQ(Props(), before + (earned ? 1 : 0));
        // The second call finds the grant already marked and pays nothing, which is what makes
        // recovery safe to repeat.
        EXPECT_EQ(RewardedAdGrants::GrantLeftOver(), 0) << "granted once";
        EXPECT_EQ(Props(), before + (earned ? 1 : 0));
        // Back to before the advert for the next kill.
        for (const auto& [key, text] : start) {
            // A file that did not exist at the start is deleted, so nothing written by the stopped
            // run reaches the next round.
            if (text)
                engine::Storage::SaveGames().WriteText(key, *text);
            else
                engine::Storage::SaveGames().Delete(key);
        }
        // The files were replaced beneath the loaded state, so the run is restarted to read them
        // again.
        Restart();
        RewardedAdGrants::ResetForTests();
        ASSERT_EQ(Props(), before);
    }
    EXPECT_GE(earnedKills, 2) << "killed after the reward's save and inside the claim";
    // The last round ended the loop before its files were put back, so its payment is still
    // stored. Reading it after a restart shows that it was saved and not just held in memory.
    Restart();
    RewardedAdGrants::ResetForTests();
    EXPECT_EQ(Props(), before + 1) << "the run that was not killed paid once";
}

// Writes an unpaid grant straight into storage, as a stopped run would leave it, and lets the
// game's own start-up pay it instead of calling GrantLeftOver first.
TEST_F(RewardedAdGrantsTest, RewardedAdGrantLeftByAStoppedRunIsPaidOnceAfterABoot) {
    RewardedAdGrantModel owed;
    owed.RequestId = "stopped-run";
    owed.Kind = PurchasePanel::kAdvertGrantKind;
    owed.Data = "GO3";
    ASSERT_TRUE(SaveRecords::Save(RewardedAdGrants::kSaveKey, std::vector<RewardedAdGrantModel>{owed}));
    Restart();
    RewardedAdGrants::ResetForTests();
    const int before = Props(PROP::GO3);

    game::Install(GameOptions{});
    engine::SceneManager::RegisterScene("GrantsBoot", [](engine::Scene&) {});
    engine::Runtime::Boot("GrantsBoot");
    // If the configuration is not ready after the boot, three frames must pass without a payment
    // before the test marks it ready.
    if (!AppConfig::IsReady()) {
        StepFrames(3);
        EXPECT_EQ(Props(PROP::GO3), before) << "the grant waits for the configuration";
        ConfigurationManager::Instance()->MarkReadyForTesting();
    }
    StepFrames(3);
    EXPECT_EQ(Props(PROP::GO3), before + 1);
    ASSERT_EQ(SavedGrants().size(), 1u);
    EXPECT_TRUE(SavedGrants().front().Granted);
    // More frames and an explicit call after the payment must add nothing, so the start-up pays
    // the grant once and not on each frame.
    StepFrames(3);
    EXPECT_EQ(RewardedAdGrants::GrantLeftOver(), 0);
    EXPECT_EQ(Props(PROP::GO3), before + 1);

    // The full boot installs services that the fixture's own set-up does not, so they are taken
    // down here and do not reach the next test.
    EventManagerServices::Reset();
    PagesServices::Reset();
    AnalyticsDeviceId::SetSource(nullptr);
}

}  // namespace
}  // namespace game
