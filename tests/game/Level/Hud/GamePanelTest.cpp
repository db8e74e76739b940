// The level HUD once the level is announced: the top bar in with its day, live play per screen and
// state, the clock pauses held per owner (the clock and the advert clock run again only when every
// owner resumed), no advert seconds while the tutorial holds the timers, and the end routed to the
// level's screens in the scene's Pages.
#include "tests/support/level/LevelHarness.h"

#include "game/Level/Dock/Clock.h"
#include "game/Level/Hud/FunctionPanel.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class GamePanelTest : public testing_support::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        testing_support::LevelOptions options;
        options.totalModels = 6;
        options.gifts = {{1001, 3}, {1002, 3}};
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        hud_ = GamePanel::Instance();
        ASSERT_NE(hud_, nullptr);
        Step(40);  // the top bar is in
    }
    void TearDown() override {
        GameplayPause::Reset();
        engine::Time::SetTimeScale(1);
        LevelTest::TearDown();
    }
    void Seconds(float s) { Step(static_cast<int>(std::lround(s * 60))); }

    GamePanel* hud_ = nullptr;
};

TEST_F(GamePanelTest, TopBarSlidesInWithTheDayAndEveryScreenIsAPageOfTheLevel) {
    engine::GameObject* bar = hud_->FunctionPanel.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_NEAR(bar->transform()->localPosition().x, 0, 1e-3f);
    ASSERT_NE(FunctionPanel::Instance(), nullptr);
    EXPECT_EQ(FunctionPanel::Instance()->label->text(), "Date 1");
    Pages* pages = Pages::Instance();
    ASSERT_NE(pages, nullptr);
    for (const GamePanel::Screen& screen : GamePanel::kScreens) {
        if (screen.layer == LAYERS::None) continue;
        engine::GameObject* panel = (hud_->*screen.panel).get();
        ASSERT_NE(panel, nullptr) << LayerName(screen.layer);
        EXPECT_EQ(panel->name(), LayerName(screen.layer));
        EXPECT_EQ(panel->transform()->parent(), pages->transform());
    }
    EXPECT_TRUE(hud_->IsGameplayActive());
}

TEST_F(GamePanelTest, EachScreenAndStateStopsLivePlay) {
    for (const GamePanel::Screen& screen : GamePanel::kScreens) {
        engine::GameObject* panel = (hud_->*screen.panel).get();
        if (!panel) continue;  // a screen the scene does not carry counts as closed
        panel->SetActive(true);
        // A screen that closes itself at once (the advert countdown without a loaded advert) blocks nothing.
        if (!panel->activeSelf()) continue;
        const bool blocks = screen.panel != &GamePanel::StartPanel;  // the start overlay does not count
        EXPECT_EQ(hud_->CanInteractWithGameplay(), !blocks) << LayerName(screen.layer);
        EXPECT_EQ(hud_->IsGameplayActive(), !blocks) << LayerName(screen.layer);
        panel->SetActive(false);
    }
    ASSERT_TRUE(hud_->IsGameplayActive());

    hud_->FunctionPanel->SetActive(false);
    EXPECT_FALSE(hud_->IsGameplayActive()) << "top bar away";
    hud_->FunctionPanel->SetActive(true);
    engine::Time::SetTimeScale(0);
    EXPECT_FALSE(hud_->IsGameplayActive()) << "game time stopped";
    engine::Time::SetTimeScale(1);
    const int lesson = 0;
    GameplayPause::Set(&lesson, OnboardingPause::Full);
    EXPECT_FALSE(hud_->IsGameplayActive()) << "full tutorial pause";
    GameplayPause::Release(&lesson);
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(hud_->IsGameplayActive());
}

TEST_F(GamePanelTest, TwoOwnersPausesNeedBothResumesBeforeTheClocksRunAgain) {
    Clock* clock = engine::GameObject::FindObjectOfType<Clock>();
    ASSERT_NE(clock, nullptr);
    const int revivePanel = 0, vipStore = 0;
    EventManager::PauseClock(&revivePanel);
    EventManager::PauseClock(&vipStore);
    EventManager::ResumeClock(&vipStore);  // the store closes; the revive panel is still up
    const float adBefore = hud_->AdPlayingSeconds();
    const float clockBefore = clock->remainingTime;
    Seconds(2);
    EXPECT_FALSE(hud_->IsGameplayActive());
    EXPECT_FLOAT_EQ(hud_->AdPlayingSeconds(), adBefore);
    EXPECT_FLOAT_EQ(clock->remainingTime, clockBefore);

    EventManager::ResumeClock(&revivePanel);
    Seconds(2);
    EXPECT_TRUE(hud_->IsGameplayActive());
    EXPECT_NEAR(hud_->AdPlayingSeconds() - adBefore, 2, 0.05f);
    EXPECT_NEAR(clockBefore - clock->remainingTime, 2, 0.05f);
}

TEST_F(GamePanelTest, NoAdvertSecondsWhileTheTutorialHoldsTheTimers) {
    const int lesson = 0;
    GameplayPause::Set(&lesson, OnboardingPause::Timers);
    const float before = hud_->AdPlayingSeconds();
    Seconds(3);
    EXPECT_TRUE(hud_->IsGameplayActive()) << "play is live otherwise";
    EXPECT_FLOAT_EQ(hud_->AdPlayingSeconds(), before);
    GameplayPause::Release(&lesson);
    Seconds(1);
    EXPECT_NEAR(hud_->AdPlayingSeconds() - before, 1, 0.05f);
}

TEST_F(GamePanelTest, LevelEndOpensItsScreensThroughPages) {
    Pages* pages = Pages::Instance();
    EventManager::GameOver(false);
    EXPECT_TRUE(pages->IsLayerActive(LAYERS::GameoverPanel));
    EXPECT_FALSE(pages->IsLayerActive(LAYERS::FinallyGameoverPanel));
    EXPECT_FALSE(hud_->IsGameplayActive());
    pages->Hide(LAYERS::GameoverPanel, true);

    EventManager::GameOver(true);
    EXPECT_TRUE(pages->IsLayerActive(LAYERS::FinallyGameoverPanel));
    pages->Hide(LAYERS::FinallyGameoverPanel, true);

    pages->Open(LAYERS::COUNTDOWN, true, true);
    EventManager::GameComplete(LevelCompleteStatus::SubLevelComplete);
    EXPECT_TRUE(pages->IsLayerActive(LAYERS::GAMEWIN));
    EXPECT_FALSE(pages->IsLayerActive(LAYERS::COUNTDOWN)) << "the advert countdown goes";
    Step(30);
    EventManager::GameComplete(LevelCompleteStatus::SubLevelComplete);  // already shown: ignored
    EXPECT_TRUE(pages->IsLayerActive(LAYERS::GAMEWIN));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(GamePanelTest, APreviewShownAndHiddenInOneFrameLeavesPlayLive) {
    hud_->ShowPreviewPanel(true);
    EXPECT_FALSE(hud_->IsGameplayActive());
    hud_->ShowPreviewPanel(false);
    Step(30);
    EXPECT_FALSE(Pages::Instance()->IsLayerActive(LAYERS::PreviewPanel));
    EXPECT_TRUE(hud_->IsGameplayActive());
}

}  // namespace
}  // namespace game
