// The lesson runner on a stepped clock, over a recording guide overlay: presentation and priorities,
// phases and their timings, standing down for adverts and lost focus, the skip dialog's timer shifts.
#include "game/Level/Gifts/Object.h"
#include "game/Level/Gifts/ObjectHighlight.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingChoiceDialog.h"
#include "game/Onboarding/OnboardingInputGuard.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"
#include "tests/game/Onboarding/OnboardingFixture.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using game::GameplayPause;
using game::OnboardingPhase;
using game::OnboardingRule;
using game::OnboardingRunner;
using testing_support::LastOverlay;

// The tests step frames by hand and read the result from two places: the runner's state (active
// rule, phase, pauses) and the calls noted by a recording overlay that stands in for the real
// guide. A lesson reaches the runner either through an evaluation hook, which presents it again on
// each tick, or through a direct call of Present, which shows it once. With the hook in place a
// cleared lesson comes back by itself as soon as it may; with a direct call it stays gone.
// Configure comes first in each test, since the rules and timings are taken from it.
class OnboardingRunnerTest : public onboarding_testing::OnboardingTest {
  protected:
    // The base goes first because its SetUp resets the runner; the overlay and the evaluation hook
    // are installed on top of that clean state.
    void SetUp() override {
        OnboardingTest::SetUp();
        testing_support::InstallRecordingOverlay(dataDir_.path() / "content");
        // The lesson families stay out: each test presents its own lessons.
        OnboardingRunner::SetEvaluationForTests([](OnboardingRunner&) {});
    }
    // Focus belongs to the whole application, so it is given back here wherever a test ended. The
    // base then resets the runner and removes the overlay.
    void TearDown() override {
        engine::Application::NotifyFocus(true);
        OnboardingTest::TearDown();
    }
    // Creates the runner on the first call and returns the same one afterwards. A null is reported
    // as a failure but does not stop the test.
    OnboardingRunner* Runner() {
        OnboardingRunner* runner = OnboardingRunner::Ensure();
        EXPECT_NE(runner, nullptr);
        return runner;
    }
    // A target on a canvas, usable by a lesson.
    game::OnboardingTarget* MakeTarget(const std::string& key) {
        // The canvas is made on first use and shared, so all targets of a test are siblings below
        // it; the input tests depend on that.
        if (!canvas_) canvas_ = engine::UIFactory::CreateCanvas("LessonCanvas");
        engine::GameObject* go =
            engine::UIFactory::CreateImage(key, canvas_->transform(), "UI/White", {100, 100})->gameObject();
        return game::OnboardingTarget::Bind(go->transform(), key);
    }
    // Returns a copy, so a test may change strength, priority or completion without touching the
    // built-in rules.
    static OnboardingRule RuleOf(const std::string& id) { return OnboardingRule::Defaults()[Index(id)]; }
    static size_t Index(const std::string& id) {
        const auto rules = OnboardingRule::Defaults();
        for (size_t i = 0; i < rules.size(); ++i)
            if (rules[i].Id == id) return i;
        // An unknown id ends up at the first rule, failure-growth, without a failure, so pass only
        // ids from the built-in list.
        return 0;
    }
    // Every tick presents the first-home lesson on its target, as the home chapter lesson would.
    void EvaluateFirstHome(game::OnboardingTarget* target) {
        // The target is captured as a bare pointer and must live as long as the hook is installed.
        // The rule is looked up afresh on each run, so a lesson skipped in the meantime is
        // presented as null. The pointer handed to Present leads into a local and is valid only
        // during that call.
        OnboardingRunner::SetEvaluationForTests([target](OnboardingRunner& runner) {
            const auto rule = OnboardingRunner::Rule("first-home");
            runner.Present(rule ? &*rule : nullptr, "Welcome", "start", target, nullptr, false);
        });
    }
    // One second is enough to pass both the arrival (0.55 s built in) and the explanation: the
    // phase test below is already waiting after 0.94 s.
    void ToWaiting() { StepSeconds(1.0, 0.02f); }
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(OnboardingRunnerTest, OnboardingRunnerIsThePersistentAngelOnboardingAndStaysSilentWithoutArt) {
    Configure(std::nullopt);
    OnboardingRunner* runner = Runner();
    EXPECT_EQ(runner->gameObject()->name(), "AngelOnboarding");
    EXPECT_EQ(OnboardingRunner::Ensure(), runner) << "one instance";
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
    // Without the art record no overlay is built and nothing shows.
    testing_support::UninstallRecordingOverlay();
    // The hook offers a lesson on a valid target, so the missing overlay is the only reason left
    // for nothing to show.
    EvaluateFirstHome(MakeTarget("start"));
    StepSeconds(0.5);
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
    EXPECT_FALSE(OnboardingRunner::CanShowLessons());
    EXPECT_FALSE(OnboardingRunner::NeedsHomeGuide()) << "no lesson is due while none could show";
}

TEST_F(OnboardingRunnerTest, OnboardingRunnerStepsALessonThroughItsPhasesAndKeepsItsPhaseWhenPresentedAgain) {
    Configure(std::nullopt);
    game::OnboardingTarget* target = MakeTarget("start");
    EvaluateFirstHome(target);
    OnboardingRunner* runner = Runner();
    // Two frames of 0.02 s let the runner evaluate once, while 0.04 s is still far from the end of
    // the 0.55 s arrival.
    StepFrames(2, 0.02f);
    ASSERT_EQ(OnboardingRunner::ActiveRule(), std::optional<std::string>("first-home"));
    EXPECT_EQ(runner->Phase(), OnboardingPhase::Arriving);
    EXPECT_TRUE(OnboardingRunner::StrongActive());
    EXPECT_TRUE(log_->Contains("[OnboardingRunner] show first-home Welcome start"));
    EXPECT_EQ(LastOverlay()->Count("show strong " + game::OnboardingLocalization::Get("Welcome") +
                                   " confirm=0 Continue"),
              1);
    EXPECT_FALSE(GameplayPause::TimersPaused()) << "no explanation pause at home";
    // 0.6 s more passes the arrival time, and the next 0.3 s passes the explanation.
    StepSeconds(0.6, 0.02f);
    EXPECT_EQ(runner->Phase(), OnboardingPhase::Explaining);
    StepSeconds(0.3, 0.02f);
    EXPECT_EQ(runner->Phase(), OnboardingPhase::WaitingForAction);
    EXPECT_TRUE(GameplayPause::TimersPaused()) << "the rule's pause while it waits";
    // Presented again every 0.1 s with the same keys: one show, the phase runs on.
    StepSeconds(1.0, 0.02f);
    // The hook has run about ten times in that second. Presenting the lesson already shown must
    // not restart it, or it would never get past its arrival.
    EXPECT_EQ(LastOverlay()->Count("show"), 1);
    EXPECT_EQ(runner->Phase(), OnboardingPhase::WaitingForAction);
    EXPECT_GT(LastOverlay()->Count("track"), 10) << "the target is followed every frame";

    // Its completion praises it; after the success time it departs and is done.
    OnboardingRunner::SetEvaluationForTests({});
    OnboardingRunner::Notify("level-ready");
    // No frame has been stepped since the notice: the praise starts, and the timers are released,
    // inside Notify itself.
    EXPECT_EQ(runner->Phase(), OnboardingPhase::Success);
    EXPECT_FALSE(GameplayPause::TimersPaused());
    EXPECT_EQ(LastOverlay()->Count("success " + game::OnboardingLocalization::Get("Praise")), 1);
    // 0.7 s covers the built-in success time of 0.65 s. The departure adds no wait here because
    // the recording overlay finishes its exit at once.
    StepSeconds(0.7, 0.02f);
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
    EXPECT_TRUE(log_->Contains("[OnboardingRunner] done first-home"));

    // A strong lesson whose target goes away is dropped at once.
    EvaluateFirstHome(target);
    StepFrames(6, 0.02f);  // the next tick
    ASSERT_TRUE(OnboardingRunner::ActiveRule());
    // Without the hook nothing can bring the lesson back, so the check sees the drop itself.
    OnboardingRunner::SetEvaluationForTests({});
    target->gameObject()->SetActive(false);
    StepFrames(2, 0.02f);
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
}

// The first match's guide follows its gift through the level's own camera (the picker's), which draws
// the box; the main camera shows the interface.
TEST_F(OnboardingRunnerTest, OnboardingRunnerTracksTheAllowedGiftThroughTheLevelsCamera) {
    Configure(std::nullopt);
    engine::Camera* level = nullptr;
    game::Object* gift = nullptr;
    {
        engine::ConstructionScope scope;
        // A second camera carries the main flag, so that following the gift through the main
        // camera would give a different result from following it through the picker's.
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->SetIsMainCamera(true);
        level = engine::GameObject::Create("LevelCamera")->AddComponent<engine::Camera>();
        engine::GameObject::Create("Picker")->AddComponent<game::ObjectHighlight>()->mainCamera = level;
        gift = engine::GameObject::Create("Gift")->AddComponent<game::Object>();
    }
    // Guards the point of the test: if both were one camera, the last check would pass whichever
    // the runner used.
    ASSERT_NE(engine::Camera::main(), level);
    // The lesson points at an object in the level, so the interface target is null and the gift is
    // given instead.
    OnboardingRunner::SetEvaluationForTests([gift](OnboardingRunner& runner) {
        const auto rule = OnboardingRunner::Rule("first-match");
        runner.Present(rule ? &*rule : nullptr, "Match", "gift", nullptr, gift, false);
    });
    Runner();
    StepFrames(4, 0.02f);
    ASSERT_EQ(OnboardingRunner::ActiveRule(), std::optional<std::string>("first-match"));
    EXPECT_GT(LastOverlay()->Count("track-world"), 0);
    EXPECT_EQ(LastOverlay()->worldCamera, level);
}

TEST_F(OnboardingRunnerTest, OnboardingRunnerPrioritiesDecideWhichLessonStays) {
    Configure(std::nullopt);
    game::OnboardingTarget* target = MakeTarget("dock");
    struct Case {
        const char* name;
        bool shownStrong;
        int shownPriority;
        int nextPriority;
        bool replaced;
    };
    // The newcomer is strong in every case. It wins with a higher or an equal priority, so 110
    // replaces 110, while 100 cannot replace 110.
    const Case cases[] = {{"weak 5 by strong 50", false, 5, 50, true},
                          {"strong 110 over 100", true, 110, 100, false},
                          {"strong 110 by 110", true, 110, 110, true}};
    OnboardingRunner* runner = Runner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the lesson left from the case before would still be up and would take part
        // in the comparison.
        runner->Clear();
        OnboardingRule shown = RuleOf("opening-hint");
        shown.Strong = c.shownStrong;
        shown.Priority = c.shownPriority;
        OnboardingRule next = RuleOf("dock-danger");
        next.Strong = true;
        next.Priority = c.nextPriority;
        runner->Present(&shown, shown.TextKey, "dock", target, nullptr, false);
        // No frame passes between the two calls, so the choice is made within Present.
        runner->Present(&next, next.TextKey, "dock", target, nullptr, false);
        EXPECT_EQ(OnboardingRunner::ActiveRule(),
                  std::optional<std::string>(c.replaced ? "dock-danger" : "opening-hint"));
    }
}

TEST_F(OnboardingRunnerTest, OnboardingRunnerClearsForAnAdvertAndPresentsTheLessonAgainAfterIt) {
    Configure(std::nullopt);
    EvaluateFirstHome(MakeTarget("start"));
    OnboardingRunner* runner = Runner();
    ToWaiting();
    ASSERT_EQ(runner->Phase(), OnboardingPhase::WaitingForAction);
    ASSERT_TRUE(GameplayPause::TimersPaused());

    // A rewarded advert asked for: cleared at once, its pause released; back from Arriving once it ends.
    game::RewardedAdManager* rewarded = game::RewardedAdManager::Instance();
    rewarded->SetBusyForTests(true);
    StepFrames(2, 0.02f);
    ASSERT_TRUE(game::RewardedAdManager::AnyBusy());
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
    // The advert may hold a full pause of its own, so that one is allowed; only paused timers
    // without a full pause would point to a leftover from the lesson.
    EXPECT_FALSE(GameplayPause::TimersPaused() && !GameplayPause::FullPaused()) << "no lesson pause is left";
    // The hook goes on offering the lesson while the advert is busy, yet no second show may be
    // recorded.
    EXPECT_EQ(LastOverlay()->Count("show"), 1);
    StepSeconds(1.5, 0.02f);
    rewarded->SetBusyForTests(false);
    StepSeconds(1.5, 0.02f);
    ASSERT_FALSE(game::RewardedAdManager::AnyBusy());
    EXPECT_EQ(OnboardingRunner::ActiveRule(), std::optional<std::string>("first-home"));
    EXPECT_EQ(LastOverlay()->Count("show"), 2) << "shown anew";

    // An interstitial on screen does the same.
    game::InterstitialAdManager* interstitial = game::InterstitialAdManager::Instance();
    interstitial->SetShowingForTests(true);
    StepFrames(2, 0.02f);
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
    interstitial->SetShowingForTests(false);
    // 0.2 s is longer than the 0.1 s between ticks, so the lesson is back, but shorter than the
    // 0.55 s arrival, so it must still be arriving.
    StepFrames(10, 0.02f);
    // The first show, one after the rewarded advert and one after the interstitial.
    EXPECT_EQ(LastOverlay()->Count("show"), 3);
    EXPECT_EQ(runner->Phase(), OnboardingPhase::Arriving);
}

TEST_F(OnboardingRunnerTest, OnboardingRunnerLosingFocusAtHomeFreezesNothing) {
    Configure(std::nullopt);
    EvaluateFirstHome(MakeTarget("start"));
    Runner();
    ToWaiting();
    // Taken before focus is lost, so that the later check compares with the scale the game really
    // had, whatever it was.
    const float scale = engine::Time::timeScale();
    engine::Application::NotifyFocus(false);
    StepFrames(3, 0.02f);
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
    EXPECT_FALSE(GameplayPause::FullPaused()) << "no level: game time runs on";
    EXPECT_EQ(engine::Time::timeScale(), scale);
    engine::Application::NotifyFocus(true);
    StepFrames(3, 0.02f);
    EXPECT_TRUE(OnboardingRunner::ActiveRule());
}

TEST_F(OnboardingRunnerTest, OnboardingRunnerInALevelFreezesTimeWhileOutOfFocusAndStandsBackForTheSettings) {
    Configure(std::nullopt);
    // The level's HUD, bare: what the runner asks of it is that it exists and its settings panel.
    engine::GameObject* hudObject = engine::GameObject::Create("GamePanel");
    // The presence of this panel is what makes the runner treat the scene as a level; the tests
    // without it count as home.
    auto* hud = hudObject->AddComponent<game::GamePanel>();
    engine::GameObject* settings = engine::GameObject::Create("SetPanel");
    settings->SetActive(false);
    hud->SetPanel = settings;
    ASSERT_EQ(game::GamePanel::Instance(), hud);
    EvaluateFirstHome(MakeTarget("start"));
    OnboardingRunner* runner = Runner();
    StepFrames(2, 0.02f);
    ASSERT_TRUE(OnboardingRunner::ActiveRule());
    // The same first-home lesson left the timers running at this point at home. Its full
    // explanation pause takes effect only in a level.
    EXPECT_TRUE(GameplayPause::FullPaused()) << "a strong lesson's explanation pause in a level";
    ToWaiting();
    EXPECT_FALSE(GameplayPause::FullPaused()) << "the rule's own pause (timers) once it waits";
    EXPECT_TRUE(GameplayPause::TimersPaused());

    engine::Application::NotifyFocus(false);
    // Losing focus clears the lesson, and its pause with it, so the full pause found here is one
    // the runner takes for the lost focus.
    StepFrames(2, 0.02f);
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
    EXPECT_TRUE(GameplayPause::FullPaused()) << "out of focus in a level: game time stands";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Application::NotifyFocus(true);
    StepFrames(2, 0.02f);
    ASSERT_TRUE(OnboardingRunner::ActiveRule()) << "back in focus, the lesson comes again";
    EXPECT_EQ(runner->Phase(), OnboardingPhase::Arriving);

    // With the settings panel open no lesson shows, and the shown one is cleared.
    settings->SetActive(true);
    StepFrames(2, 0.02f);
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
    // Several ticks pass and each offers the lesson, so its absence means the runner refuses it
    // while the panel is open.
    StepSeconds(0.5, 0.02f);
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
    EXPECT_FALSE(GameplayPause::TimersPaused()) << "every pause of the runner released";
    // Time is back at normal speed: neither the lesson's pause nor the earlier one for lost focus
    // is left behind.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    settings->SetActive(false);
    StepSeconds(0.2, 0.02f);
    EXPECT_TRUE(OnboardingRunner::ActiveRule());
}

TEST_F(OnboardingRunnerTest, OnboardingRunnerSkipDialogOpenForTenSecondsDoesNotCountAgainstATwoSecondHold) {
    Configure(std::nullopt);
    EvaluateFirstHome(MakeTarget("start"));
    OnboardingRunner* runner = Runner();
    ToWaiting();
    const float holdStart = static_cast<float>(engine::Time::unscaledTime());
    // Both fields hold start times on the unscaled clock, which runs on while the dialog is open.
    // They must be moved by the time it was open, or ten seconds of deciding would use up the
    // hold.
    runner->celebrationHoldAt = holdStart;  // a celebration message holds for 2 s from here
    runner->dangerSince = holdStart;
    runner->OpenSkipDialog();
    game::OnboardingChoiceDialog* dialog = game::OnboardingChoiceDialog::Current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(runner->SkipDialog(), dialog);
    EXPECT_EQ(LastOverlay()->Count("suspend 1"), 1);
    const OnboardingPhase phase = runner->Phase();
    StepSeconds(10.0, 0.05f);
    EXPECT_EQ(runner->Phase(), phase) << "the lesson stands while the player decides";
    dialog->Choose(2);  // keep teaching
    EXPECT_EQ(game::OnboardingChoiceDialog::Current(), nullptr);
    EXPECT_EQ(runner->SkipDialog(), nullptr);
    EXPECT_EQ(LastOverlay()->Count("suspend 0"), 1);
    // Example: a start of t becomes about t + 10 when the dialog closes at t + 10, so none of the
    // 2 s has been used. The tolerance leaves room for the 0.05 s frames.
    EXPECT_NEAR(runner->celebrationHoldAt - holdStart, 10.0f, 0.1f) << "the rest of the 2 s still to come";
    EXPECT_NEAR(runner->dangerSince - holdStart, 10.0f, 0.1f);
    EXPECT_TRUE(OnboardingRunner::ActiveRule());

    // Skipping this lesson records its key, saves, and sends it away.
    runner->OpenSkipDialog();
    ASSERT_NE(game::OnboardingChoiceDialog::Current(), nullptr);
    // The skip is recorded and the lesson leaves within this call; no frame is stepped before the
    // checks.
    game::OnboardingChoiceDialog::Current()->Choose(0);
    EXPECT_TRUE(game::OnboardingController::GuideSkipped("first-home"));
    EXPECT_EQ(runner->Phase(), OnboardingPhase::Waiting) << "departed (the recording overlay exits at once)";
    StepSeconds(0.5, 0.02f);
    // The hook is still running, but the skipped rule is no longer found, so it now presents null.
    EXPECT_FALSE(OnboardingRunner::ActiveRule()) << "a skipped lesson's rule is off";
}

TEST_F(OnboardingRunnerTest, OnboardingRunnerShowsPraiseForAtLeastATenthOfASecondWhenSuccessSecondsIsZero) {
    Configure(std::string(R"({"SuccessSeconds":0})"));
    EvaluateFirstHome(MakeTarget("start"));
    OnboardingRunner* runner = Runner();
    ToWaiting();
    OnboardingRunner::SetEvaluationForTests({});
    // The overlay normally exits at once, which would hide the Departing phase; holding the exit
    // makes it visible until FinishExit.
    LastOverlay()->holdExits = true;
    runner->Succeed();
    // The floor for the success time is 0.1 s: after 0.06 s the praise still stands, after 0.12 s
    // in all it is over.
    StepSeconds(0.06, 0.02f);
    EXPECT_EQ(runner->Phase(), OnboardingPhase::Success);
    StepSeconds(0.06, 0.02f);
    EXPECT_EQ(runner->Phase(), OnboardingPhase::Departing);
    EXPECT_FALSE(OnboardingRunner::StrongActive()) << "a departing lesson blocks nothing";
    // The runner leaves Departing when the overlay reports that its exit is finished, not after a
    // time of its own.
    LastOverlay()->FinishExit();
    EXPECT_EQ(runner->Phase(), OnboardingPhase::Waiting);
}

TEST_F(OnboardingRunnerTest, OnboardingRunnerNoticesGiftPickedNeverPraisesAndAnotherGiftsUpgradeDoesNothing) {
    Configure(std::nullopt);
    game::OnboardingTarget* dock = MakeTarget("dock");
    OnboardingRunner* runner = Runner();
    StepFrames(2, 0.02f);
    // A remote rule may end a strong lesson on "gift-picked": it is still never praised for it.
    OnboardingRule picked = RuleOf("dock-danger");
    picked.Strong = true;
    // The completion now matches the notice sent below, so only the special treatment of this
    // notice can keep the lesson from ending.
    picked.Completion = "gift-picked";
    runner->Present(&picked, picked.TextKey, "dock", dock, nullptr, false);
    ToWaiting();
    OnboardingRunner::Notify("gift-picked");
    EXPECT_EQ(runner->Phase(), OnboardingPhase::WaitingForAction);
    EXPECT_EQ(LastOverlay()->Count("success"), 0);
    // The pick is remembered although the lesson ignores it.
    EXPECT_TRUE(runner->GiftPicked());
    // The opening hint is sent away by a pick, without praise.
    runner->Clear();
    const OnboardingRule hint = RuleOf("opening-hint");
    // Presented and dismissed without a frame in between: a pick sends the hint away even before
    // it is waiting.
    runner->Present(&hint, hint.TextKey, "dock", dock, nullptr, false);
    OnboardingRunner::Notify("gift-picked");
    EXPECT_FALSE(OnboardingRunner::ActiveRule());
    EXPECT_EQ(LastOverlay()->Count("success"), 0);

    // The upgrade lesson ends only on its own gift, raised above the level it had when chosen.
    Progress().UpgradeGiftId = 1004;
    Progress().UpgradeGiftInitialLevel = 5;
    const OnboardingRule upgrade = RuleOf("third-date");
    runner->Present(&upgrade, upgrade.TextKey, "gift-entry", dock, nullptr, false);
    ToWaiting();
    // The first notice names another gift. The second names the right one, whose level is still
    // not above 5. Neither may complete the lesson or mark it as done.
    OnboardingRunner::Notify("gift-upgraded", 1001);
    OnboardingRunner::Notify("gift-upgraded", 1004);  // its level is not above 5
    EXPECT_EQ(runner->Phase(), OnboardingPhase::WaitingForAction);
    EXPECT_FALSE(game::OnboardingController::GuideDone("gift-upgraded"));
    // Notices with operation guides off do nothing at all.
    Configure(std::string(R"({"OperationGuidesEnabled":false})"));
    OnboardingRunner::Notify("leaving");
    EXPECT_FALSE(runner->SceneChanging());
    Configure(std::nullopt);
    // The same notice that had no effect a moment ago now marks the scene as changing, so the
    // switch alone made the difference.
    OnboardingRunner::Notify("leaving");
    EXPECT_TRUE(runner->SceneChanging());
    EXPECT_FALSE(OnboardingRunner::ActiveRule()) << "a scene change drops the lesson";
}

TEST_F(OnboardingRunnerTest, OnboardingRunnerGatesInputToTheLessonsElementOnly) {
    Configure(std::nullopt);
    game::OnboardingTarget* target = MakeTarget("start");
    // A child of the target, to show that what lies inside the lesson's element is allowed along
    // with it.
    engine::GameObject* label =
        engine::UIFactory::CreateImage("Label", target->transform(), "UI/White", {10, 10})->gameObject();
    // On the same canvas as the target but outside it, the case that has to be refused.
    engine::GameObject* sibling = MakeTarget("other")->gameObject();
    EXPECT_TRUE(OnboardingRunner::AllowsUI(sibling)) << "no lesson: everything";
    EvaluateFirstHome(target);
    OnboardingRunner* runner = Runner();
    StepFrames(2, 0.02f);
    // The lesson is still arriving, and input is closed even to its own target until it waits for
    // the action.
    EXPECT_FALSE(OnboardingRunner::AllowsUI(target->gameObject())) << "not before the lesson waits";
    ToWaiting();
    ASSERT_EQ(runner->Phase(), OnboardingPhase::WaitingForAction);
    EXPECT_TRUE(OnboardingRunner::AllowsUI(target->gameObject()));
    EXPECT_TRUE(OnboardingRunner::AllowsUI(label)) << "the button's label";
    EXPECT_FALSE(OnboardingRunner::AllowsUI(sibling)) << "a sibling button";
    // An object above the target passes as well, without opening the other children below it.
    EXPECT_TRUE(OnboardingRunner::AllowsUI(canvas_->gameObject())) << "the panel that holds it";
    EXPECT_TRUE(OnboardingRunner::AllowsUI(LastOverlay()->gameObject())) << "the guide itself";
    // The test adds no guard itself; the runner has put one on the sibling. The overlay must have
    // none, so that the guide's own controls stay usable.
    EXPECT_NE(sibling->GetComponent<game::OnboardingInputGuard>(), nullptr)
        << "guards are put on every graphic";
    EXPECT_EQ(LastOverlay()->gameObject()->GetComponent<game::OnboardingInputGuard>(), nullptr);
    // The guard is where the refusal reaches the raycast: it rejects the point because its object
    // is not allowed.
    EXPECT_FALSE(
        sibling->GetComponent<game::OnboardingInputGuard>()->IsRaycastLocationValid({0, 0}, nullptr));
}

TEST_F(OnboardingRunnerTest, OnboardingRunnerGatesByLessonKeyCarouselRolePopOverAndTheChoiceDialog) {
    Configure(std::nullopt);
    OnboardingRunner* runner = Runner();
    StepFrames(2, 0.02f);
    // MakeTarget has not been called in this test, so the canvas has to be made here.
    if (!canvas_) canvas_ = engine::UIFactory::CreateCanvas("LessonCanvas");
    // A carousel (plain image) with a button on a card inside, and a role pop-over's background.
    engine::GameObject* carousel =
        engine::UIFactory::CreateImage("Carousel", canvas_->transform(), "UI/White", {400, 200})
            ->gameObject();
    engine::GameObject* card =
        engine::UIFactory::CreateImage("Card", carousel->transform(), "UI/White", {100, 100})->gameObject();
    engine::GameObject* cardButton =
        engine::UIFactory::CreateButton("Start", card->transform(), "UI/White", "", {40, 40}, {0, 0})
            ->gameObject();
    game::OnboardingTarget* target = game::OnboardingTarget::Bind(carousel->transform(), "carousel");
    struct Case {
        const char* key;
        engine::GameObject* element;
        bool allowed;
    };
    const OnboardingRule swipe = RuleOf("second-date");
    // The target is allowed together with its contents, as for other lessons, except that a button
    // inside is refused: the carousel is there to be swiped, and a press on a card must not start
    // anything.
    runner->Present(&swipe, swipe.TextKey, "carousel", target, nullptr, false);
    ToWaiting();
    ASSERT_EQ(runner->Phase(), OnboardingPhase::WaitingForAction);
    const Case carouselCases[] = {
        {"carousel", carousel, true}, {"carousel", card, true}, {"carousel", cardButton, false}};
    for (const Case& c : carouselCases)
        EXPECT_EQ(OnboardingRunner::AllowsUI(c.element), c.allowed)
            << c.element->name() << " dragged, not pressed";

    // The role pop-over's background: that element alone.
    runner->Clear();
    // The rule's own target is "role-ready", but it is presented with the key "role-dismiss". The
    // key given to Present decides how input is gated.
    OnboardingRule dismiss = RuleOf("fourth-date");
    game::OnboardingTarget* background = game::OnboardingTarget::Bind(card->transform(), "role-dismiss");
    runner->Present(&dismiss, "CloseRoles", "role-dismiss", background, nullptr, false);
    ToWaiting();
    // Stricter than an ordinary target: neither the button inside the card nor the carousel around
    // it is allowed.
    EXPECT_TRUE(OnboardingRunner::AllowsUI(card));
    EXPECT_FALSE(OnboardingRunner::AllowsUI(cardButton));
    EXPECT_FALSE(OnboardingRunner::AllowsUI(carousel));

    // While the choice dialog is open only its own elements take input, and no gift is picked.
    runner->OpenSkipDialog();
    game::OnboardingChoiceDialog* dialog = game::OnboardingChoiceDialog::Current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(OnboardingRunner::AllowsUI(card));
    EXPECT_TRUE(OnboardingRunner::AllowsUI(dialog->gameObject()));
    EXPECT_FALSE(OnboardingRunner::AllowsGift(nullptr));
    // Closing without a choice skips nothing: the lesson goes on and its element takes input
    // again.
    dialog->Close();
    EXPECT_TRUE(OnboardingRunner::AllowsUI(card));
}

TEST_F(OnboardingRunnerTest, OnboardingRunnerRelocalisesTheShownTextWhenTheLanguageChanges) {
    Configure(std::nullopt);
    EvaluateFirstHome(MakeTarget("start"));
    OnboardingRunner* runner = Runner();
    ToWaiting();
    // Only the event is raised and the language stays the same, so the text is equal to the one
    // shown; what counts is that it is sent to the overlay again.
    game::LocaleManager::OnLocaleChanged.Raise();
    EXPECT_EQ(LastOverlay()->Count("text " + game::OnboardingLocalization::Get("Welcome")), 1);
    OnboardingRunner::SetEvaluationForTests({});
    // Keeps the overlay from finishing an exit by itself, so the praise stays up for the second
    // event.
    LastOverlay()->holdExits = true;
    runner->Succeed();
    game::LocaleManager::OnLocaleChanged.Raise();
    // During the praise the new text must be the praise, not the lesson's. Its first showing was
    // recorded as "success", so this single "text" entry comes from the event.
    EXPECT_EQ(LastOverlay()->Count("text " + game::OnboardingLocalization::Get("Praise")), 1);
}

}  // namespace
