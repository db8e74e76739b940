// The level-complete panel in the level scene: its next-level decision in order, the settlement
// screen behind its next button, the staged entrance that a quick hide cancels, the win report that
// grants nothing, and the photo fan's placement.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "game/Gifts/UserLevelController.h"
#include "game/Gifts/UserLevelUpUnlockContentView.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Panels/CompletePanel.h"
#include "game/Level/Panels/CompletePanelEffect.h"
#include "game/Level/Panels/SettlementScreen.h"
#include "game/Level/Panels/Win.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "tests/support/OnboardingFakes.h"
#include "game/ChapterPackages/OutImage.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using level_panels_testing::LevelPanelsTest;

// Drives the level-complete panel inside a running level scene. Most tests start the level, shape
// the player's energy, pack progress or lesson, open the panel, then take its next action and step
// frames until the scene, a layer or a toast shows the outcome. The level must start first,
// because the panel and its effect are fetched anew through the HUD on each call. Conditions a
// branch depends on are asserted before the action, so that a failure points at the setup and not
// at the decision. The photo fan is plain arithmetic and needs no scene.
class CompletePanelTest : public LevelPanelsTest {
  protected:
    CompletePanel* Panel() { return Hud().CompletePanel->GetComponent<CompletePanel>(); }
    CompletePanelEffect* Effect() { return Hud().CompletePanel->GetComponent<CompletePanelEffect>(); }
    void ShowPanel() { Open(LAYERS::GAMEWIN); }
    // Saves every resource of every chapter of the pack as reached, chapter by chapter.
    static void CompletePack(const std::string& id) {
        // The 40 passes are a ceiling: a pack whose progress never gets to complete ends the loop
        // instead of hanging the run. The helper reports nothing in that case, nor when the pack
        // has no data, so a caller has to check IsLevelComplete itself.
        for (int guard = 0; guard < 40 && !ImagePackGameController::IsLevelComplete(id); ++guard) {
            const auto data = ImagePackGameController::GetImagePackGameSubLevelData(id, false);
            if (!data) return;
            // The chapter is read again in each pass, so the saves go to whichever chapter the
            // stored progress points at by then.
            const int chapter = data->CurrentSubLevel;
            const int resources = ImagePackGameController::GetSubLevelData(id, chapter).resCount;
            // Resource indices start at 0: a chapter with three resources saves 0, 1 and 2.
            for (int r = 0; r < resources; ++r) ImagePackGameController::SaveCurrentSubLevel(id, chapter, r);
            (void)ImagePackGameController::CheckLevelCompleteStatus(id);
        }
    }
    static std::string Pack() { return Cache::Game_cache::current_ImagePackGameId.value_or(""); }
};

// Energy is plentiful, so a lack of it cannot explain leaving the level; only the due lesson
// separates this case from the one that goes on to the next level.
TEST_F(CompletePanelTest, TheTutorialsLessonAtHomeComesFirst) {
    Start();
    SetEnergy(5);
    ShowPanel();
    AppConfig::Manager().MarkReadyForTesting();
    // The first chapter's home lesson is due once lessons can show.
    testing_support::ScopedRecordingOverlay overlay(dataDir_.path() / "content");
    OnboardingAttempt::Package = "P001";
    OnboardingAttempt::SubLevel = 1;
    // Without a due lesson the panel would take a later branch, so this is settled before Next is
    // pressed.
    ASSERT_TRUE(OnboardingRunner::ReturnHomeForNextLesson());
    Panel()->ToNextPanel();
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
}

// Asks the same two questions twice, with only the player's experience changed in between, so the
// different answers come from the pack's level rule.
TEST_F(CompletePanelTest, TheNextChaptersLessonWaitsUntilThatChapterCanBeStarted) {
    Start();
    SetEnergy(5);
    ShowPanel();
    AppConfig::Manager().MarkReadyForTesting();
    testing_support::ScopedRecordingOverlay overlay(dataDir_.path() / "content");
    // The first two chapters' first sub-levels are won; the third chapter's pack still waits for the
    // player's first level: its lesson would point at a start that cannot begin, so none is due and
    // Next stays.
    for (const char* pack : {"P001", "P002"}) {
        // Sub-levels count from 1 here while their resources count from 0, hence the 1 in the call
        // and the loop from 0.
        const int resources = ImagePackGameController::GetSubLevelData(pack, 1).resCount;
        for (int r = 0; r < resources; ++r) ImagePackGameController::SaveCurrentSubLevel(pack, 1, r);
        (void)ImagePackGameController::CheckLevelCompleteStatus(pack);
        ASSERT_TRUE(OnboardingRunner::Cleared(pack));
    }
    // With these two guides completed, neither can be the lesson found due further down.
    OnboardingController::CompleteGuide("first-home");
    OnboardingController::CompleteGuide("second-date");
    OnboardingAttempt::Package = "P002";
    OnboardingAttempt::SubLevel = 1;
    ASSERT_FALSE(OnboardingRunner::Playable("P003"));
    EXPECT_FALSE(OnboardingRunner::NeedsHomeGuide());
    EXPECT_FALSE(OnboardingRunner::ReturnHomeForNextLesson());
    // Once the player's level meets the pack's rule, the lesson is due and Next leads home for it.
    ASSERT_TRUE(UserLevelController::GrowExp(5000, nullptr));
    ASSERT_TRUE(OnboardingRunner::Playable("P003"));
    EXPECT_TRUE(OnboardingRunner::NeedsHomeGuide());
    EXPECT_TRUE(OnboardingRunner::ReturnHomeForNextLesson());
}

// A finished pack has no next level to spend energy on, so the five points must not keep the
// player in the level.
TEST_F(CompletePanelTest, ACompletePackGoesHomeEvenWithEnergy) {
    Start();
    SetEnergy(5);
    ShowPanel();
    CompletePack(Pack());
    ASSERT_TRUE(ImagePackGameController::IsLevelComplete(Pack()));
    Panel()->ToNextPanel();
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
}

TEST_F(CompletePanelTest, AChapterNotYetReleasedShowsItsUnlockTextAndStays) {
    Start();
    SetEnergy(5);
    // The chapter after the last one configured.
    Cache::Game_cache::sub_level = 99;
    ShowPanel();
    // The pointer is asserted first because the next line reads through it.
    ASSERT_TRUE(Panel()->NextChapterUnlock());
    EXPECT_FALSE(Panel()->NextChapterUnlock()->IsUnlock);
    Panel()->ToNextPanel();
    Step(10);
    EXPECT_EQ(ActiveSceneName(), "GameScene");
    // The list is held in a local so that begin and end come from the same container.
    const auto toasts = Toasts();
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Stay tuned for future releases"), toasts.end());
}

// One row of the energy rule: the energy held, whether the unlimited privilege is granted, and
// whether the next level is then expected to load.
struct NextLevelCase {
    int energy;
    bool infinite;
    bool loads;
};

// The fixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class NextLevelTest : public CompletePanelTest, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelTest, TheNextLevelNeedsEnergyOrThePrivilege) {
    const NextLevelCase c = GetParam();
    Start();
    SetEnergy(c.energy);
    if (c.infinite) GrantPrivilege("InfiniteEnergy");
    Cache::Game_cache::sub_level = 0;  // the next chapter is the pack's first: open
    ShowPanel();
    ASSERT_TRUE(Panel()->NextChapterUnlock() && Panel()->NextChapterUnlock()->IsUnlock);
    Panel()->ToNextPanel();
    StepSeconds(0.5);
    // The win panel closes in both outcomes; the energy layer and the toast are what tell a
    // refusal from a load.
    EXPECT_FALSE(Shown(LAYERS::GAMEWIN));
    EXPECT_EQ(Shown(LAYERS::HEART), !c.loads);
    if (!c.loads) {
        const auto toasts = Toasts();
        EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Not enough energy"), toasts.end());
    }
    // A refusal stays in this scene and a load enters it again, so the name only rules out a trip
    // home.
    EXPECT_EQ(ActiveSceneName(), "GameScene");
}

// No energy with the privilege loads, no energy without it is refused, and two points without it
// load.
INSTANTIATE_TEST_SUITE_P(Energy, NextLevelTest,
                         ::testing::Values(NextLevelCase{0, true, true}, NextLevelCase{0, false, false},
                                           NextLevelCase{2, false, true}));

// The 35 coins of the level are displayed by the settlement but not paid there: the balance starts
// at 100 and must still be 100, not 135, once the screen is open.
TEST_F(CompletePanelTest, TheNextButtonOpensTheSettlementWhoseWinReportGrantsNothing) {
    Start();
    SetCoins(100);
    Win::AddLevelCoins(35);  // the gift-turn panel's coins of this level
    ShowPanel();
    StepSeconds(3.5);
    EXPECT_TRUE(Panel()->winRewardPanel->activeSelf()) << "the reward area shows after 3.2 s";
    // Progress events may already have been tracked before the click, so the count is compared
    // with this reading and not with a fixed number.
    const int progressBefore = Tracked("GameProgressEvent");
    Click(Panel()->NextPanelbtn.get());
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(LAYERS::GAMEWIN));
    ASSERT_TRUE(Shown(LAYERS::JIESUANER));
    EXPECT_EQ(Tracked("LevelEnd"), 1);
    EXPECT_EQ(Tracked("GameProgressEvent"), progressBefore + 1);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 100);
    auto* win = Screen<Win>(LAYERS::JIESUANER);
    EXPECT_EQ(win->textCoin->text(), "+35");
    // Checks the whole parent chain, since an active label under an inactive parent would still be
    // invisible.
    EXPECT_TRUE(win->textCoin->gameObject()->activeInHierarchy());
    // Its next button is the level-up block's.
    SetEnergy(0);
    // Energy was emptied just before this click, so the energy layer appearing shows that this
    // button runs the energy check as well.
    Click(Screen<SettlementScreen>(LAYERS::JIESUANER)->levelUpBlock->NextLevelButton.get());
    StepSeconds(0.4);
    EXPECT_TRUE(Shown(LAYERS::HEART));
}

TEST_F(CompletePanelTest, WithoutLevelCoinsTheCoinLineIsHidden) {
    Start();
    Open(LAYERS::JIESUANER);
    EXPECT_FALSE(Screen<Win>(LAYERS::JIESUANER)->textCoin->gameObject()->activeInHierarchy());
}

// Follows one decoration, the left strip, through a cancelled entrance and a full one. Its resting
// place has to be the same after both, which fails if a cancelled step keeps running or the offset
// is applied twice.
TEST_F(CompletePanelTest, HidingWithinTheFirstSecondsCancelsTheEntranceAndShowingAgainStartsOver) {
    Start();
    ShowPanel();
    CompletePanelEffect* effect = Effect();
    engine::GameObject* left = effect->leftDai.get();
    auto* leftRect = left->GetComponent<engine::RectTransform>();
    // The panel is already open and the strip already moved left, so adding the distance back
    // gives the resting place. With a distance of 500 and a current x of -700, it rests at -200.
    const glm::vec2 place = leftRect->anchoredPosition() + glm::vec2(effect->leftDaiLeftDistance, 0);
    StepSeconds(1.0);
    EXPECT_FALSE(effect->outImage->gameObject()->activeSelf()) << "the photos wait 1.2 s";
    Layers().Hide(LAYERS::GAMEWIN, true);
    // One second before the hide and four after make 5 s, more than the 4.5 s that suffice for a
    // full entrance below, so a step that survived the hide would have reached the streamers by
    // now.
    StepSeconds(4.0);
    EXPECT_FALSE(effect->ReachedStreamers());
    ShowPanel();
    EXPECT_EQ(effect->Entrances(), 2);
    // The second entrance must start exactly one distance left of the resting place, however far
    // the cancelled one had got.
    EXPECT_NEAR(leftRect->anchoredPosition().x, place.x - effect->leftDaiLeftDistance, 0.5f)
        << "moved off again";
    EXPECT_FALSE(effect->titleObj->activeSelf());
    StepSeconds(4.5);
    EXPECT_TRUE(effect->ReachedStreamers());
    EXPECT_TRUE(effect->outImage->gameObject()->activeSelf());
    EXPECT_TRUE(effect->titleObj->activeSelf());
    EXPECT_NEAR(leftRect->anchoredPosition().x, place.x, 0.5f);
}

TEST(OutImageFan, FiveCardsFanOutFromTheMiddle) {
    OutImage fan;
    struct Case {
        int i;
        glm::vec2 at;
        float angle;
    };
    // Each card is placed by its distance d from the middle card: x is 115 * d, y is -10 * d * d
    // and the angle is -10 * d. Card 0 of five has d = -2, which gives x -230, y -40 and angle 20.
    for (const Case c : {Case{0, {-230, -40}, 20}, Case{1, {-115, -10}, 10}, Case{2, {0, 0}, 0},
                         Case{3, {115, -10}, -10}, Case{4, {230, -40}, -20}}) {
        const OutImage::Placement p = fan.FanPlacement(c.i, 5);
        EXPECT_FLOAT_EQ(p.position.x, c.at.x);
        EXPECT_FLOAT_EQ(p.position.y, c.at.y);
        EXPECT_FLOAT_EQ(p.angle, c.angle);
    }
    // A single card is its own middle, so it gets no offset and no tilt.
    const OutImage::Placement one = fan.FanPlacement(0, 1);
    EXPECT_EQ(one.position, glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(one.angle, 0);
}

}  // namespace
}  // namespace game
