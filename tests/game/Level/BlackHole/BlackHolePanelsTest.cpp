// The challenge's screens from their real triggers in the level scene of mode 1: the HUD panel, the
// points settlement reached from the final and quit panels' home buttons, the no-more-grids banner and
// lose window, and the entry and ticket widgets.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "game/Audio/BgmManager.h"
#include "game/Level/BlackHole/BlackHolePanel.h"
#include "game/Level/BlackHole/ChallengeScreens.h"
#include "game/Level/BlackHole/ChallengeStart.h"
#include "game/Level/BlackHole/GameBlackHoleCreate.h"
#include "game/Level/BlackHole/NoMoreGridsPanel.h"
#include "game/Level/BlackHole/PointsSettlementPanel.h"
#include "game/Level/Dock/Clock.h"
#include "game/Level/Gifts/ObjectHighlight.h"
#include "game/Level/Panels/FinallyGameoverPanel.h"
#include "game/Level/Panels/SureQuitPanelPanel.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace game {
namespace {

using level_panels_testing::LevelPanelsTest;

// Builds on the level panels fixture with the challenge switched on. Tests set score and
// multiplier directly on challenge_, then reach the screens through the same buttons a player
// presses, so the way from the challenge's data to the settlement is exercised too.
class ChallengePanelsTest : public LevelPanelsTest {
  protected:
    // The option has to be set before Start, which builds the level from it. A test that wants a
    // classic level calls Start alone and leaves challenge_ and panel_ null.
    void StartChallenge() {
        levelOptions_.blackHole = true;
        Start();
        challenge_ = GameBlackHoleCreate::Existing();
        ASSERT_NE(challenge_, nullptr);
        panel_ = engine::GameObject::FindObjectOfType<BlackHolePanel>();
        ASSERT_NE(panel_, nullptr);
    }
    // Read from the HUD's reference at each call, so a panel that is gone gives null and not a
    // stale pointer.
    PointsSettlementPanel* Settlement() {
        engine::GameObject* go = Hud().PointsSettlementPanel.get();
        return go ? go->GetComponent<PointsSettlementPanel>() : nullptr;
    }
    // A missing text yields "(none)", so a comparison with an expected string fails with a
    // readable message and does not crash on null.
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t.get() ? t->text() : "(none)"; }
    // The final panel's home button, as a player reaches the end of a challenge.
    void GoHomeFromTheFinalPanel() {
        // The first wait lets the final panel finish opening before its button is pressed. The
        // second gives the settlement time to appear, and its count-up is already running by then:
        // 36 frames of it, which a test below subtracts.
        Open(LAYERS::FinallyGameoverPanel);
        StepSeconds(0.6);
        Click(Screen<FinallyGameoverPanel>(LAYERS::FinallyGameoverPanel)->Returnbtn.get());
        StepSeconds(0.6);
    }

    GameBlackHoleCreate* challenge_ = nullptr;
    BlackHolePanel* panel_ = nullptr;
};

// ---- the HUD panel ----

TEST_F(ChallengePanelsTest, BlackHolePanelStartsWithItsTextsFollowsTheScoreAndReadsTheCountsEachFrame) {
    StartChallenge();
    EXPECT_EQ(TextOf(panel_->scoreText), "Score: 0");
    EXPECT_EQ(TextOf(panel_->objectsCollectedText), "Collected: 0");
    EXPECT_EQ(TextOf(panel_->combosText), "Combos: 0");
    EXPECT_EQ(TextOf(panel_->titleText), "Challenge");
    // The score text follows the event at once, with no frame in between. The two counts below are
    // read from gameData, so they need a Step before they show.
    EventManager::ScoreChanged(45);
    EXPECT_EQ(TextOf(panel_->scoreText), "Score: 45");
    challenge_->gameData.objectsCollected = 7;
    challenge_->gameData.combosMade = 2;
    Step();
    EXPECT_EQ(TextOf(panel_->objectsCollectedText), "Collected: 7");
    EXPECT_EQ(TextOf(panel_->combosText), "Combos: 2");
    EXPECT_EQ(TextOf(panel_->timerText), TextOf(panel_->clock->timertmp)) << "the clock's time";
    // The classic star bar gives way to the panel.
    EXPECT_FALSE(Hud().FunctionPanel->transform()->Find("StarProgress")->gameObject()->activeSelf());

    // Without a director the counts stay as they were.
    engine::Object::Destroy(challenge_->gameObject());
    // Two frames let the panel update with the challenge gone. It has to notice the missing object
    // and keep its last texts.
    Step(2);
    EXPECT_EQ(TextOf(panel_->combosText), "Combos: 2");
}

TEST_F(ChallengePanelsTest, BlackHolePanelPulsesItsCombosOncePerComboUpTo1Point2AndBackInFourTenths) {
    StartChallenge();
    // Held before the event because the pulse scales this transform, and the test samples it at
    // three moments.
    engine::Transform* combos = panel_->combosText->transform();
    EventManager::ComboMade(1001);
    // Halfway through the 0.4 s pulse, at its peak of 1.2. The next wait brings the total to 0.42
    // s, just past the end.
    StepSeconds(0.2);
    EXPECT_NEAR(combos->localScale().x, 1.2f, 0.03f);
    StepSeconds(0.22);
    EXPECT_NEAR(combos->localScale().x, 1.0f, 0.01f);
    // At 0.92 s in all, a pulse repeating every 0.4 s would be 0.12 s into its third round and
    // clearly above 1, so resting at 1 rules out a loop.
    StepSeconds(0.5);
    EXPECT_NEAR(combos->localScale().x, 1.0f, 0.01f) << "one pulse, not a loop";
}

// ---- the settlement ----

TEST_F(ChallengePanelsTest, PointsSettlementPays37TimesOneAndAHalfAs55CoinsOnClaimAndGoesHome) {
    StartChallenge();
    // 37 x 1.5 is 55.5, and the coins are cut off, not rounded, so 55 is expected. The .5 is what
    // tells the two apart.
    challenge_->gameData.currentScore = 37;
    challenge_->config.rewardMultiplier = 1.5f;
    // Read before the settlement opens, so the later comparison would also catch coins paid on
    // showing the panel and again on the claim.
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    GoHomeFromTheFinalPanel();
    PointsSettlementPanel* settlement = Settlement();
    ASSERT_NE(settlement, nullptr);
    ASSERT_TRUE(settlement->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Shown(LAYERS::FinallyGameoverPanel));
    EXPECT_EQ(EventManager::currentScore, 37);
    EXPECT_EQ(settlement->coinReward, 55);
    // The texts climb by one a frame. 90 frames on top of the 36 already spent are more than the
    // 55 needed, so both have reached their end.
    StepSeconds(1.5);
    EXPECT_EQ(TextOf(settlement->score), "37");
    EXPECT_EQ(TextOf(settlement->cointext), "55");
    // A reference, not a raw pointer, because the click may destroy the panel; a gone panel and an
    // inactive one both count as hidden.
    engine::Ref<engine::GameObject> shown = settlement->gameObject();
    bool hiddenBeforeHome = false;
    Click(settlement->claimButton.get());
    // Checked before another frame runs, so the panel has to be hidden by the click itself and not
    // by the scene change that follows.
    hiddenBeforeHome = !shown.get() || !shown->activeSelf();
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins + 55);
    EXPECT_TRUE(hiddenBeforeHome);
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
}

// The points screen ends the challenge: while it shows, the level's clock stands (its time running out
// would open the revive panel under it, play the game-over sound and ask for the failure interstitial
// again) and no tap reaches a gift; reached from the final panel's and the quit question's home.
TEST_F(ChallengePanelsTest, ChallengePointsScreenHoldsTheClockAndThePlayUntilItCloses) {
    // Both ways in run in one test. The second round starts a new level from the main scene in
    // which the first one ended.
    for (const bool fromQuit : {false, true}) {
        SCOPED_TRACE(fromQuit ? "from the quit question" : "from the final panel");
        StartChallenge();
        // The player must be eligible and an advert ready, or the absence of a further request
        // would prove nothing.
        AdvertEligiblePlayer();
        InterstitialAdManager::SetReadyForTests(true);
        // The hook and the delegate below refer to locals of this round, so both are removed
        // before the round ends.
        int asks = 0;
        InterstitialAdManager::SetShowHookForTests([&asks](AdStage) { ++asks; });
        int gameOvers = 0;
        engine::Delegate<void(bool)> onGameOver([&gameOvers](bool) { ++gameOvers; });
        EventManager::OnGameOver.Subscribe(onGameOver);
        Clock* clock = engine::GameObject::FindObjectOfType<Clock>();
        ASSERT_NE(clock, nullptr);
        // The route by the final panel alone takes two waits of 0.6 s, longer than this second.
        // With no game over allowed in the whole round, the clock has to be held on the way
        // already, not just once the points show.
        clock->remainingTime = 1.0f;  // the challenge's last second
        if (fromQuit) {
            Open(LAYERS::SureQuitPanel);
            Click(Screen<SureQuitPanelPanel>(LAYERS::SureQuitPanel)->Returnbtn.get());
            StepSeconds(0.6);
        } else {
            GoHomeFromTheFinalPanel();
        }
        PointsSettlementPanel* settlement = Settlement();
        ASSERT_TRUE(settlement && settlement->gameObject()->activeInHierarchy());
        // Compared with its value on arrival, since some of the second may have run before the
        // clock was held.
        const float left = clock->remainingTime;
        // A request made on the way here is allowed. Only further ones while the points screen
        // shows would count as wrong, hence a baseline and not zero.
        const int asked = asks;
        // Three times the second that was left, so a clock still running would have reached zero
        // well within it.
        StepSeconds(3.0);
        EXPECT_TRUE(EventManager::ClockPaused());
        EXPECT_FLOAT_EQ(clock->remainingTime, left) << "the clock stands";
        EXPECT_EQ(gameOvers, 0) << "no time-out under the points screen";
        EXPECT_FALSE(Hud().GameoverPanel->activeSelf()) << "no revive panel under it";
        EXPECT_EQ(asks, asked) << "no further failure interstitial";
        ASSERT_NE(ObjectHighlight::Instance(), nullptr);
        EXPECT_TRUE(ObjectHighlight::Instance()->isPause) << "no tap reaches a gift";
        EXPECT_TRUE(settlement->gameObject()->activeInHierarchy());
        EventManager::OnGameOver.Unsubscribe(onGameOver);
        InterstitialAdManager::SetShowHookForTests({});
        Click(settlement->claimButton.get());
        Step(3);
        EXPECT_EQ(ActiveSceneName(), "MainScene");
    }
}

TEST_F(ChallengePanelsTest, PointsSettlementOfNoPointsWritesNothingAndPaysNothing) {
    StartChallenge();
    // No pick was made, so the score is 0. The balance is noted to show that claiming still closes
    // the screen and goes home without changing it.
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    // From the quit question's home button this time.
    Open(LAYERS::SureQuitPanel);
    Click(Screen<SureQuitPanelPanel>(LAYERS::SureQuitPanel)->Returnbtn.get());
    StepSeconds(0.6);
    PointsSettlementPanel* settlement = Settlement();
    ASSERT_TRUE(settlement->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Shown(LAYERS::SureQuitPanel));
    // There is nothing to count up, so the texts must read "0" and not stay empty.
    StepSeconds(0.5);
    EXPECT_EQ(TextOf(settlement->score), "0") << "as designed";
    EXPECT_EQ(TextOf(settlement->cointext), "0");
    EXPECT_EQ(settlement->coinReward, 0);
    Click(settlement->claimButton.get());
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins);
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
}

TEST_F(ChallengePanelsTest, PointsSettlementCountsAFrameAStepAndATouchJumpsToTheEnd) {
    StartChallenge();
    challenge_->gameData.currentScore = 3000;
    // Half of 3000 gives 1500 coins. The two texts thus have different ends, and the coins must
    // stop while the score goes on climbing.
    challenge_->config.rewardMultiplier = 0.5f;
    GoHomeFromTheFinalPanel();
    PointsSettlementPanel* settlement = Settlement();
    // Together with the 36 frames already spent this makes 1000, so a score near 1000 is due at
    // one step a frame. The tolerance of 5 covers the frames the panel took to open.
    Step(1000 - 36);  // the way home took 0.6 s
    const int shown = std::stoi(TextOf(settlement->score));
    EXPECT_GE(shown, 995);
    EXPECT_LE(shown, 1005) << "one step a frame";
    EXPECT_EQ(TextOf(settlement->cointext), TextOf(settlement->score)) << "side by side, at one pace";
    // About 1600 frames in, the coins have passed their end and must stand at 1500, neither beyond
    // it nor still moving.
    Step(600);
    EXPECT_EQ(TextOf(settlement->cointext), "1500");
    // Brings the total to 3010 frames, a few more than the 3000 steps the score needs.
    Step(1410);
    EXPECT_EQ(TextOf(settlement->score), "3000");
}

TEST_F(ChallengePanelsTest, PointsSettlementJumpsBothTextsOnATouch) {
    StartChallenge();
    challenge_->gameData.currentScore = 3000;
    challenge_->config.rewardMultiplier = 1;
    GoHomeFromTheFinalPanel();
    PointsSettlementPanel* settlement = Settlement();
    // Fewer than 60 frames have passed by the time the texts are read, so 3000 can only come from
    // the jump and not from the count reaching its end.
    Step(10);
    // The touch is held for two frames so that the panel's update sees it, then released so that
    // no pressed finger is left in the shared input state.
    engine::Input::SetTouch(0, {20, 20}, true);
    Step(2);
    engine::Input::SetTouch(0, {20, 20}, false);
    EXPECT_EQ(TextOf(settlement->score), "3000");
    EXPECT_EQ(TextOf(settlement->cointext), "3000");
}

TEST_F(ChallengePanelsTest, PointsSettlementKeepsThePanelWhenTheStoreRefusesTheCoinsAndPaysOnARetry) {
    StartChallenge();
    challenge_->gameData.currentScore = 40;
    challenge_->config.rewardMultiplier = 1;
    GoHomeFromTheFinalPanel();
    PointsSettlementPanel* settlement = Settlement();
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    // The save storage now fails with ENOSPC, the error for a full disk, so the coins cannot be
    // written. The fault is lifted straight after the click, before the checks, and the retry then
    // meets a working store.
    engine::Storage::SaveGames().InjectFaults({0, ENOSPC, 0});
    Click(settlement->claimButton.get());
    engine::Storage::SaveGames().InjectFaults({});
    EXPECT_TRUE(settlement->gameObject()->activeSelf()) << "the panel stays for another try";
    // The balance in memory must not run ahead of the store either: a refused write leaves it
    // unchanged.
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins);
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "GameScene");
    Click(settlement->claimButton.get());
    // Exactly 40 more, not 80: the refused try left nothing behind, and the panel kept its reward
    // for the second press.
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins + 40);
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
}

TEST_F(ChallengePanelsTest, PointsSettlementCoinsAreTruncatedAndBounded) {
    struct Case {
        int score;
        float multiplier;
        int coins;
    };
    // 37 x 1.5 = 55.5 gives 55 and 10 x 0.09 = 0.9 gives 0, so fractions are dropped. A negative
    // score or multiplier gives 0, never a debt. The largest int times 4 does not fit and must
    // stop at the largest int, not wrap around.
    for (const Case& k :
         {Case{37, 1.5f, 55}, Case{0, 1.5f, 0}, Case{10, 0.09f, 0}, Case{-5, 2, 0}, Case{5, -1, 0},
          Case{std::numeric_limits<int>::max(), 4, std::numeric_limits<int>::max()}})
        EXPECT_EQ(PointsSettlementPanel::CoinsFor(k.score, k.multiplier), k.coins)
            << k.score << " x " << k.multiplier;
}

// ---- no more grids ----

TEST_F(ChallengePanelsTest,
       NoMoreGridsSlidesItsBannerWaitsTwoUnscaledSecondsAndShowsTheLoseWindowWhichGoesHome) {
    StartChallenge();
    auto* banner = Screen<NoMoreGridsPanel>(LAYERS::NoMoreGridsPanel);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(Hud().noMoreGridsPanel.get(), banner->gameObject());
    // Another animation of the level that must survive the banner.
    engine::GameObject* other = engine::GameObject::Create("Other");
    // A ten-second tween on an unrelated object, also on unscaled time. The test needs only a few
    // seconds, so it would still be running at the check unless something killed it.
    engine::Tween keep = engine::DOLocalMoveX(other->transform(), 5, 10).SetUpdate(true);

    engine::Transform* ribbon = banner->slideImage->transform();
    // The resting height has to be read before the banner opens, because opening moves the ribbon
    // up at once.
    const float rest = ribbon->localPosition().y;
    Open(LAYERS::NoMoreGridsPanel);
    EXPECT_GT(ribbon->localPosition().y, rest + 300) << "it starts a screen higher";
    // The time scale is global, so it is set back to 1 further down, before the lose window is
    // tested.
    engine::Time::SetTimeScale(0);  // unscaled: a stopped game clock does not hold it
    StepSeconds(0.55);
    EXPECT_NEAR(ribbon->localPosition().y, rest, 1.0f);
    // 2.35 s have passed since opening. The slide of about half a second and the two-second wait
    // end near 2.5 s, so the lose window must still be missing here and present after the next 0.3
    // s.
    StepSeconds(1.8);
    EXPECT_FALSE(Shown(LAYERS::NoMoreGridsGameOverPanel));
    StepSeconds(0.3);
    EXPECT_TRUE(Shown(LAYERS::NoMoreGridsGameOverPanel));
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(keep.IsActive()) << "the banner killed only its own tweens";
    EXPECT_GE(pausesSeen_, 1) << "the lose window holds the level clock";

    auto* lose = Screen<NoMoreGridsGameOverPanel>(LAYERS::NoMoreGridsGameOverPanel);
    // The lose window slides in as well; by now its local height must have come to rest at 0.
    StepSeconds(0.6);
    EXPECT_NEAR(lose->losewindow->localPosition().y, 0, 1.0f);
    Click(lose->Returnbtn.get());
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
}

// ---- the entry and the tickets ----

TEST_F(ChallengePanelsTest, ChallengeEntryStartsTheChallengeFreeAndTwiceReloadsTheLoadingScene) {
    Start();  // a classic level: the entry sets the mode itself
    engine::Transform* screen = Layers().transform()->Find("CHALLENGESTART");
    ASSERT_NE(screen, nullptr);
    // The screen is found by name first and then filled in, so the component can be fetched only
    // after this call.
    BuildChallengeStartScreen(screen);
    auto* entry = screen->GetComponent<ChallengeStart>();
    // Both balances are kept across the two rounds, so a charge on either press would show.
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    const int energy = UserAssetsController::GetUserAssetsEnergyDatas();
    Open(LAYERS::CHALLENGESTART);
    Step(2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The press has to set the mode and name the target scene in the cache, then load
        // LoadingScene. That is why the cache says GameScene while the active scene is still the
        // loading one.
        Click(entry->freeChallengeBtn.get());
        Step(2);
        EXPECT_EQ(Cache::Game_cache::mode, Gamemode::BlackHolemode);
        EXPECT_EQ(Cache::sceneName, "GameScene");
        EXPECT_EQ(ActiveSceneName(), "LoadingScene");
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins);
        EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), energy) << "nothing spent at the entry";
        if (i == 0) {
            // Back on an entry screen of the new scenes' Pages for the second press.
            StepSeconds(0.5);
            Pages* pages = Pages::Instance();
            ASSERT_NE(pages, nullptr);
            // The earlier screen and entry belonged to the scene that was replaced, so both are
            // fetched again from the new Pages before the second press.
            screen = pages->transform()->Find("CHALLENGESTART");
            ASSERT_NE(screen, nullptr);
            // Built only if the component is missing, so a screen that is already complete does
            // not get its parts twice.
            if (!screen->GetComponent<ChallengeStart>()) BuildChallengeStartScreen(screen);
            entry = screen->GetComponent<ChallengeStart>();
            pages->Open(LAYERS::CHALLENGESTART);
            Step(2);
        }
    }
}

TEST_F(ChallengePanelsTest,
       ChallengeEntryTicketsShowOneTwoAndAHundredAndTheAdvertToastsAndHidesOnlyWhenCompleted) {
    Start();
    engine::Transform* screen = Layers().transform()->Find("TICKETGET");
    ASSERT_NE(screen, nullptr);
    BuildChallengeTicketScreen(screen);
    auto* tickets = screen->GetComponent<ChallengeTicket>();
    // More than the 100 shown as the price, so the unchanged balance at the end cannot be put down
    // to a lack of gems.
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, 500, GetRewardWay::NONE);
    Open(LAYERS::TICKETGET);
    StepSeconds(0.5);
    EXPECT_EQ(TextOf(tickets->ticketAdNumText), "1");
    EXPECT_EQ(TextOf(tickets->ticketDiamondNumText), "2");
    EXPECT_EQ(TextOf(tickets->DiamondNumText), "100");

    // The hook stores the callback and does not answer, which lets the test choose how and when
    // the advert ends.
    RewardedAdManager::AdResultCallback pending;
    RewardedAdManager::SetShowHookForTests(
        [&pending](RewardedAdManager::AdResultCallback cb) { pending = std::move(cb); });
    std::vector<std::string> toasts;
    ToastsManager::OnToastHidden.Subscribe([&toasts](const ToastMessage& m) { toasts.push_back(m.Content); });
    // Completed comes last because it closes the screen, and the two earlier outcomes need the
    // button to stay reachable.
    for (AdStatus status : {AdStatus::Skipped, AdStatus::ShowFailed, AdStatus::Completed}) {
        SCOPED_TRACE(static_cast<int>(status));
        // Emptied before each click, so the assertion proves that this click asked for an advert
        // and not an earlier one.
        pending = {};
        Click(tickets->adBtn.get());
        Step(2);
        ASSERT_TRUE(pending);
        toasts.clear();
        pending(status, "", 0);
        // The toast is recorded when it hides, not when it appears, so the wait has to outlast its
        // time on screen.
        StepSeconds(4);
        const bool completed = status == AdStatus::Completed;
        EXPECT_EQ(toasts, completed ? std::vector<std::string>{"Get 1 Ticket"} : std::vector<std::string>{});
        EXPECT_EQ(Shown(LAYERS::TICKETGET), !completed);
    }
    // The subscribed lambda refers to the local toasts list and must not stay behind once the test
    // returns.
    ToastsManager::OnToastHidden.Clear();
    // The buy button only clicks.
    const int gems = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
    Click(tickets->buy.get());
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), gems);
}

}  // namespace
}  // namespace game
