// The advert countdown in the level scene: its four checks close it at once, "3", "2", "1" a second
// each and then the interstitial, the no-ads offer stopping it, and the return from that offer.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "game/Level/Panels/AdsInGame.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using level_panels_testing::LevelPanelsTest;

// Opens the countdown under different conditions and checks two things: whether its layer stays
// shown and which interstitials were asked for. A hook records the stage of a request in asked_,
// so an empty list means that no advert was requested. Start makes the player eligible, which
// leaves the condition under test as the one reason for the countdown to close.
class AdsInGameTest : public LevelPanelsTest {
  protected:
    void SetUp() override {
        LevelPanelsTest::SetUp();
        InterstitialAdManager::SetShowHookForTests([this](AdStage stage) { asked_.push_back(stage); });
    }
    // The level, for a player the imposed adverts are for.
    void Start() {
        LevelPanelsTest::Start();
        AdvertEligiblePlayer();
    }
    AdsInGame* Countdown() { return Screen<AdsInGame>(LAYERS::COUNTDOWN); }
    std::vector<AdStage> asked_;
};

TEST_F(AdsInGameTest, WithoutALoadedInterstitialTheCountdownClosesAtOnce) {
    Start();
    InterstitialAdManager::SetReadyForTests(false);
    Open(LAYERS::COUNTDOWN);
    EXPECT_FALSE(Shown(LAYERS::COUNTDOWN));
    // Longer than the full three seconds, so a countdown that was hidden but still running would
    // have asked by now.
    StepSeconds(4);
    EXPECT_TRUE(asked_.empty());
}

TEST_F(AdsInGameTest, APlayerBelowTheAdvertLevelSeesNoCountdown) {
    // Calls the base version by name, because this fixture's own Start would make the player
    // eligible.
    LevelPanelsTest::Start();  // a new player, level 1
    InterstitialAdManager::SetReadyForTests(true);
    Open(LAYERS::COUNTDOWN);
    EXPECT_FALSE(Shown(LAYERS::COUNTDOWN));
    StepSeconds(4);
    EXPECT_TRUE(asked_.empty());
}

TEST_F(AdsInGameTest, ABusyRewardedAdvertClosesItToo) {
    Start();
    InterstitialAdManager::SetReadyForTests(true);
    RewardedAdManager::ShowRewardedAd([](AdStatus, const std::string&, double) {}, AdStage::Default, "test");
    ASSERT_TRUE(RewardedAdManager::AnyBusy());
    Open(LAYERS::COUNTDOWN);
    EXPECT_FALSE(Shown(LAYERS::COUNTDOWN));
    EXPECT_TRUE(asked_.empty());
}

TEST_F(AdsInGameTest, ThreeTwoOneASecondEachThenTheInterstitial) {
    Start();
    InterstitialAdManager::SetReadyForTests(true);
    Open(LAYERS::COUNTDOWN);
    ASSERT_TRUE(Shown(LAYERS::COUNTDOWN));
    std::vector<int> seen;
    // The number is read before time moves on, so the readings fall at 0, 1 and 2 s. The third
    // step completes the 3 s, and the frames after the loop let the request and the closing
    // happen.
    for (int i = 0; i < 3; ++i) {
        seen.push_back(Countdown()->Shown());
        StepSeconds(1.0);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
    Step(2);
    EXPECT_FALSE(Shown(LAYERS::COUNTDOWN));
    EXPECT_EQ(asked_, std::vector<AdStage>{AdStage::AdCountDown});
}

TEST_F(AdsInGameTest, ACountdownOfZeroAsksAtOnce) {
    Start();
    InterstitialAdManager::SetReadyForTests(true);
    Countdown()->countdown = 0;
    Open(LAYERS::COUNTDOWN);
    Step(2);
    EXPECT_FALSE(Shown(LAYERS::COUNTDOWN));
    EXPECT_EQ(asked_, std::vector<AdStage>{AdStage::AdCountDown});
}

TEST_F(AdsInGameTest, TheNoAdsOfferStopsItAndClosingTheOfferGoesOnWithoutThePurchase) {
    Start();
    InterstitialAdManager::SetReadyForTests(true);
    Open(LAYERS::COUNTDOWN);
    StepSeconds(1.2);
    Countdown()->NoADsClick();
    StepSeconds(0.4);
    EXPECT_TRUE(Shown(LAYERS::BUY_PACKAGE));
    EXPECT_TRUE(Countdown()->Stopped());
    StepSeconds(5);
    EXPECT_TRUE(asked_.empty()) << "no advert follows while the offer is open";
    EXPECT_TRUE(Shown(LAYERS::COUNTDOWN));
    // The offer closes without the no-ads purchase: the countdown starts over.
    Layers().Hide(LAYERS::BUY_PACKAGE, true);
    EXPECT_FALSE(Countdown()->Stopped());
    EXPECT_EQ(Countdown()->Shown(), 3);
    // Just over three seconds, so the count has to run from 3 again in full. The single entry also
    // shows that the stopped run asked for nothing.
    StepSeconds(3.2);
    EXPECT_EQ(asked_, std::vector<AdStage>{AdStage::AdCountDown});
}

TEST_F(AdsInGameTest, WithTheNoAdsPurchaseTheStoppedCountdownCloses) {
    Start();
    InterstitialAdManager::SetReadyForTests(true);
    Open(LAYERS::COUNTDOWN);
    Countdown()->NoADsClick();
    StepSeconds(0.4);
    // Granted while the offer is still open, because its closing is when the countdown either
    // starts over or closes.
    GrantPrivilege("NoMandatoryAds");
    Layers().Hide(LAYERS::BUY_PACKAGE, true);
    Step(2);
    EXPECT_FALSE(Shown(LAYERS::COUNTDOWN));
    StepSeconds(4);
    EXPECT_TRUE(asked_.empty());
}

}  // namespace
}  // namespace game
