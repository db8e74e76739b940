// A level start through the loading screen: the day windows, the classic cartoon's timing and hand-over
// (the announcement once, no sooner than 4.4 s, then the loading scene gone), the start overlay, the
// black-hole swarm (no initial-load state raised, its spawn timing, orbit and scale), the level's energy
// (spent once when the level really started) and a level scene that cannot be loaded.
#include "tests/support/level/LevelHarness.h"

#include "game/Core/Cache.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/ImagePacks/DayUpdate.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Loading/LoadingPanel.h"
#include "game/Level/Loading/LoadingScene.h"
#include "game/Level/Gifts/Object.h"
#include "game/Level/Panels/StartPanel.h"
#include "game/UI/Effects/AutoRotator.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/json/DateTime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace game {
namespace {

using testing_support::LevelOptions;

// ---- the day windows and the swarm's rules, as tables ------------------------------------------------

TEST(LoadingPanelRules, DayWindowsShowNoDayBelowOne) {
    struct Case {
        int validSubLevel;
        std::vector<bool> shown;
        std::vector<std::string> labels;
    };
    // The middle label is the sub-level minus one, the day being left, and the day being entered
    // stands in the fourth window. Sub-level 3 gives Date0 to Date4 with Date2 in the middle, so
    // only the first window, numbered 0, is hidden.
    const std::vector<Case> cases{
        {1, {false, false, false, true, true}, {"Date-2", "Date-1", "Date0", "Date1", "Date2"}},
        {2, {false, false, true, true, true}, {"Date-1", "Date0", "Date1", "Date2", "Date3"}},
        {3, {false, true, true, true, true}, {"Date0", "Date1", "Date2", "Date3", "Date4"}},
        {5, {true, true, true, true, true}, {"Date2", "Date3", "Date4", "Date5", "Date6"}},
    };
    for (const Case& c : cases) {
        const int day = LoadingPanel::DayOf(c.validSubLevel);
        EXPECT_EQ(LoadingPanel::VisibleWindows(day), c.shown) << "sub-level " << c.validSubLevel;
        // Labels are compared for hidden windows too, so the text has to follow the day even where
        // nothing is shown.
        EXPECT_EQ(LoadingPanel::WindowLabels(day), c.labels) << "sub-level " << c.validSubLevel;
    }
}

TEST(LoadingPanelRules, ModelsFallFasterAndShrinkNearTheCentre) {
    struct Case {
        float distance;
        float fall;   // distance lost in 0.1 s at inward speed 2, initial distance 10
        float scale;  // factor at that distance
    };
    // fall = 0.1 x 2 x (1 + 3 (1 - d/10)^2); scale 1 above 3, then 0.05 + 0.95 d/3.
    const std::vector<Case> cases{
        {10, 0.2f, 1}, {5, 0.35f, 1}, {3, 0.494f, 1}, {1.5f, 0.6335f, 0.525f}, {0, 0.8f, 0.05f}};
    // At distance 5 the factor is 1 + 3 x 0.5^2 = 1.75, so 0.2 grows to 0.35. The last row starts
    // at 0 and still loses 0.8, which means NextDistance goes below zero and does not stop at the
    // centre.
    for (const Case& c : cases) {
        EXPECT_NEAR(c.distance - LoadingPanel::NextDistance(c.distance, 10, 0.1f, 2), c.fall, 1e-4f)
            << c.distance;
        EXPECT_NEAR(LoadingPanel::ScaleFactor(c.distance, 10), c.scale, 1e-4f) << c.distance;
    }
}

TEST(AutoRotatorRules, TurnsAboutTheParentAxisBeforeItsOwnRotation) {
    engine::GameObject* go = engine::GameObject::Create("Spinner");
    go->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    auto* spinner = go->AddComponent<AutoRotator>();
    spinner->rotationAxis = {0, 0, 1};
    spinner->rotationSpeed = 30;
    spinner->Turn(3);  // 90 degrees about the parent's z, applied first
    // In a quaternion product the right factor acts first, so the z turn on the left is made about
    // the parent's axis. With the factors swapped the object would spin about its own z, which the
    // tilt has laid along the parent's negative y.
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)) *
                               glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(go->transform()->localRotation(), expected)), 1.0f, 1e-5f);
    // A plain TEST has no fixture to tear down, so the object is destroyed here and cannot be
    // found by later tests.
    engine::Object::DestroyImmediate(go);
}

// ---- the hand-over ------------------------------------------------------------------------------------

class LoadingFlowTest : public testing_support::LevelTest {
  protected:
    // The base set-up runs before the subscriptions, and TearDown undoes the two in reverse order.
    void SetUp() override {
        LevelTest::SetUp();
        EventManager::OnAfterSceneLoading.Subscribe(onAfter_);
        EventManager::OnInitialGameLoadStateChanged.Subscribe(onState_);
    }
    // The events are static and outlive the fixture, while the delegates capture this. Without the
    // unsubscribing, a later test's event would call into a destroyed object.
    void TearDown() override {
        EventManager::OnAfterSceneLoading.Unsubscribe(onAfter_);
        EventManager::OnInitialGameLoadStateChanged.Unsubscribe(onState_);
        // The seed is static as well, so the fixed one set by the swarm test has to be dropped
        // here or it would carry over to the next test.
        LoadingPanel::SetSeedForTests(std::nullopt);
        LevelTest::TearDown();
    }
    // The gift counts 3 + 3 must add up to totalModels. Tests adjust the returned copy, for
    // example to turn on black-hole mode.
    static LevelOptions Small() {
        LevelOptions options;
        options.totalModels = 6;
        options.gifts = {{1001, 3}, {1002, 3}};
        options.throughLoadingScene = true;
        return options;
    }
    // The controller is given a difference rather than a total, so the current amount is read
    // first: going from 8 to 5 adds -3.
    static void SetEnergy(int n) {
        UserAssetsController::AddUserAssetsEnergyDatas(n - UserAssetsController::GetUserAssetsEnergyDatas(),
                                                       GetRewardWay::TEST);
    }
    static LoadingPanel* Panel() { return engine::GameObject::FindObjectOfType<LoadingPanel>(true); }
    static bool LoadingSceneLoaded() {
        return engine::SceneManager::GetSceneByName("LoadingScene") != nullptr;
    }
    // Steps until the announcement (or the limit); answers the seconds of game time it took.
    double StepUntilAnnounced(double limit = 10) {
        // Time counts from this call, not from StartLevel, so a test that has already stepped must
        // keep its own start time. If nothing is announced before the limit the answer is -1,
        // which callers can tell from a real duration by checking that it is not negative.
        const double start = engine::Time::time();
        while (afterLoadings_.empty() && engine::Time::time() - start < limit) Step();
        return afterLoadings_.empty() ? -1 : afterLoadings_.front() - start;
    }

    // Both lists grow by one entry per event and are not cleared, because gtest builds a new
    // fixture for each test. Their size therefore shows how often an event was raised, not merely
    // that it was.
    std::vector<double> afterLoadings_;
    std::vector<InitialGameLoadState> states_;
    // The delegates are members so that TearDown can hand Unsubscribe the same objects that SetUp
    // subscribed.
    engine::Delegate<void()> onAfter_ = [this] { afterLoadings_.push_back(engine::Time::time()); };
    engine::Delegate<void(InitialGameLoadState)> onState_ = [this](InitialGameLoadState s) {
        states_.push_back(s);
    };
};

TEST_F(LoadingFlowTest, ClassicStartAnnouncesOnceAfterTheCartoonThenLeavesTheLevelAlone) {
    SetEnergy(5);
    StartLevel(Small());
    ASSERT_TRUE(LoadingSceneLoaded());
    LoadingPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsBlackHoleMode());

    // Mid-slide (0.25 s into it): the day being entered is half-way to the centre.
    const double start = engine::Time::time();
    while (engine::Time::time() - start < 2.4 + 0.25 + 1.0 / 60) Step();
    // At 0.25 s of a 0.5 s slide the window should have about half a pitch left to the centre. The
    // band from 0.2 to 0.8 leaves room for easing and frame rounding, yet still fails if the slide
    // has not begun or is already over.
    const float midX = panel->four->localPosition().x;
    EXPECT_GT(midX, 0.2f * LoadingScene::kWindowPitch) << midX;
    EXPECT_LT(midX, 0.8f * LoadingScene::kWindowPitch) << midX;
    // The returned time is ignored because it would leave out the roughly 2.67 s stepped above;
    // the duration is worked out from start instead.
    StepUntilAnnounced();
    ASSERT_EQ(afterLoadings_.size(), 1u);
    const double took = afterLoadings_.front() - start;
    // The small slack absorbs floating-point rounding in the summed frame times. The upper limit
    // of 4.6 leaves 0.2 s, or 12 frames at 60 a second, for steps that end between frames.
    EXPECT_GE(took, 4.4 - 1e-6) << "fade 2.4 + slide 0.5 + hold 1.5";
    EXPECT_LT(took, 4.6);
    ASSERT_EQ(states_.front(), InitialGameLoadState::Loading) << "the classic start raises the initial load";
    Step(3);
    EXPECT_FALSE(LoadingSceneLoaded());
    EXPECT_EQ(ActiveSceneName(), "GameScene");
    ASSERT_NE(engine::EventSystem::current(), nullptr) << "the level keeps an event system for its taps";
    // Being non-null is not enough: an event system owned by the loading scene would go away with
    // it and leave the level without taps.
    EXPECT_EQ(engine::EventSystem::current()->gameObject()->scene()->name(), "GameScene");
    // Two more seconds of frames give a second, late announcement the chance to show up in the
    // list.
    Step(120);
    EXPECT_EQ(afterLoadings_.size(), 1u);
    GamePanel* hud = GamePanel::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->isload);
    // The level was ready long before the cartoon ended: no start overlay.
    EXPECT_EQ(EventManager::CurrentInitialGameLoadState(), InitialGameLoadState::Ready);
    EXPECT_FALSE(Pages::Instance()->IsLayerActive(LAYERS::StartPanel));
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 4);
    EXPECT_EQ(ErrorCount(), 0);
}

// The day badge under the title shows which day of the pack is being entered.
TEST_F(LoadingFlowTest, TheDayBadgeShowsTheDayBeingEntered) {
    SetEnergy(5);
    StartLevel(Small());
    ASSERT_TRUE(LoadingSceneLoaded());
    Step(1);
    auto* badge = engine::GameObject::FindObjectOfType<DayUpdate>(true);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->gameObject()->scene()->name(), "LoadingScene");
    const auto day = ImagePackGameController::GetImagePackGameSubLevelData(Options().pack, false);
    ASSERT_TRUE(day);
    ASSERT_NE(badge->numImage->sprite(), nullptr);
    // The expected sprite comes from the pack's own current sub-level, so the test holds whatever
    // day the pack stands at.
    EXPECT_EQ(badge->numImage->sprite()->name(), DayUpdate::NumberSprite(day->CurrentSubLevel));
}

TEST_F(LoadingFlowTest, EnergyIsSpentWhenTheLevelIsReadyNotWhenItsSceneWakes) {
    SetEnergy(5);
    StartLevel(Small());
    // Step until the level scene is there but its initial load has not finished.
    for (int f = 0; f < 30 && !GamePanel::Instance(); ++f) Step();
    ASSERT_NE(GamePanel::Instance(), nullptr);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 5) << "the wake spends nothing";
    // The HUD already exists here and the energy is still 5, so the drop to 4 after this call can
    // only come from the load reaching Ready.
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 4);
    // In the classic flow the announcement comes after Ready, so the test steps past it to show
    // that it does not charge a second time.
    StepUntilAnnounced();
    Step(5);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 4) << "once per level start";

    // A revive keeps the scene: no second charge.
    EventManager::GameOver(false);
    EventManager::ResumeClock(this);
    Step(5);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 4);

    // A retry loads the level again and costs one more.
    StartLevel(Small());
    Step(3);  // the loading screen has begun the initial load
    // The state was still Ready from the first level, which is why frames are stepped before this
    // wait. The total is 5 - 1 for the first start, - 0 for the revive and - 1 for the retry,
    // giving 3.
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 3);
}

TEST_F(LoadingFlowTest, InfiniteEnergyMakesTheLevelFree) {
    SetEnergy(5);
    StartLevel(Small());
    // The privilege is granted after StartLevel and the level is still free, so it is looked up
    // when the charge falls due and not when the start is requested. The maximum date keeps it
    // from expiring during the test.
    ASSERT_TRUE(UserAssetsController::AddUserAssetsPrivilegeDatas(
        "InfiniteEnergy", engine::DateTime::MaxValue(), ServiceType::VIP));
    ASSERT_TRUE(UserAssetsController::HasPrivilege("InfiniteEnergy"));
    Step(3);  // the loading screen has begun the initial load
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 5);
}

TEST_F(LoadingFlowTest, ALevelWhoseInitialLoadFailsCostsNothing) {
    SetEnergy(5);
    LevelOptions options;
    options.throughLoadingScene = true;
    options.pack = "NoSuchPack";
    options.selectPack = false;
    StartLevel(options);
    Step(3);
    // Failed is asserted before the energy is read, so the untouched 5 cannot be explained by a
    // load that is still running.
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Failed);
    Step(5);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 5);
}

TEST_F(LoadingFlowTest, AskingForTheHudAtHomeMakesNoneAndSpendsNothing) {
    SetEnergy(5);
    engine::SceneManager::LoadScene("MainScene");
    Step(2);
    EXPECT_EQ(GamePanel::Instance(), nullptr);
    // The search must come after the Instance call above, since it shows that merely asking did
    // not create a panel as a side effect.
    EXPECT_EQ(engine::GameObject::FindObjectOfType<GamePanel>(true), nullptr);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 5);
}

TEST_F(LoadingFlowTest, StartOverlayHidesWithItsAnimationOnReadyAndAtOnceOnFailed) {
    StartLevel(Small());
    StepUntilAnnounced();
    Step(30);
    Pages* pages = Pages::Instance();
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(engine::GameObject::FindObjectOfType<StartPanel>(true), nullptr);

    // The small level is Ready before the cartoon ends, so the overlay does not stay up by itself.
    // The test therefore opens it and raises the load states by hand.
    EventManager::BeginInitialGameLoad();
    pages->Open(LAYERS::StartPanel);
    Step(30);
    EXPECT_TRUE(pages->IsLayerActive(LAYERS::StartPanel)) << "Loading keeps it up";
    EventManager::CompleteInitialGameLoad();
    // No frame is stepped between Ready and this check, so the layer must still be active while
    // its hide animation has yet to play.
    EXPECT_TRUE(pages->IsLayerActive(LAYERS::StartPanel)) << "Ready plays the hide";
    Step(30);
    EXPECT_FALSE(pages->IsLayerActive(LAYERS::StartPanel));

    // The state goes back to Loading and the overlay is opened afresh, so that the failed case
    // starts from the same point as the ready one.
    EventManager::BeginInitialGameLoad();
    pages->Open(LAYERS::StartPanel);
    Step(30);
    EventManager::FailInitialGameLoad();
    // Again no frame is stepped in between, so the failure handler itself has to close the layer
    // within the call.
    EXPECT_FALSE(pages->IsLayerActive(LAYERS::StartPanel)) << "Failed hides without animation";
}

TEST_F(LoadingFlowTest, ALevelSceneThatCannotLoadSendsThePlayerHome) {
    SetEnergy(5);
    // Registering the name again replaces the scene's builder with one that throws, so the load
    // fails while the scene is being built.
    engine::SceneManager::RegisterScene(
        "GameScene", [](engine::Scene&) { throw std::runtime_error("broken level scene"); });
    StartLevel(Small());
    // The limit of 6 s is longer than the 4.4 s of a normal start, so an empty list means the
    // announcement was withheld and not just late.
    StepUntilAnnounced(6);
    Step(5);
    EXPECT_TRUE(afterLoadings_.empty()) << "nothing announced";
    EXPECT_TRUE(LogHas("[LoadingPanel] Failed to load scene GameScene."));
    EXPECT_TRUE(LogHas("[LoadingPanel] Cannot finish loading: game scene load did not start."));
    EXPECT_EQ(ActiveSceneName(), "MainScene") << "not stuck on the loading screen";
    EXPECT_FALSE(LoadingSceneLoaded());
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 5);
}

// ---- black hole -----------------------------------------------------------------------------------------

constexpr const char* kOrb = "Tests/BlackHoleOrb";

// A gift-like model: a body with gravity and a tappable part.
engine::GameObject* BuildOrb() {
    // The body sits on the root and the tappable part on a child, which is why the swarm test uses
    // GetComponent for one and GetComponentInChildren for the other.
    engine::GameObject* root = engine::GameObject::Create("Orb");
    root->AddComponent<engine::Rigidbody>();
    engine::GameObject::Create("Stage", root->transform())->AddComponent<Object>();
    return root;
}

TEST_F(LoadingFlowTest, BlackHoleWithoutTemplatesFinishesRightAfterTheSceneLoadAndChargesThere) {
    SetEnergy(5);
    LevelOptions options = Small();
    options.blackHole = true;
    StartLevel(options);
    LoadingPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsBlackHoleMode());
    // The panel already exists after StartLevel, but the templates must be emptied before the
    // first step, while no model has been spawned yet.
    panel->blackHoleObjectTemplates.clear();

    const double took = StepUntilAnnounced(2);
    // This rejects the -1 that stands for no announcement, which the upper limit alone would let
    // through.
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 0.1) << "no cartoon to wait for";
    EXPECT_EQ(std::count(states_.begin(), states_.end(), InitialGameLoadState::Loading), 0)
        << "no initial-load state is raised in black-hole mode";
    // Black-hole mode takes the energy at the announcement, whereas the classic start takes it at
    // Ready. The 120 frames below check that the two do not both charge.
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 4) << "charged when announced";
    Step(120);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 4) << "not again at Ready";
    // The mode is static and not part of any scene, so it is put back by hand or the next test
    // would begin in black-hole mode.
    Cache::Game_cache::mode = Gamemode::Classicmode;
}

TEST_F(LoadingFlowTest, BlackHoleStartWithNoEnergyLeftStaysAtZero) {
    SetEnergy(0);
    LevelOptions options = Small();
    options.blackHole = true;
    StartLevel(options);
    Panel()->blackHoleObjectTemplates.clear();
    StepUntilAnnounced(2);
    // One announcement proves that the moment of charging was reached, so the zero below means the
    // balance stops there and does not fall to -1.
    ASSERT_EQ(afterLoadings_.size(), 1u);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 0);
    Cache::Game_cache::mode = Gamemode::Classicmode;
}

TEST_F(LoadingFlowTest, BlackHoleSwarmSpawnsTwentyEveryPointSeventeenSecondsAndWaitsForAllToArrive) {
    engine::Templates::Register(kOrb, [] { return BuildOrb(); });
    // A fixed seed makes the random choices repeat from run to run.
    LoadingPanel::SetSeedForTests(7);
    LevelOptions options = Small();
    options.blackHole = true;
    StartLevel(options);
    LoadingPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->blackHoleObjectTemplates = {kOrb};
    std::vector<double> spawnTimes;
    // These references do not keep a model alive: they read null once it is destroyed, which the
    // loop at the end relies on.
    std::vector<engine::Ref<engine::GameObject>> models;
    // The hook is set before the first step so that it sees every spawn. A failed ASSERT in it
    // leaves only this call, not the whole test.
    panel->onSpawned = [&](engine::GameObject* model) {
        spawnTimes.push_back(engine::Time::time());
        models.emplace_back(model);
        auto* body = model->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        // The orb's body has gravity, so it must be kinematic or physics would pull the model off
        // the path the panel moves it along.
        EXPECT_TRUE(body->isKinematic());
        // The models are only decoration while loading, so taps on them are switched off.
        EXPECT_FALSE(model->GetComponentInChildren<Object>(true)->canClick);
        auto* spinner = model->GetComponent<AutoRotator>();
        ASSERT_NE(spinner, nullptr);
        EXPECT_GE(spinner->rotationSpeed, 10);
        EXPECT_LE(spinner->rotationSpeed, 30);
        EXPECT_FLOAT_EQ(glm::length(spinner->rotationAxis), 1);
    };

    StepUntilAnnounced(30);
    ASSERT_EQ(spawnTimes.size(), 20u);
    // Twenty spawns have 19 gaps. The tolerance of one frame covers the whole run, so the timer
    // must carry its remainder: rounding each 0.17 s up to 11 frames would give about 3.48 s and
    // fail.
    EXPECT_NEAR(spawnTimes.back() - spawnTimes.front(), 3.23, 1.0 / 60 + 1e-6) << "19 x 0.17 s";
    ASSERT_EQ(afterLoadings_.size(), 1u);
    EXPECT_GT(afterLoadings_.front(), spawnTimes.back()) << "announced only once every model arrived";
    for (const auto& model : models) EXPECT_EQ(model.get(), nullptr) << "each model is gone on arrival";
    Cache::Game_cache::mode = Gamemode::Classicmode;
}

}  // namespace
}  // namespace game
