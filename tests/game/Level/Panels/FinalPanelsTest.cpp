// The final game-over panels, the quit confirmation and the pause panel in the level scene: retries
// with and without energy, the ways home, the star bar at rest, the failure interstitial, and the
// level clock standing while they show.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "game/Level/Score/DoorState.h"
#include "game/Level/Panels/FinallyGameoverPanel.h"
#include "game/Level/Panels/PausePanel.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Score/ProcessBarManager.h"
#include "game/Level/Panels/SPGameoverPanel.h"
#include "game/Level/Panels/SureQuitPanelPanel.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using level_panels_testing::LevelPanelsTest;

// Puts the final game-over panel, the quit confirmation and the pause panel into a running level
// and checks where their buttons lead and whether the level's time stands. Panels are opened by
// layer, by the game-over event or through the HUD's pause button, and stepped frames let the
// result settle. The advert tests install a hook that records which stage was asked for, so the
// request itself is what gets compared. The game-over layer carries two panel components, and
// tests reach either one through the same layer.
class FinalPanelsTest : public LevelPanelsTest {
  protected:
    FinallyGameoverPanel* Final() { return Screen<FinallyGameoverPanel>(LAYERS::FinallyGameoverPanel); }
    SureQuitPanelPanel* Quit() { return Screen<SureQuitPanelPanel>(LAYERS::SureQuitPanel); }
};

// One row of the retry rule: the energy held, whether the unlimited privilege is granted, and
// whether the retry is then expected to go through.
struct RetryCase {
    int energy;
    bool infinite;
    bool retries;
};

class RetryTest : public FinalPanelsTest, public ::testing::WithParamInterface<RetryCase> {};

// Runs one energy rule against both panels that offer a retry. The click event doubles as
// evidence, since it is expected only for a retry that goes through.
TEST_P(RetryTest, ARetryNeedsEnergyOrThePrivilege) {
    const RetryCase c = GetParam();
    Start();
    SetEnergy(c.energy);
    if (c.infinite) GrantPrivilege("InfiniteEnergy");
    for (LAYERS lay : {LAYERS::FinallyGameoverPanel, LAYERS::SureQuitPanel}) {
        SCOPED_TRACE(LayerName(lay));
        Open(lay);
        if (lay == LAYERS::FinallyGameoverPanel)
            Final()->Restart();
        else
            Quit()->Restart();
        if (c.retries) {
            EXPECT_EQ(Clicks("Level_ChallengeFailed_Retry"), 1);
            StepSeconds(0.5);
            // The level is entered again; its scene takes the energy when it wakes.
            EXPECT_EQ(ActiveSceneName(), "GameScene");
            // The retry has entered the level again, so the loop ends here; a refused retry goes
            // on to the second panel.
            return;
        }
        EXPECT_EQ(Clicks("Level_ChallengeFailed_Retry"), 0);
        EXPECT_TRUE(Shown(LAYERS::HEART));
        EXPECT_TRUE(Shown(lay)) << "the panel stays";
        // Clears the energy layer too, so that in the next round it can only be showing because
        // that panel opened it.
        Layers().HideAll();
    }
}

// The privilege makes up for zero energy, zero without it is refused, and three points are enough
// on their own.
INSTANTIATE_TEST_SUITE_P(Energy, RetryTest,
                         ::testing::Values(RetryCase{0, true, true}, RetryCase{0, false, false},
                                           RetryCase{3, false, true}));

TEST_F(FinalPanelsTest, TheFinalPanelShowsTheStarsReachedAndAsksForTheFailureInterstitial) {
    Start();
    AdvertEligiblePlayer();
    // Readiness is forced and the hook installed before the panel opens, because opening it is
    // what triggers the request.
    InterstitialAdManager::SetReadyForTests(true);
    std::vector<AdStage> asked;
    // The hook writes to a local by reference, so it may only be called while this test's body
    // runs.
    InterstitialAdManager::SetShowHookForTests([&asked](AdStage stage) { asked.push_back(stage); });
    LoadConfig(AppConfig::Data().AdConfig);
    // The index counts from 0, so index 1 means two resources reached: (1 + 1) / 5 gives the fill
    // of 0.4 and the two open doors expected below.
    Cache::Game_cache::CurrentResIndex = 1;
    Cache::Game_cache::TotalResCount = 5;
    Open(LAYERS::FinallyGameoverPanel);
    ProcessBarManager* bar = Final()->ProgressBar.get();
    ASSERT_NE(bar, nullptr);
    // Gives the bar time to come to rest, as its fill and doors are read at their final values.
    StepSeconds(1.0);
    EXPECT_EQ(bar->DoorCount(), 5);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.4f);
    int open = 0;
    // Each comparison adds 1 for an open door and 0 for any other state.
    for (const auto& door : bar->doorManagers) open += door->State() == DoorState::Open;
    EXPECT_EQ(open, 2);
    EXPECT_GE(pausesSeen_, 1);
    // The failure interstitial follows the rules' switch for that moment.
    const bool allowed = AppConfig::Data().AdConfig.Data() &&
                         AppConfig::Data().AdConfig.Data()->InterstitialAdConfig &&
                         AppConfig::Data().AdConfig.Data()->InterstitialAdConfig->GameFailedShow;
    EXPECT_EQ(asked, allowed ? std::vector<AdStage>{AdStage::GameFaild} : std::vector<AdStage>{});
    EXPECT_FALSE(LogHas("[FinallyGameoverPanel] CompleteLevel 埋点失败"));
    Layers().Hide(LAYERS::FinallyGameoverPanel, true);
    EXPECT_GE(resumesSeen_, 1);
}

// Reaches the panel through the game-over event instead of opening its layer. Comparing the whole
// list with a single entry makes a second request along that path fail the test.
TEST_F(FinalPanelsTest, ADeadEndAsksForTheFailureInterstitialOnce) {
    Start();
    AdvertEligiblePlayer();
    InterstitialAdManager::SetReadyForTests(true);
    std::vector<AdStage> asked;
    InterstitialAdManager::SetShowHookForTests([&asked](AdStage stage) { asked.push_back(stage); });
    LoadConfig(AppConfig::Data().AdConfig);
    // The switch has to be on here, otherwise an empty list would be the right answer and a
    // doubled request could not be noticed.
    ASSERT_TRUE(AppConfig::Data().AdConfig.Data() &&
                AppConfig::Data().AdConfig.Data()->InterstitialAdConfig &&
                AppConfig::Data().AdConfig.Data()->InterstitialAdConfig->GameFailedShow);
    EventManager::GameOver(true);
    StepSeconds(1.0);
    ASSERT_TRUE(Shown(LAYERS::FinallyGameoverPanel));
    EXPECT_EQ(asked, std::vector<AdStage>{AdStage::GameFaild});
}

// An advert is ready and the hook is listening, so an empty list comes from the rule about the
// player and not from a lack of adverts.
TEST_F(FinalPanelsTest, ANewPlayersDeadEndAsksForNoInterstitial) {
    Start();  // level 1: below the level imposed adverts start at
    InterstitialAdManager::SetReadyForTests(true);
    std::vector<AdStage> asked;
    InterstitialAdManager::SetShowHookForTests([&asked](AdStage stage) { asked.push_back(stage); });
    LoadConfig(AppConfig::Data().AdConfig);
    EventManager::GameOver(true);
    StepSeconds(1.0);
    // Proves that the moment for the request has come; without it the empty list would also pass
    // if the panel had not opened.
    ASSERT_TRUE(Shown(LAYERS::FinallyGameoverPanel));
    EXPECT_TRUE(asked.empty());
}

// Calls the same way home from both panels in black hole mode, then once more in classic mode,
// where it must change the scene instead.
TEST_F(FinalPanelsTest, HomeLeavesTheLevelAndInBlackHoleModeShowsThePointsSettlement) {
    Start();
    auto* settlement = engine::GameObject::Create("PointsSettlementPanel");
    // Starts inactive, so that finding it active later can only be the work of the way home.
    settlement->SetActive(false);
    Hud().PointsSettlementPanel = settlement;
    Cache::Game_cache::mode = Gamemode::BlackHolemode;
    Open(LAYERS::SureQuitPanel);
    Quit()->ReturnMainMenu();
    StepSeconds(0.5);
    EXPECT_TRUE(settlement->activeSelf());
    EXPECT_FALSE(Shown(LAYERS::SureQuitPanel));
    Open(LAYERS::FinallyGameoverPanel);
    // Switched off again before the second panel's turn, so the check cannot pass on what the
    // first panel left behind.
    settlement->SetActive(false);
    Final()->ReturnMainMenu();
    StepSeconds(0.5);
    EXPECT_TRUE(settlement->activeSelf());
    EXPECT_FALSE(Shown(LAYERS::FinallyGameoverPanel));
    Cache::Game_cache::mode = Gamemode::Classicmode;
    Open(LAYERS::FinallyGameoverPanel);
    Final()->ReturnMainMenu();
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
}

// Two components on one layer refer to the same buttons, so a click has to act once and by the
// final panel's rule: refused at zero energy, accepted at two.
TEST_F(FinalPanelsTest, TheFinalGameOverPanelsButtonsActAsTheFinalPanelsAndTheCoinWaysAreHidden) {
    Start();
    SetEnergy(0);
    // A dead end: the HUD shows the final game-over panel.
    EventManager::GameOver(true);
    Step(2);
    ASSERT_TRUE(Shown(LAYERS::FinallyGameoverPanel));
    auto* panel = Screen<SPGameoverPanel>(LAYERS::FinallyGameoverPanel);
    ASSERT_NE(panel, nullptr);
    // Compares the pointers: both components must hold the very same button, not two that look
    // alike.
    EXPECT_EQ(panel->Retrybtn.get(), Final()->Restartbtn.get());
    EXPECT_EQ(panel->Returnbtn.get(), Final()->Returnbtn.get());
    EXPECT_FALSE(panel->CoinRetrybtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->CoinADbtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->currencytext->gameObject()->activeSelf());
    EXPECT_GE(pausesSeen_, 1);
    Click(panel->Retrybtn.get());
    Step(2);
    EXPECT_TRUE(Shown(LAYERS::HEART)) << "no energy: the energy store";
    EXPECT_EQ(Clicks("Level_ChallengeFailed_Retry"), 0);
    Layers().HideAll();
    SetEnergy(2);
    // Clicks through the pointer taken before everything was hidden, which relies on hiding a
    // panel without destroying it.
    Click(panel->Retrybtn.get());
    // The count covers both clicks, so 1 also confirms that the refused one added nothing.
    EXPECT_EQ(Clicks("Level_ChallengeFailed_Retry"), 1);
    StepSeconds(0.5);
    EXPECT_EQ(ActiveSceneName(), "GameScene");
}

TEST_F(FinalPanelsTest, TheFinalGameOverPanelsHomeButtonGoesHome) {
    Start();
    EventManager::GameOver(true);
    Step(2);
    Click(Screen<SPGameoverPanel>(LAYERS::FinallyGameoverPanel)->Returnbtn.get());
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
}

// Watches two clocks, the HUD's advert time and the combo's window, across a pause and its end.
// Both must stand still and then go on from where they stood.
TEST_F(FinalPanelsTest, PauseStopsTheLevelClockUntilContinue) {
    Start();
    engine::GameObject* pause = Hud().PausePanel.get();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(Hud().IsGameplayActive());
    ComboManager* combo = ComboManager::Existing();
    ASSERT_NE(combo, nullptr);
    // Opens a combo window first, as there would be no remaining time to compare without one.
    combo->AddCombo();
    StepSeconds(0.5);
    Hud().OnClickPause();
    Step(2);
    EXPECT_EQ(pausesSeen_, 1);
    EXPECT_FALSE(Hud().IsGameplayActive());
    // Both readings are taken after the pause has taken hold, so time that ran before it does not
    // count against it.
    const float before = Hud().AdPlayingSeconds();
    const int comboLeft = combo->comboLeftTime;
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(Hud().AdPlayingSeconds(), before) << "the HUD's advert clock stands";
    EXPECT_EQ(combo->comboLeftTime, comboLeft) << "the combo's window waits with the clock";
    auto* panel = pause->GetComponent<PausePanel>();
    // The dots pulse in turn.
    EXPECT_GT(panel->point1->localScale().x + panel->point2->localScale().x + panel->point3->localScale().x,
              3.0f);
    panel->OnClickcontinue();
    StepSeconds(0.4);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_EQ(resumesSeen_, 1);
    EXPECT_TRUE(Hud().IsGameplayActive());
    StepSeconds(0.5);
    EXPECT_GT(Hud().AdPlayingSeconds(), before);
    EXPECT_LT(combo->comboLeftTime, comboLeft) << "and runs on after continue";
    // The combo has neither lapsed during the pause nor been counted again on continue.
    EXPECT_EQ(combo->ComboNum(), 1);
}

// Goes through the button itself, so its wiring to the quit layer is covered along with the
// result.
TEST_F(FinalPanelsTest, ThePausePanelsExitOpensTheQuitConfirmation) {
    Start();
    Hud().OnClickPause();
    Step(2);
    Click(Hud().PausePanel->GetComponent<PausePanel>()->Exitbtn.get());
    Step(2);
    EXPECT_TRUE(Shown(LAYERS::SureQuitPanel));
}

}  // namespace
}  // namespace game
