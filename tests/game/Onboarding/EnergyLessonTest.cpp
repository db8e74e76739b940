// The energy lesson on a stepped clock: the first time a player is out of energy the store opens with
// its coin button as the tutorial's free top-up, the guide points at it, praises the claim and closes
// the store; the home opens the store again while the lesson is due.
#include "tests/game/Onboarding/OnboardingFixture.h"
#include "tests/game/Store/EnergyStorePages.h"
#include "tests/support/level/KilledAfterWrite.h"

#include "game/Core/PlayerGameDataManager.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Onboarding/HomeOnboardingView.h"
#include "game/Onboarding/OnboardingEnergy.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Store/HeartStoreLayer.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using testing_support::LastOverlay;
using testing_support::RecordingOverlay;

// Plays the lesson on a home scene with its store pages, checking state kept in three places: the
// pending mark in the player's progress, the energy and claimed flag in the asset records, and the
// rule the runner shows. SetUp spends the whole balance, so a test starts at zero energy and
// usually enters through OpenForInsufficientEnergy. Time moves only through StepFrames and
// StepSeconds, so checks placed before a step see what a call did at once. Where a test drops a
// manager's cache first, the next read shows what was stored rather than what was still in memory.
class EnergyLessonTest : public onboarding_testing::OnboardingTest {
  protected:
    // The base setup comes first because the overlay needs dataDir_, and the configuration is in
    // place before the scene loads and its home view starts. The ad manager is reset here and in
    // TearDown because its state is static and would otherwise pass from one test to the next.
    void SetUp() override {
        OnboardingTest::SetUp();
        testing_support::InstallRecordingOverlay(dataDir_.path() / "content");
        Configure(std::string(R"({"Enabled":true,"OperationGuidesEnabled":true})"));
        RewardedAdManager::ResetForTests();
        engine::SceneManager::RegisterScene("HomeScene", [](engine::Scene&) {
            engine::ConstructionScope scope;
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
            engine::GameObject::Create("Home", canvas->transform())->AddComponent<HomeOnboardingView>();
            testing_store::BuildPagesWithEnergyStore(canvas->transform());
        });
        engine::SceneManager::LoadScene("HomeScene");
        StepFrames(2);
        // The tests use OnboardingRunner::Instance() without a null check. A fatal failure in
        // SetUp makes gtest skip the test body, so a missing runner is reported here instead of
        // crashing there.
        ASSERT_NE(OnboardingRunner::Ensure(), nullptr);
        // Out of energy.
        UserAssetsController::UseUserAssetsEnergyDatas(UserAssetsController::GetUserAssetsEnergyDatas());
    }
    void TearDown() override {
        RewardedAdManager::ResetForTests();
        OnboardingTest::TearDown();
    }
    static bool StoreOpen() { return Pages::Instance()->IsLayerActive(LAYERS::HEART); }
    // Finds the layer by the name of its child object, with no null checks on the way, so the
    // pages must exist and hold a child named "HEART". Tests also call it before they have opened
    // the store.
    static HeartStoreLayer* Store() {
        return Pages::Instance()->transform()->Find("HEART")->gameObject()->GetComponent<HeartStoreLayer>();
    }
    // ActiveRule is empty while no guide runs, so presence is tested before the comparison.
    // Another guide being active counts as not shown.
    static bool Shown() {
        const auto shown = OnboardingRunner::ActiveRule();
        return shown && *shown == OnboardingEnergy::GuideId;
    }
    // Hides the page directly, without telling the lesson. The lesson has to notice by itself, so
    // callers step frames before checking how it reacted.
    static void CloseStore() { Pages::Instance()->Hide(LAYERS::HEART, true); }
};

TEST_F(EnergyLessonTest, EnergyLessonIsMarkedOnlyTheFirstTimeThePlayerIsOutOfEnergyAndTheStoreAlwaysOpens) {
    // One row of starting conditions. The last field is the expected answer of the saved mark,
    // Pending and ProtectWindow alike, since the three must agree.
    struct Case {
        const char* name;
        const char* onboarding;
        int energy;
        bool infinite;
        bool claimed;
        bool pending;
    };
    // The first row is the only pending one, and each later row changes a single condition of it,
    // for example energy 3 instead of 0. A failing row therefore names the condition that was
    // ignored.
    const Case cases[] = {
        {"out of energy: pending", R"({"Enabled":true,"OperationGuidesEnabled":true})", 0, false, false,
         true},
        {"\"InfiniteEnergy\" is never pending", R"({"Enabled":true,"OperationGuidesEnabled":true})", 0, true,
         false, false},
        {"energy left", R"({"Enabled":true,"OperationGuidesEnabled":true})", 3, false, false, false},
        {"the top-up was claimed before", R"({"Enabled":true,"OperationGuidesEnabled":true})", 0, false, true,
         false},
        {"the lesson's rule off",
         R"({"Enabled":true,"OperationGuidesEnabled":true,"Rules":[{"Trigger":12,"Enabled":false}]})", 0,
         false, false, false},
        {"operation guides off", R"({"Enabled":true,"OperationGuidesEnabled":false})", 0, false, false,
         false},
    };
    auto& assets = UserAssetsManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(std::string(c.onboarding));
        // The rows share one fixture, so progress is cleared for each. Otherwise the mark set by
        // the first row would still be there in the second and make it look pending.
        Progress().EnergyRestorePending = false;
        Progress().CompletedGuides.clear();
        assets.energy().energy = c.energy;
        assets.energy().onboardingRestoreClaimed = c.claimed;
        assets.privilegeData().clear();
        if (c.infinite) {
            UserAssetsPrivilegeModel infinite;
            infinite.id = "InfiniteEnergy";
            assets.privilegeData().push_back(infinite);
        }
        OnboardingEnergy::OpenForInsufficientEnergy();
        EXPECT_EQ(Progress().EnergyRestorePending, c.pending);
        EXPECT_EQ(OnboardingEnergy::Pending(), c.pending);
        EXPECT_EQ(OnboardingEnergy::ProtectWindow(), c.pending);
        EXPECT_TRUE(StoreOpen()) << "the store opens in every case";
        if (c.pending) {
            // The mark was saved: the stored player data holds it.
            PlayerGameDataManager::ResetCacheForTests();
            EXPECT_TRUE(Progress().EnergyRestorePending);
        }
        // The store must be closed before the next row, or StoreOpen would still be true from this
        // one and its check would prove nothing.
        CloseStore();
        StepFrames(2);
    }
    assets.privilegeData().clear();
}

TEST_F(EnergyLessonTest, EnergyLessonPointsAtTheCoinButtonPraisesTheClaimAndClosesTheStore) {
    ASSERT_NE(Store()->btnCoin.get(), nullptr);
    Store()->btnCoin->onClick().Invoke();
    EXPECT_FALSE(UserAssetsManager::Instance().OnboardingEnergyClaimed()) << "not pending: a purchase";

    OnboardingEnergy::OpenForInsufficientEnergy();
    ASSERT_TRUE(OnboardingEnergy::TeachingPending());
    EXPECT_TRUE(OnboardingController::HomeGuidesPending()) << "the home holds back its popups";
    // Before the lesson shows, the coin button gives nothing: the guide teaches it first.
    EXPECT_FALSE(OnboardingEnergy::Claim(Store()));
    // Gives the guide time to appear and settle into WaitingForAction, the phase in which the next
    // click counts as the claim.
    StepSeconds(2.0);
    ASSERT_TRUE(Shown());
    RecordingOverlay* overlay = LastOverlay();
    ASSERT_NE(overlay, nullptr);
    // The overlay records its calls as text. A count of exactly one also shows that the guide is
    // not shown anew on each frame.
    EXPECT_EQ(overlay->Count("show strong " + OnboardingLocalization::Get("EnergyRestore")), 1);
    EXPECT_EQ(overlay->tracked, OnboardingTarget::Find(OnboardingEnergy::GuideId)->Rect());
    ASSERT_EQ(OnboardingRunner::Instance()->Phase(), OnboardingPhase::WaitingForAction);

    // The same button as at the start of the test, now giving energy: 0 becomes 10. No frame is
    // stepped before the checks, so the payment, the Success phase, the finished guide and the
    // cleared mark must all happen within the click.
    Store()->btnCoin->onClick().Invoke();
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 10);
    EXPECT_EQ(OnboardingRunner::Instance()->Phase(), OnboardingPhase::Success);
    EXPECT_EQ(overlay->Count("success " + OnboardingLocalization::Get("EnergyRestored")), 1);
    EXPECT_TRUE(OnboardingController::GuideDone(OnboardingEnergy::GuideId));
    EXPECT_FALSE(Progress().EnergyRestorePending);
    // The praise holds its time with the store open, then the guide leaves and the store closes.
    const float praise = OnboardingController::GuideConfig().SuccessTime();
    // The waits follow the configured praise time. With a praise of 2 seconds, this stops at 1
    // second, still inside it, and the next step ends at 4 seconds, well past it.
    StepSeconds(praise * 0.5);
    EXPECT_TRUE(StoreOpen());
    EXPECT_EQ(overlay->Count("exit"), 0);
    StepSeconds(praise + 1.0);
    EXPECT_EQ(overlay->Count("exit"), 1);
    EXPECT_FALSE(StoreOpen());
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
    // Saved together: the stored records hold the energy and the finished lesson.
    PlayerGameDataManager::ResetCacheForTests();
    EXPECT_TRUE(OnboardingController::GuideDone(OnboardingEnergy::GuideId));
    // Once per player: out of energy again, the store opens as a store.
    UserAssetsController::UseUserAssetsEnergyDatas(UserAssetsController::GetUserAssetsEnergyDatas());
    OnboardingEnergy::OpenForInsufficientEnergy();
    EXPECT_FALSE(OnboardingEnergy::Pending());
}

TEST_F(EnergyLessonTest, EnergyLessonHomeReopensTheStoreAndARefusedTopUpStaysPending) {
    OnboardingEnergy::OpenForInsufficientEnergy();
    StepSeconds(1.0);
    ASSERT_TRUE(Shown());
    // The player closes the store: the lesson drops, and the home opens the store again.
    CloseStore();
    StepFrames(2);
    EXPECT_FALSE(Shown());
    // Two frames were enough for the lesson to drop. Reopening is the home's work and gets half a
    // second more.
    StepSeconds(0.5);
    EXPECT_TRUE(StoreOpen()) << "the tutorial reopened the store at home";
    StepSeconds(2.0);
    ASSERT_TRUE(Shown());
    // The asset store declines (its record cannot be saved): nothing is paid, the store stays
    // protected and the lesson stays shown and pending.
    OnboardingRunner* runner = OnboardingRunner::Instance();
    ASSERT_EQ(runner->Phase(), OnboardingPhase::WaitingForAction);
    engine::Storage::SaveGames().InjectFaults({0, 28 /* ENOSPC */, 0});
    EXPECT_FALSE(OnboardingEnergy::Claim(Store()));
    // The fault is lifted before the checks, so that later saves, including the second claim, can
    // succeed.
    engine::Storage::SaveGames().InjectFaults({0, 0, 0});
    EXPECT_FALSE(UserAssetsManager::Instance().OnboardingEnergyClaimed());
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 0);
    EXPECT_TRUE(OnboardingEnergy::Pending());
    EXPECT_TRUE(OnboardingEnergy::ProtectWindow());
    EXPECT_FALSE(OnboardingController::GuideDone(OnboardingEnergy::GuideId));
    // Frames pass after the refusal to show that the next updates do not drop the lesson either.
    StepFrames(2);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Store()->tutorialAppearance);
    // Then it goes through.
    EXPECT_TRUE(OnboardingEnergy::Claim(Store()));
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 10);
}

TEST_F(EnergyLessonTest, EnergyLessonTopUpKilledAfterAnyWriteIsWholeOrAbsent) {
    OnboardingEnergy::OpenForInsufficientEnergy();
    StepSeconds(2.0);
    ASSERT_TRUE(Shown());
    ASSERT_EQ(OnboardingRunner::Instance()->Phase(), OnboardingPhase::WaitingForAction);
    // The records as the next start reads them: 0 nothing of the top-up, 1 all of it, 2 a mix.
    auto state = [] {
        EXPECT_TRUE(UserAssetsClaimJournal::Recover());
        UserAssetsManager::Instance().ResetCacheForTests();
        PlayerGameDataManager::ResetCacheForTests();
        const int energy = UserAssetsController::GetUserAssetsEnergyDatas();
        const bool claimed = UserAssetsManager::Instance().OnboardingEnergyClaimed();
        const bool done = OnboardingController::GuideDone(OnboardingEnergy::GuideId);
        if (energy == 10 && claimed && done) return 1;
        if (energy == 0 && !claimed && !done) return 0;
        return 2;
    };
    int killAfter = 1;
    int found = 0;
    // Each round lets the claim make one more write before it is killed. The loop ends at the
    // first state that is not 0, or when a run finishes without being killed. Testing found first
    // keeps another claim from starting on a finished lesson.
    for (; found == 0 &&
           testing_support::RunKilledAfterWrite([] { return OnboardingEnergy::Claim(Store()); }, killAfter);
         ++killAfter) {
        SCOPED_TRACE(killAfter);
        found = state();
        EXPECT_NE(found, 2) << "the energy without its finished lesson, or the reverse";
        // Bounds the loop in case the claim is killed every time and never becomes whole.
        ASSERT_LT(killAfter, 40);
    }
    // The increment also runs after the round that found the whole state. Whole after write 2 ends
    // with killAfter at 3 and passes; whole after write 1 ends at 2 and fails.
    EXPECT_GT(killAfter, 2) << "the energy and the lesson are two writes";
    if (found == 0) found = state();  // the last run was not killed
    EXPECT_EQ(found, 1);
}

TEST_F(EnergyLessonTest, EnergyLessonSkippedStillClaimsWithoutAGuide) {
    // Skips are stored under the runner's lesson key, not under the bare guide id.
    Progress().SkippedGuides.push_back(OnboardingRunner::LessonKey(OnboardingEnergy::GuideId));
    OnboardingEnergy::OpenForInsufficientEnergy();
    EXPECT_TRUE(OnboardingEnergy::Pending());
    // Skipping removes only the teaching. The top-up stays pending, so the coin button pays
    // without waiting for a guide, unlike in the taught lesson.
    EXPECT_FALSE(OnboardingEnergy::TeachingPending());
    StepSeconds(1.0);
    EXPECT_FALSE(Shown()) << "no guide for a skipped lesson";
    ASSERT_TRUE(Store()->tutorialAppearance);
    Store()->btnCoin->onClick().Invoke();
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 10);
    EXPECT_TRUE(OnboardingController::GuideDone(OnboardingEnergy::GuideId));
    EXPECT_FALSE(OnboardingEnergy::ProtectWindow());
    // A restart keeps the claim: nothing is offered again.
    OnboardingController::RestartTutorials();
    // Spends the 10 energy again, so a remaining balance cannot be the reason that nothing is
    // pending.
    UserAssetsController::UseUserAssetsEnergyDatas(UserAssetsController::GetUserAssetsEnergyDatas());
    OnboardingEnergy::OpenForInsufficientEnergy();
    EXPECT_FALSE(OnboardingEnergy::Pending());
}

TEST_F(EnergyLessonTest, EnergyLessonReconcileSavesTheClearedMarkOfACompletedLesson) {
    // A claimed top-up whose lesson was completed but whose mark stayed set (an older run).
    OnboardingController::CompleteGuide(OnboardingEnergy::GuideId);
    Progress().EnergyRestorePending = true;
    // The stale mark is written to storage too. Without this, the last check could pass even if
    // Reconcile changed only the copy in memory.
    OnboardingController::Save();
    ASSERT_TRUE(UserAssetsManager::Instance().TryRestoreOnboardingEnergy());
    OnboardingEnergy::Reconcile();
    EXPECT_FALSE(Progress().EnergyRestorePending);
    PlayerGameDataManager::ResetCacheForTests();
    EXPECT_FALSE(Progress().EnergyRestorePending) << "the cleared mark was saved";
}

}  // namespace
}  // namespace game
