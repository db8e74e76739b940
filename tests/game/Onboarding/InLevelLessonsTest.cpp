// The tutorial's lessons inside a level, run by the lesson runner over a real level of the tutorial's
// chapters: the first match's choice of gift (kind 22 first, a covered gift passed over, only kinds
// that can make three), the guide moving to the next gift of the taught kind, the opening hint of the
// later chapters (gone after 5 s or at the first pick, once per attempt), the dock-danger hint once the
// danger has held, and the free tutorial revive with its attempt's guard.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"
#include "tests/support/OnboardingFakes.h"

#include "game/Level/Gifts/Object.h"
#include "game/Level/Panels/GameoverPanel.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingRunner.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace game {
namespace {

using testing_support::RecordingOverlay;

class InLevelLessonsTest : public level_panels_testing::LevelPanelsTest {
  protected:
    void SetUp() override {
        LevelPanelsTest::SetUp();
        OnboardingController::Reset();
        OnboardingRunner::Reset();
        testing_support::InstallRecordingOverlay(dataDir_.Subdir("onboarding-art"));
    }
    void TearDown() override {
        OnboardingRunner::Reset();
        testing_support::UninstallRecordingOverlay();
        OnboardingController::Reset();
        LevelPanelsTest::TearDown();
    }
    // The first level of a tutorial chapter, with four kinds of six and physics at rest.
    void StartChapter(const std::string& pack, std::vector<std::string> completed = {}) {
        // The shipped configuration (its tutorial section on), ready before the level tells of itself.
        LoadConfig(AppConfig::Data().GameCommonConfig);
        AppConfig::Manager().MarkReadyForTesting();
        OnboardingController::Reset();
        for (const std::string& id : completed) testing_support::Progress().CompletedGuides.push_back(id);
        // A later chapter is played as its own first level, whatever the player's progress.
        levelOptions_.selectPack = pack == "P001";
        levelOptions_.totalModels = 24;
        levelOptions_.gifts = {{1001, 6}, {1002, 6}, {1003, 6}, {1004, 6}};
        levelOptions_.physics = true;
        // As the loading screen does: the level is announced once its start-up is done.
        levelOptions_.afterSceneLoading = false;
        Start(pack);
        EventManager::AfterSceneLoading();
        Step(90);  // the heap settles and the runner looks at it
        ASSERT_TRUE(OnboardingAttempt::IsTutorial()) << pack;
        runner_ = OnboardingRunner::Instance();
        ASSERT_NE(runner_, nullptr);
        ASSERT_TRUE(runner_->LevelReady());
    }
    static RecordingOverlay* Overlay() { return testing_support::LastOverlay(); }
    [[nodiscard]] std::string Lesson() const {
        const auto& rule = runner_->ShownRule();
        return rule ? rule->Id : std::string();
    }
    static Object* Picking(ElementPrefab* gift) {
        engine::GameObject* model = gift->activeModel.get();
        return model ? model->GetComponent<Object>() : nullptr;
    }
    // Whether a ray from the level camera through the gift's centre meets it first.
    static bool InSight(ElementPrefab* gift) {
        const engine::Camera* camera = engine::Camera::main();
        Object* picking = Picking(gift);
        if (!camera || !picking) return false;
        const auto* collider = picking->GetComponent<engine::Collider>();
        const glm::vec3 centre = collider ? collider->bounds().center : picking->transform()->position();
        const glm::vec3 s = camera->WorldToScreenPoint(centre);
        const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay({s.x, s.y}),
                                                  std::numeric_limits<float>::infinity(),
                                                  engine::LayerMask::GetMask({"Dynamic", "Stationary"}));
        return hit && hit->collider && hit->collider->GetComponentInParent<Object>(true) == picking;
    }
    // Gives every gift a kind of its own, so no kind can make three.
    void OneOfEachKind() {
        int kind = 3001;
        for (ElementPrefab* gift : Gifts()) gift->id = kind++;
    }
    void Tick(double seconds = 0.25) { StepSeconds(seconds); }
    // Taps gifts, never a third of a kind the dock holds, until it holds `count`; answers what it holds.
    int FillDockWithoutMatches(int count) {
        Inventory* dock = Inventory::Existing();
        for (ElementPrefab* gift : Gifts()) {
            if (dock->OccupiedCount() >= count) break;
            Object* picking = Picking(gift);
            if (!picking || !picking->canClick) continue;
            int held = 0;
            for (const std::optional<int>& slot : dock->slotValues) held += slot == gift->id;
            if (held >= 2) continue;
            TapGift(gift);
            Step(4);
        }
        StepSeconds(1.0);
        return dock->OccupiedCount();
    }

    OnboardingRunner* runner_ = nullptr;
};

TEST_F(InLevelLessonsTest, InLevelLessonsFirstMatchPrefersAVisibleKind22AndPassesOverACoveredOne) {
    StartChapter("P001");
    EXPECT_EQ(Lesson(), "first-match") << "a kind of six can make three";
    // Three gifts of kind 22: the first in the box's order is covered, two further on are in sight.
    std::vector<ElementPrefab*> covered, seen;
    for (ElementPrefab* gift : Gifts()) (InSight(gift) ? seen : covered).push_back(gift);
    ASSERT_FALSE(covered.empty());
    ElementPrefab* hidden = covered.front();
    std::vector<ElementPrefab*> after;
    bool past = false;
    for (ElementPrefab* gift : Gifts()) {
        if (gift == hidden)
            past = true;
        else if (past && InSight(gift))
            after.push_back(gift);
    }
    ASSERT_GE(after.size(), 2u) << "two gifts in sight after the covered one";
    // A new start of the level forgets the kind the first evaluation remembered.
    runner_->BeginLevel();
    OnboardingRunner::Notify("level-ready");
    OneOfEachKind();
    Tick();
    EXPECT_EQ(Lesson(), "") << "no kind can make three: nothing to teach";
    for (ElementPrefab* gift : {hidden, after[0], after[1]})
        gift->id = OnboardingRunner::FirstMatchPreferredGiftId;
    Tick();
    ASSERT_EQ(Lesson(), "first-match");
    EXPECT_EQ(runner_->AllowedGift(), Picking(after[0])) << "the first kind-22 gift in sight";
    EXPECT_EQ(runner_->TargetKey(), "gift");
    EXPECT_EQ(runner_->TextKey(), "Match");
}

TEST_F(InLevelLessonsTest, InLevelLessonsFirstMatchMovesToTheNextGiftOfTheTaughtKind) {
    StartChapter("P001");
    ASSERT_EQ(Lesson(), "first-match");
    Object* first = runner_->AllowedGift();
    ASSERT_NE(first, nullptr);
    const int kind = first->ElementParent()->id;
    const int shows = Overlay()->Count("show");
    TapGift(first->ElementParent());
    Tick(1.0);
    ASSERT_EQ(Lesson(), "first-match");
    Object* second = runner_->AllowedGift();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->ElementParent()->id, kind) << "the kind it started with";
    EXPECT_EQ(Overlay()->Count("show"), shows) << "the guide moves without arriving again";
}

// The later chapters' opening hint: shown once the level is ready, gone after 5 s of unscaled time
// (a frozen game does not hold it), and not again in the same attempt.
TEST_F(InLevelLessonsTest, InLevelLessonsTheOpeningHintLeavesAfterFiveSecondsAndOnlyOnce) {
    StartChapter("P002");
    ASSERT_EQ(Lesson(), "opening-hint");
    EXPECT_EQ(runner_->TextKey(), "DateWaiting");
    EXPECT_EQ(runner_->TargetKey(), "dock");
    const float shownAt = runner_->openingHintAt;
    engine::Time::SetTimeScale(0.0f);
    while (engine::Time::unscaledTime() < shownAt + 4.8) Step();
    EXPECT_EQ(Lesson(), "opening-hint");
    StepSeconds(0.5);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NE(Lesson(), "opening-hint");
    EXPECT_EQ(Overlay()->Count("success"), 0) << "no praise for a hint";
    StepSeconds(6.0);
    EXPECT_NE(Lesson(), "opening-hint") << "once per attempt";
    EXPECT_EQ(Overlay()->Count("show weak"), 1);
}

TEST_F(InLevelLessonsTest, InLevelLessonsTheOpeningHintLeavesAtTheFirstPick) {
    StartChapter("P002");
    ASSERT_EQ(Lesson(), "opening-hint");
    TapGift(Gifts().front());
    StepSeconds(0.5);
    EXPECT_NE(Lesson(), "opening-hint") << "the pick sends it away at once";
    EXPECT_TRUE(runner_->GiftPicked());
    EXPECT_EQ(Overlay()->Count("success"), 0);
}

// The dock-danger hint: six of seven slots held for the stable time (0.25 s), then shown until a slot
// empties; a danger that has not held long enough shows nothing.
TEST_F(InLevelLessonsTest, InLevelLessonsTheDockDangerHintWaitsForTheDangerToHold) {
    StartChapter("P001", {"first-match", "first-score"});
    Inventory* dock = Inventory::Existing();
    const int danger = dock->TutorialCapacity() - 1;
    std::map<int, int> taken;
    for (ElementPrefab* gift : Gifts()) {
        if (dock->OccupiedCount() >= danger) break;
        Object* picking = Picking(gift);
        if (!picking || !picking->canClick || taken[gift->id] >= 2) continue;
        ++taken[gift->id];
        TapGift(gift);
        Step(2);
    }
    ASSERT_TRUE(dock->IsTutorialDanger());
    EXPECT_NE(Lesson(), "dock-danger");
    StepSeconds(0.15);
    EXPECT_NE(Lesson(), "dock-danger") << "the danger has not held yet";
    StepSeconds(0.3);
    ASSERT_EQ(Lesson(), "dock-danger");
    EXPECT_EQ(runner_->TextKey(), "Danger");
    EXPECT_EQ(runner_->TargetKey(), "dock");
    EXPECT_FALSE(OnboardingRunner::StrongActive()) << "a weak hint: play goes on";

    // One gift back to the box: the danger is gone and the hint with it.
    ASSERT_TRUE(dock->Function1Clicked());
    StepSeconds(1.5);
    ASSERT_FALSE(dock->IsTutorialDanger());
    EXPECT_NE(Lesson(), "dock-danger");
    EXPECT_LT(runner_->dangerSince, 0) << "the start of the danger is forgotten";
}

// A full dock in the first chapter's tutorial level: the game-over panel offers the free revive and its
// lesson (above the first match) points at it; used once, it is offered no more in that attempt; a level
// lost by its clock offers none.
TEST_F(InLevelLessonsTest, InLevelLessonsTheFreeReviveLessonLeadsToTheReviveOnce) {
    // The dock is filled by free taps (the first match's lesson would let only its gift be picked); then
    // that lesson is due again, and the revive must win over it.
    StartChapter("P001", {"first-match", "first-score"});
    Inventory* dock = Inventory::Existing();
    ASSERT_EQ(FillDock(dock->TutorialCapacity()), dock->TutorialCapacity());
    std::erase(testing_support::Progress().CompletedGuides, std::string("first-match"));
    ASSERT_FALSE(OnboardingController::GuideFinished("first-match"));
    if (!Shown(LAYERS::GameoverPanel)) Open(LAYERS::GameoverPanel);
    ASSERT_TRUE(Hud().GameoverPanel->activeSelf());
    ASSERT_TRUE(OnboardingAttempt::CanFreeRevive());
    Tick();
    ASSERT_EQ(Lesson(), "free-revive") << "the revive outranks the first match";
    EXPECT_EQ(runner_->TextKey(), "Revive");
    EXPECT_EQ(runner_->TargetKey(), "revive");
    ASSERT_NE(runner_->Target(), nullptr);

    auto* panel = Screen<GameoverPanel>(LAYERS::GameoverPanel);
    ASSERT_NE(panel, nullptr);
    panel->OnClickclearResurrection("reviveCoinButtonAddBlock");
    EXPECT_TRUE(OnboardingAttempt::Reviving);
    StepSeconds(2.5);
    EXPECT_TRUE(OnboardingAttempt::FreeReviveUsed);
    EXPECT_FALSE(Shown(LAYERS::GameoverPanel)) << "the level goes on";
    EXPECT_LT(dock->OccupiedCount(), dock->TutorialCapacity());
    Tick(1.0);
    EXPECT_NE(Lesson(), "free-revive");

    // The dock full again in the same attempt (the first match learnt meanwhile, so any gift may be
    // picked): no free revive, so no lesson for it.
    testing_support::Progress().CompletedGuides.push_back("first-match");
    ASSERT_EQ(FillDockWithoutMatches(dock->TutorialCapacity()), dock->TutorialCapacity());
    EXPECT_FALSE(OnboardingAttempt::CanFreeRevive());
    if (!Shown(LAYERS::GameoverPanel)) Open(LAYERS::GameoverPanel);
    Tick();
    EXPECT_NE(Lesson(), "free-revive");
}

TEST_F(InLevelLessonsTest, InLevelLessonsNoFreeReviveForTheClockOrAnOverTakenAttempt) {
    StartChapter("P001", {"first-match", "first-score"});
    Inventory* dock = Inventory::Existing();
    ASSERT_EQ(FillDock(dock->TutorialCapacity()), dock->TutorialCapacity());
    EventManager::timeout = true;  // the level ended by its clock
    EXPECT_FALSE(OnboardingAttempt::CanFreeRevive());
    if (!Shown(LAYERS::GameoverPanel)) Open(LAYERS::GameoverPanel);
    Tick();
    EXPECT_NE(Lesson(), "free-revive");
    EventManager::timeout = false;
    ASSERT_TRUE(OnboardingAttempt::CanFreeRevive());
    Tick();
    ASSERT_EQ(Lesson(), "free-revive");

    // A revive under way when a new attempt begins: it does not use the new attempt's free revive.
    auto* panel = Screen<GameoverPanel>(LAYERS::GameoverPanel);
    panel->OnClickclearResurrection("reviveCoinButtonAddBlock");
    ASSERT_TRUE(OnboardingAttempt::Reviving);
    ++OnboardingAttempt::Version;
    OnboardingAttempt::Reviving = false;
    StepSeconds(2.5);
    EXPECT_FALSE(OnboardingAttempt::FreeReviveUsed);
    EXPECT_TRUE(Shown(LAYERS::GameoverPanel)) << "a stale revive does not resume the level";
}

}  // namespace
}  // namespace game
