// The tool buttons and the prop purchase screen in the level scene: the level's use limit, the 3 s
// rest after each use, a prop spent only when its tool acted, the purchase screen for a tool without
// stock, buying for coins or an advert, and a purchase made while a reward animation holds it back.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Dock/Props.h"
#include "game/Level/Panels/PurchasePanel.h"

#include "engine/storage/Storage.h"
#include "engine/ui/Text.h"
#include "tests/support/level/KilledAfterWrite.h"

#include <gtest/gtest.h>

#include <map>

namespace game {
namespace {

using level_panels_testing::LevelPanelsTest;

// Two numbers are compared throughout: Held reads the stored stock, Shown the figure printed on
// the button. They differ when a change is saved but not yet displayed, so tests about saving or
// reward animations check both.
class PropsTest : public LevelPanelsTest {
  protected:
    // A level with eight kinds of gifts and GO1's level limit with items set to `undoLimit`.
    void StartWithUndoLimit(int undoLimit) {
        UseEightKinds();
        Start("P001", [=](nlohmann::json& common) {
            // Only the rule with key 0 is changed, so the other tools keep the limits of the
            // level's own configuration. The edit goes through Start because the limit has to be
            // in the configuration the level starts with.
            for (auto& rule : common["ItemRule"])
                if (rule["Key"] == 0) rule["LimitInGameWithItem"] = undoLimit;
        });
    }
    // Takes the first button under the function panel whose prop matches, and null when there is
    // none. The panel belongs to the level's HUD, so the level must be started before this is
    // called.
    Props* Tool(PROP prop) {
        for (Props* props : Hud().FunctionPanel->GetComponentsInChildren<Props>(false))
            if (props->prop == prop) return props;
        return nullptr;
    }
    // Adds to the stock rather than setting it. The exact counts in the tests, such as 5 - use,
    // hold because a test's stock starts at zero.
    static void GiveProps(PROP prop, int count) {
        UserAssetsController::AddUserAssetsPropDatas(prop, count, GetRewardWay::NONE);
    }
    static int Held(PROP prop) { return UserAssetsController::GetUserAssetsPropDatas(prop); }
    // Hides the fixture's Shown(LAYERS) inside this class, which is why the tests write
    // LevelPanelsTest::Shown for a panel. The button's text must start with a number, or std::stoi
    // throws.
    static int Shown(Props* props) { return std::stoi(props->tmp->text()); }
    PurchasePanel* Sale() { return Screen<PurchasePanel>(LAYERS::PurchasePanel); }
};

TEST_F(PropsTest, AnUndoLimitOfTwoDisablesTheButtonForTheRestOfTheLevelWithStockLeft) {
    StartWithUndoLimit(2);
    GiveProps(PROP::GO1, 5);
    Props* undo = Tool(PROP::GO1);
    ASSERT_NE(undo, nullptr);
    // Five props against a limit of two: the stock goes 5, 4, 3, so it can't be an empty stock
    // that disables the button at the end.
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(use);
        // The dock is filled again for each use, because an undo of an empty dock spends nothing
        // and would not count towards the limit.
        ASSERT_GE(FillDock(3), 3);
        ASSERT_TRUE(undo->btn->interactable());
        Click(undo->btn.get());
        EXPECT_FALSE(undo->btn->interactable()) << "it rests while the click is handled";
        StepSeconds(2.5);
        EXPECT_FALSE(undo->btn->interactable()) << "and for 3 s after the use";
        // 2.5 s and 0.7 s make 3.2 s, just past the 3 s rest. After the first use the button is
        // back for the next round; after the second the limit keeps it off.
        StepSeconds(0.7);
        EXPECT_EQ(Held(PROP::GO1), 5 - use);
    }
    EXPECT_EQ(Cache::Game_cache::revoke_prop_times, 2);
    // Far longer than one rest, so only the level's limit can still be holding the button.
    StepSeconds(5);
    EXPECT_FALSE(undo->btn->interactable());
    EXPECT_EQ(Shown(undo), 3);
}

TEST_F(PropsTest, AnUndoOfAnEmptyDockSpendsNothing) {
    StartWithUndoLimit(3);
    GiveProps(PROP::GO1, 2);
    Props* undo = Tool(PROP::GO1);
    Click(undo->btn.get());
    StepSeconds(0.2);
    EXPECT_EQ(Held(PROP::GO1), 2);
    EXPECT_EQ(Cache::Game_cache::revoke_prop_times, 0);
    // With the 0.2 s above, 3.3 s have passed since the click, so any rest is over. The use was
    // not counted, so the limit of three is untouched as well.
    StepSeconds(3.1);
    EXPECT_TRUE(undo->btn->interactable());
}

TEST_F(PropsTest, AFlipAlwaysSpendsAProp) {
    StartWithUndoLimit(3);
    GiveProps(PROP::SHUFFLE, 2);
    // The dock is empty here, the state in which an undo is refused. The flip needs nothing in the
    // dock, so it is paid for and counted.
    Props* flip = Tool(PROP::SHUFFLE);
    Click(flip->btn.get());
    StepSeconds(0.2);
    EXPECT_EQ(Held(PROP::SHUFFLE), 1);
    EXPECT_EQ(Shown(flip), 1);
    EXPECT_EQ(Cache::Game_cache::disturb_prop_times, 1);
}

TEST_F(PropsTest, AToolWithoutStockOpensThePurchaseScreenForItsProp) {
    StartWithUndoLimit(3);
    ASSERT_EQ(Held(PROP::GO3), 0);
    Props* match = Tool(PROP::GO3);
    Click(match->btn.get());
    StepSeconds(0.4);
    ASSERT_TRUE(LevelPanelsTest::Shown(LAYERS::PurchasePanel));
    // Opening the purchase screen is not a use of the tool, so the button does not go into its 3 s
    // rest.
    EXPECT_TRUE(match->btn->interactable());
    PurchasePanel* sale = Sale();
    EXPECT_EQ(sale->Prop(), PROP::GO3);
    EXPECT_EQ(sale->price, 90);
    EXPECT_EQ(sale->tmp->text(), "×90");
    EXPECT_EQ(sale->propDescText->text(), "Picks the gifts that complete a kind already in the dock.");
    // Pauses and resumes are checked as at least one, so an extra pause from elsewhere in the
    // level does not break the test.
    EXPECT_GE(pausesSeen_, 1);
    Layers().Hide(LAYERS::PurchasePanel, true);
    EXPECT_GE(resumesSeen_, 1);
}

TEST_F(PropsTest, BuyingForCoinsPaysAndGrantsInOneBatchWithOneRewardLine) {
    StartWithUndoLimit(3);
    // The price is 60: 100 coins pay for one undo and leave 40, too few for the second attempt at
    // the end.
    SetCoins(100);
    std::vector<std::shared_ptr<NormalRewardModel>> lines;
    // Each event replaces `lines`, so the checks below see the last one. The delegate stays
    // subscribed only around the purchase.
    std::function<void(std::vector<std::shared_ptr<NormalRewardModel>>, bool, bool, LAYERS)> seen =
        [&lines](std::vector<std::shared_ptr<NormalRewardModel>> l, bool, bool, LAYERS) { lines = l; };
    engine::Delegate<void(std::vector<std::shared_ptr<NormalRewardModel>>, bool, bool, LAYERS)> onShow{seen};
    EventManager::OnShowRewardsView.Subscribe(onShow);
    Layers().Open(LAYERS::PurchasePanel, true, false, {}, [](engine::Transform* layer) {
        layer->gameObject()->GetComponent<PurchasePanel>()->SetData(PROP::GO1);
    });
    Step(2);
    Sale()->OnClickcurrencybtnbtn();
    EventManager::OnShowRewardsView.Unsubscribe(onShow);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 40);
    EXPECT_EQ(Held(PROP::GO1), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->childKey, "GO1");
    EXPECT_EQ(lines[0]->rewardNumber, 1);
    EXPECT_EQ(lines[0]->getRewardWay, GetRewardWay::COIN);
    EXPECT_EQ(Clicks("Level_PropItem_Exchange_From_Coin"), 1);
    EXPECT_TRUE(LevelPanelsTest::Shown(LAYERS::PurchasePanel)) << "the screen stays after a purchase";
    EXPECT_FALSE(Sale()->currencybtn->interactable());
    // The coin button rests after a purchase as the tools do. It must be back before the second
    // press, or that press would not test the shortage of coins.
    StepSeconds(3.1);
    EXPECT_TRUE(Sale()->currencybtn->interactable());
    // Short of coins now: the coin alert, nothing spent.
    Sale()->OnClickcurrencybtnbtn();
    Step(2);
    EXPECT_TRUE(LevelPanelsTest::Shown(LAYERS::ToStoreAlertPanel));
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 40);
}

TEST_F(PropsTest, AnAdvertGrantsThePropOnlyWhenCompleted) {
    StartWithUndoLimit(3);
    Layers().Open(LAYERS::PurchasePanel, true, false, {}, [](engine::Transform* layer) {
        layer->gameObject()->GetComponent<PurchasePanel>()->SetData(PROP::SHUFFLE);
    });
    Step(2);
    AnswerAdverts(AdStatus::Skipped);
    Sale()->Onadbtn();
    EXPECT_EQ(Held(PROP::SHUFFLE), 0);
    AnswerAdverts(AdStatus::Completed);
    Sale()->Onadbtn();
    EXPECT_EQ(Held(PROP::SHUFFLE), 1);
    // The skipped advert counts as a click too; only the grant depends on the answer.
    EXPECT_EQ(Clicks("Level_PropItem_Exchange_From_Ads"), 2);
}

TEST_F(PropsTest, APropBoughtDuringARewardAnimationShowsWhenThePresentationReleasesIt) {
    StartWithUndoLimit(3);
    SetCoins(200);
    Props* undo = Tool(PROP::GO1);
    ASSERT_EQ(Shown(undo), 0);
    auto scope = RewardPresentation::Begin();
    // This pointer keeps the presentation alive after scope.reset(), so that it can still be
    // played. The purchase is made while the scope is open, which ties its display to the held
    // animation: the stock is 1 at once, the button still says 0.
    std::shared_ptr<RewardPresentation> animation = scope->owner();
    animation->Hold();
    Layers().Open(LAYERS::PurchasePanel, true, false, {}, [](engine::Transform* layer) {
        layer->gameObject()->GetComponent<PurchasePanel>()->SetData(PROP::GO1);
    });
    Step(2);
    Sale()->OnClickcurrencybtnbtn();
    scope.reset();
    Step(2);
    EXPECT_EQ(Held(PROP::GO1), 1);
    EXPECT_EQ(Shown(undo), 0) << "held back while the animation plays";
    animation->Play();
    Step(2);
    EXPECT_EQ(Shown(undo), 1);
}

TEST_F(PropsTest, AToolWhoseSpendIsNotSavedDoesNotActAndAPropNotSavedShowsNoRewardSavedAnswer) {
    StartWithUndoLimit(3);
    GiveProps(PROP::GO1, 2);
    GiveProps(PROP::SHUFFLE, 2);
    ASSERT_GE(FillDock(3), 3);
    Inventory* dock = Inventory::Existing();
    const int docked = dock->OccupiedCount();
    int popups = 0;
    std::function<void(std::vector<std::shared_ptr<NormalRewardModel>>, bool, bool, LAYERS)> seen =
        [&popups](std::vector<std::shared_ptr<NormalRewardModel>>, bool, bool, LAYERS) { ++popups; };
    engine::Delegate<void(std::vector<std::shared_ptr<NormalRewardModel>>, bool, bool, LAYERS)> onShow{seen};
    EventManager::OnShowRewardsView.Subscribe(onShow);
    // Taken before the faults start, and compared after them to show that the failed saves left no
    // extra claim files behind.
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    // From here saving fails as on a full disk, until InjectFaults({}) clears it near the end. The
    // props and the filled dock above had to be in place first.
    engine::Storage::SaveGames().InjectFaults({0, 28 /* ENOSPC */, 0});
    struct Case {
        PROP prop;
        // Reads the tool's own effect rather than the stock: the dock's count for the undo, the
        // use counter for the flip. A tool that acted without being paid for shows up here.
        std::function<bool()> acted;
    };
    const Case cases[] = {
        {PROP::GO1, [&] { return dock->OccupiedCount() != docked; }},
        {PROP::SHUFFLE, [] { return Cache::Game_cache::disturb_prop_times != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::json::EnumName(c.prop));
        Click(Tool(c.prop)->btn.get());
        StepSeconds(1.0);
        EXPECT_FALSE(c.acted()) << "no tool without its spend";
        EXPECT_EQ(Held(c.prop), 2);
        EXPECT_EQ(Shown(Tool(c.prop)), 2);
    }
    EXPECT_TRUE(LogHas("[Props] The GO1 was not spent; it is not used"));
    // The advert's prop from the purchase screen: not saved, not shown as gained.
    Layers().Open(LAYERS::PurchasePanel, true, false, {}, [](engine::Transform* layer) {
        layer->gameObject()->GetComponent<PurchasePanel>()->SetData(PROP::GO3);
    });
    Step(2);
    AnswerAdverts(AdStatus::Completed);
    Sale()->Onadbtn();
    StepSeconds(0.5);
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(Held(PROP::GO3), 0);
    EXPECT_TRUE(Toasted("The rewards could not be saved. Please try again."));
    engine::Storage::SaveGames().InjectFaults({});
    EXPECT_EQ(testing_support::ClaimJournalFiles(), before);
    // The same press with saving restored. Exactly one popup and one prop prove that the failed
    // attempt is not granted late on top of this one.
    Sale()->Onadbtn();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(Held(PROP::GO3), 1);
    EventManager::OnShowRewardsView.Unsubscribe(onShow);
}

}  // namespace
}  // namespace game
