// The revive panel in the level scene: the revive limits of each way (each paid revive uses two of its
// way's limit), the hand-over to the final panel, short coins, a skipped advert, no privilege, the
// tutorial's free revive and the progress text.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Level/Panels/FinallyGameoverPanel.h"
#include "game/Level/Panels/GameoverPanel.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Panels/MoveArrowUnlockImage.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Store/ToStoreAlertPanel.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace game {
namespace {

using level_panels_testing::LevelPanelsTest;

// Runs the revive panel inside a started level by calling its click handlers, then reads the
// effect from the visible layers, the Game_cache counters, the player's coins and props, and the
// fixture's advert, pause and resume counts. A test first starts the level with the limits it
// needs, since these go in through the config, then opens the panel, taps and steps the clock
// until the revive has run. Game_cache and OnboardingAttempt are static state shared with the
// panel, so tests set them directly to stage a case. The tutorial tests add a full dock and an
// onboarding attempt to the same flow.
class GameoverPanelTest : public LevelPanelsTest {
  protected:
    // A level where GO3's revive limits of the three paid ways are these.
    void StartWithLimits(int coin, int ad, int vip, const std::string& pack = "Guide") {
        // The limits are written through a reference into the common config. A copied rule would
        // leave the level with the limits that the config already had.
        Start(pack, [=](nlohmann::json& common) {
            for (auto& rule : common["ItemRule"])
                if (rule["Key"] == 1) {
                    rule["LimitInReviveWithCoin"] = coin;
                    rule["LimitInReviveWithAd"] = ad;
                    rule["LimitInReviveWithVip"] = vip;
                }
        });
    }
    GameoverPanel* Panel() { return Screen<GameoverPanel>(LAYERS::GameoverPanel); }
    // An unset button reference answers false instead of being dereferenced.
    bool Interactable(const engine::Ref<engine::Button>& b) { return b.get() && b->interactable(); }
    // The button pulses: an endless tween on its transform.
    bool Pulses(const engine::Ref<engine::Button>& b) { return engine::Tweens::IsTweening(b->transform()); }
    // Revives with the coin button while coins last; answers how many revives succeeded.
    int ReviveAll(const char* way) {
        int revived = 0;
        // Five rounds are more than any case here expects (at most two), so a limit that never
        // took hold would end as a wrong count and not as an endless loop.
        for (int i = 0; i < 5; ++i) {
            Open(LAYERS::GameoverPanel);
            // An opening that does not show the panel means that no way to revive is left.
            if (!Shown(LAYERS::GameoverPanel)) break;
            Panel()->OnClickclearResurrection(way);
            StepSeconds(0.4);
            // The panel closes on a successful revive; if it is still up after 0.4 s, the tap was
            // refused and must not be counted.
            if (Shown(LAYERS::GameoverPanel)) break;
            ++revived;
            Step(30);
        }
        return revived;
    }
};

// A limit from the config and the number of revives it must allow: half the limit, rounded up.
// With limit 3 the counter goes 0, 2, 4; it is below 3 before the first and second revive and past
// it before a third, so two succeed.
struct LimitCase {
    int limit;
    int revives;
};

class ReviveLimitTest : public GameoverPanelTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ReviveLimitTest, EachPaidReviveUsesTwoOfItsWaysLimitThenTheFinalPanelTakesOverAtOnce) {
    const LimitCase c = GetParam();
    // The other two ways are off, so the panel has nothing left to offer once the coin way is used
    // up.
    StartWithLimits(c.limit, 0, 0);
    // Plenty of coins, so that the limit and not the price ends the loop.
    SetCoins(10000);
    EXPECT_EQ(ReviveAll("reviveCoinButtonAddBlock"), c.revives);
    // The counter may pass the limit: with limit 3 it ends at 4, with limit 1 at 2.
    EXPECT_EQ(Cache::Game_cache::small_revive_prop_times_with_coin, 2 * c.revives);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN),
              10000 - c.revives * Panel()->price);
    // The last round of the loop may have left a panel open. Clearing all layers makes sure the
    // final panel seen below comes from the opening that follows.
    Layers().HideAll();
    Open(LAYERS::GameoverPanel);
    EXPECT_FALSE(Shown(LAYERS::GameoverPanel));
    EXPECT_TRUE(Shown(LAYERS::FinallyGameoverPanel));
}

// 0 disables the way; 1 and 2 allow one revive; 3 allows two.
INSTANTIATE_TEST_SUITE_P(Limits, ReviveLimitTest,
                         ::testing::Values(LimitCase{0, 0}, LimitCase{1, 1}, LimitCase{2, 1},
                                           LimitCase{3, 2}));

TEST_F(GameoverPanelTest, AWayWithoutLimitIsDisabledAndStillWhileTheOthersPulse) {
    // A limit of 1 is enough to keep a way open, although one revive uses two: the counter still
    // starts below it.
    StartWithLimits(0, 1, 1);
    Open(LAYERS::GameoverPanel);
    ASSERT_TRUE(Shown(LAYERS::GameoverPanel));
    GameoverPanel* panel = Panel();
    EXPECT_FALSE(Interactable(panel->reviveCoinButtonAddBlock));
    EXPECT_FALSE(Pulses(panel->reviveCoinButtonAddBlock));
    EXPECT_TRUE(Interactable(panel->reviveADButtonAddBlock));
    EXPECT_TRUE(Pulses(panel->reviveADButtonAddBlock));
    EXPECT_TRUE(Pulses(panel->reviveJINPIAOButtonAddBlock));
    // The level clock and the HUD's advert clock stand while it shows.
    EXPECT_GE(pausesSeen_, 1);
}

TEST_F(GameoverPanelTest, ShortCoinsOpenTheCoinAlertAndNothingIsSpentOrRevived) {
    StartWithLimits(3, 0, 0);
    SetCoins(10);
    Open(LAYERS::GameoverPanel);
    Panel()->OnClickclearResurrection("reviveCoinButtonAddBlock");
    Step(2);
    EXPECT_TRUE(Shown(LAYERS::ToStoreAlertPanel));
    EXPECT_TRUE(Shown(LAYERS::GameoverPanel));
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 10);
    // A refused payment must leave the counter alone as well, or the player would lose part of the
    // limit without getting a revive.
    EXPECT_EQ(Cache::Game_cache::small_revive_prop_times_with_coin, 0);
}

class AdvertReviveTest : public GameoverPanelTest, public ::testing::WithParamInterface<AdStatus> {};

TEST_P(AdvertReviveTest, OnlyACompletedAdvertRevives) {
    const AdStatus status = GetParam();
    StartWithLimits(0, 2, 0);
    // The answer is set before the tap, because the tap is what asks for the advert.
    AnswerAdverts(status);
    Open(LAYERS::GameoverPanel);
    Panel()->OnClickclearResurrection("reviveADButtonAddBlock");
    StepSeconds(0.4);
    // The advert is asked for once whatever its answer; only what follows depends on the status.
    EXPECT_EQ(advertsAsked_, 1);
    const bool revived = status == AdStatus::Completed;
    EXPECT_EQ(Shown(LAYERS::GameoverPanel), !revived);
    // Skipped and ShowFailed cost nothing: the counter stays 0, the panel stays open and the level
    // is not resumed. Completed adds 2, closes the panel and resumes once.
    EXPECT_EQ(Cache::Game_cache::small_revive_prop_times_with_ads, revived ? 2 : 0);
    EXPECT_EQ(resumesSeen_, revived ? 1 : 0);
    // The log line is expected for all three answers and carries the status as its enum number.
    EXPECT_TRUE(LogHas("调用广告回调状态: " + std::to_string(static_cast<int>(status))));
}

INSTANTIATE_TEST_SUITE_P(Statuses, AdvertReviveTest,
                         ::testing::Values(AdStatus::Skipped, AdStatus::ShowFailed, AdStatus::Completed));

TEST_F(GameoverPanelTest, ThePrivilegeButtonRevivesWithThePrivilegeAndOpensTheVipShowcaseWithout) {
    // A limit of 2 leaves room for exactly one revive. The first tap, without the privilege, must
    // not use it up, or the second tap could not succeed and leave the counter at 2.
    StartWithLimits(0, 0, 2);
    Open(LAYERS::GameoverPanel);
    Panel()->OnClickclearResurrection("reviveJINPIAOButtonAddBlock");
    Step(2);
    EXPECT_TRUE(Shown(LAYERS::VIP));
    EXPECT_TRUE(Shown(LAYERS::GameoverPanel));
    Layers().Hide(LAYERS::VIP, true);
    GrantPrivilege("FreeNoAdsRevive");
    // Read after the privilege is granted and before the tap, so the comparison below covers the
    // revive alone.
    const int props = UserAssetsController::GetUserAssetsPropDatas(PROP::GO3);
    Panel()->OnClickclearResurrection("reviveJINPIAOButtonAddBlock");
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(LAYERS::GameoverPanel));
    EXPECT_EQ(Cache::Game_cache::small_revive_prop_times_with_vip, 2);
    // The prop was granted and used again: the player's count is unchanged.
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(PROP::GO3), props);
    EXPECT_EQ(Cache::Game_cache::game_status, std::optional<std::string>("PLAY"));
}

TEST_F(GameoverPanelTest, TheGemButtonOnlyClicks) {
    StartWithLimits(1, 0, 0);
    SetCoins(500);
    Open(LAYERS::GameoverPanel);
    Panel()->OnClickclearResurrection("reviveDiamondButtonAddBlock");
    Step(2);
    EXPECT_TRUE(Shown(LAYERS::GameoverPanel));
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 500);
}

TEST_F(GameoverPanelTest, GivingUpOpensTheFinalPanel) {
    // All three ways are still open, so the final panel can only come from giving up and not from
    // a lack of ways.
    StartWithLimits(3, 1, 1);
    Open(LAYERS::GameoverPanel);
    Panel()->ShowSureQuitPanel();
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(LAYERS::GameoverPanel));
    EXPECT_TRUE(Shown(LAYERS::FinallyGameoverPanel));
}

TEST_F(GameoverPanelTest, TheProgressCountsUpToTheShareReachedAndGoesOnFromTheLastShowing) {
    StartWithLimits(3, 1, 1);
    // 45 of 100 points is the 45 that the number must count up to.
    Cache::Game_cache::AccumulateEliminationExp = 45;
    Cache::Game_cache::SubLevelExp = 100;
    Open(LAYERS::GameoverPanel);
    GameoverPanel* panel = Panel();
    StepSeconds(0.5);  // the window slides in first
    StepSeconds(0.5);
    EXPECT_GT(panel->value, 0);
    EXPECT_LT(panel->value, 45);
    StepSeconds(0.7);
    EXPECT_EQ(panel->value, 45);
    EXPECT_EQ(panel->Percent->text(), "Only 45% away form obtaining it.");
    // Hiding keeps the panel object, so the pointer stays usable and its value is still 45 at the
    // next showing.
    Layers().Hide(LAYERS::GameoverPanel, true);
    Cache::Game_cache::AccumulateEliminationExp = 60;
    Open(LAYERS::GameoverPanel);
    // The window has only just slid in, so a count that began again at 0 could not have reached 45
    // yet.
    StepSeconds(0.55);
    EXPECT_GE(panel->value, 45);  // from the number shown last time, not from 0
    StepSeconds(1.2);
    EXPECT_EQ(panel->value, 60);
}

TEST_F(GameoverPanelTest, BlackHoleModeAsksWhetherToExit) {
    StartWithLimits(3, 1, 1);
    // Set after the level has started and before the panel opens, since the panel's text depends
    // on the mode.
    Cache::Game_cache::mode = Gamemode::BlackHolemode;
    Open(LAYERS::GameoverPanel);
    StepSeconds(1.7);
    EXPECT_EQ(Panel()->Percent->text(), "Are you sure you want to exit?");
}

TEST_F(GameoverPanelTest, TheChapterStripMovesItsArrowToTheShareUnlocked) {
    struct Case {
        int unlocked, total;
        float arrow;
    };
    // The index is zero-based, so the share is (unlocked + 1) / total: (2 + 1) / 6 = 0.5, and -1
    // for nothing unlocked gives 0. A total of 0 must give 0 as well instead of a division by
    // zero.
    for (const Case c : {Case{2, 6, 0.5f}, Case{-1, 6, 0.0f}, Case{1, 0, 0.0f}}) {
        Cache::Game_cache::HasUnlockResIndex = c.unlocked;
        Cache::Game_cache::TotalResCount = c.total;
        EXPECT_FLOAT_EQ(MoveArrowUnlockImage::ArrowTarget(), c.arrow);
    }
    StartWithLimits(3, 1, 1);
    // The loop above left a total of 0, so the 3 of 6 case is set again, with a pack list of
    // matching length.
    Cache::Game_cache::HasUnlockResIndex = 2;
    Cache::Game_cache::TotalResCount = 6;
    Cache::Game_cache::imgPackDatas->assign(6, ImgPackageItem{});
    Open(LAYERS::GameoverPanel);
    engine::Slider* bar = Panel()->moveArrowUnlockImage->scrollbar.get();
    const float before = bar->value();
    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(bar->value(), before);  // it waits a second of game time
    // 2.2 s after opening: one second of waiting and 1.2 s for the arrow to travel to 0.5.
    StepSeconds(1.3);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3);
}

// The tutorial attempt: sub-level 1 of a teaching pack with a dock filled to its capacity.
class TutorialReviveTest : public GameoverPanelTest {
  protected:
    // The level has to run before the dock can be found and filled, and the dock has to be full
    // for the free revive to be on offer. A failed ASSERT here leaves only this helper; the
    // calling test goes on.
    void StartTutorial() {
        UseEightKinds();
        // All paid ways are off, so whenever the panel shows, the free revive is the reason. The
        // pack must be the one named as the attempt's Package below.
        StartWithLimits(0, 0, 0, "P001");
        AppConfig::Manager().MarkReadyForTesting();
        OnboardingAttempt::Package = "P001";
        OnboardingAttempt::SubLevel = 1;
        Inventory* dock = Inventory::Existing();
        ASSERT_NE(dock, nullptr);
        ASSERT_EQ(FillDock(dock->TutorialCapacity()), dock->TutorialCapacity());
        ASSERT_TRUE(OnboardingAttempt::CanFreeRevive());
    }
};

TEST_F(TutorialReviveTest, TheCoinButtonOffersTheFreeReviveInPlaceOfItsContents) {
    StartTutorial();
    SetCoins(0);
    Open(LAYERS::GameoverPanel);
    ASSERT_TRUE(Shown(LAYERS::GameoverPanel)) << "the free revive counts as a way";
    GameoverPanel* panel = Panel();
    ASSERT_NE(panel->TutorialReviveLabel(), nullptr);
    EXPECT_TRUE(panel->TutorialReviveLabel()->gameObject()->activeSelf());
    EXPECT_EQ(panel->TutorialReviveLabel()->text(), "Free Revive");
    EXPECT_TRUE(panel->reviveCoinButtonAddBlock->interactable());
    EXPECT_FALSE(panel->tmpCoin->gameObject()->activeInHierarchy());
    // Hidden: the coin contents come back.
    Layers().Hide(LAYERS::GameoverPanel, true);
    // The panel itself is hidden now, so activeInHierarchy would be false for both; activeSelf
    // tells whether the contents were switched back.
    EXPECT_TRUE(panel->tmpCoin->gameObject()->activeSelf());
    EXPECT_FALSE(panel->TutorialReviveLabel()->gameObject()->activeSelf());
}

TEST_F(TutorialReviveTest, ATapRevivesForFreeOnceWithoutCoinsOrCounters) {
    StartTutorial();
    SetCoins(0);
    Open(LAYERS::GameoverPanel);
    Panel()->OnClickclearResurrection("reviveCoinButtonAddBlock");
    // Longer than the 0.4 s of a paid revive, because the dock first returns its gifts.
    StepSeconds(2.5);
    EXPECT_TRUE(OnboardingAttempt::FreeReviveUsed);
    EXPECT_FALSE(Shown(LAYERS::GameoverPanel));
    EXPECT_LT(Inventory::Existing()->OccupiedCount(), Inventory::Existing()->TutorialCapacity());
    EXPECT_EQ(Cache::Game_cache::small_revive_prop_times_with_coin, 0);
    EXPECT_EQ(resumesSeen_, 1);
    // Used: a second full dock offers no free revive (and no paid way is left here).
    EXPECT_FALSE(OnboardingAttempt::CanFreeRevive());
}

TEST_F(TutorialReviveTest, AStaleAttemptDoesNotUseTheNewAttemptsFreeRevive) {
    StartTutorial();
    Open(LAYERS::GameoverPanel);
    Panel()->OnClickclearResurrection("reviveCoinButtonAddBlock");
    // Both flags are up right after the tap, before any time has passed: one on this panel, one
    // shared by the attempt.
    EXPECT_TRUE(Panel()->TutorialReviving());
    EXPECT_TRUE(OnboardingAttempt::Reviving);
    // A new attempt starts while the dock returns its gifts.
    ++OnboardingAttempt::Version;
    OnboardingAttempt::Reviving = false;
    StepSeconds(2.5);
    EXPECT_FALSE(OnboardingAttempt::FreeReviveUsed);
    EXPECT_FALSE(Panel()->TutorialReviving());
    EXPECT_TRUE(Shown(LAYERS::GameoverPanel)) << "a stale revive does not resume the level";
}

}  // namespace
}  // namespace game
