// The rewards popup: its grid geometry, the reveal's timing, single-cell and one-by-one modes, the VIP
// celebration, the amounts in the number culture, locale switches, a second request while it shows,
// and the claim that plays each line's batch once and closes the popup.
#include "game/Economy/NormalRewardUnit.h"
#include "game/Economy/ShowRewardsView.h"
#include "game/Economy/AssetTypes.h"
#include "tests/game/Economy/RewardScreensFixture.h"

#include "game/Core/LocalKeyData.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"

#include "engine/storage/Storage.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using Lines = std::vector<std::shared_ptr<NormalRewardModel>>;

// Sets just what a popup line needs to be drawn or paid. The other fields keep their defaults,
// including the batch that a presentation attaches later.
std::shared_ptr<NormalRewardModel> Line(PrizeType type, const std::string& key, int amount) {
    auto line = std::make_shared<NormalRewardModel>();
    line->rewardType = type;
    line->childKey = key;
    line->rewardNumber = amount;
    return line;
}

std::shared_ptr<NormalRewardModel> Coins(int amount) {
    return Line(PrizeType::CURRENCY, "COIN", amount);
}

class ShowRewardsViewTest : public reward_testing::RewardScreensTest {
  protected:
    ShowRewardsView* View() { return ScreenView<ShowRewardsView>(LAYERS::ShowRewardsView); }
    bool Shown() { return pages_->IsLayerActive(LAYERS::ShowRewardsView); }
    // Valid for a popup with several lines, where index i is the position in the request. A single
    // line is drawn in rewardUnit, outside this container.
    NormalRewardUnit* Cell(int i) {
        return View()->ShowRewardsListContainer->GetChild(i)->gameObject()->GetComponent<NormalRewardUnit>();
    }
    bool ClaimOn() { return View()->ClaimBtn->interactable(); }
};

TEST(ShowRewardsViewGrid, CellsFollowTheLayoutRulesForEveryListLength) {
    struct Case {
        int count, index;
        float x, y, width, height;
    };
    // Positions are cell centres measured from the middle of the grid, with gaps of 32 across and
    // 28 down. Two cells of 340 are 372 apart, hence x = ±186. An incomplete last row is centred:
    // the third of three cells sits at x = 0, and cells 8 and 9 of ten at ±111.
    const Case cases[] = {
        {2, 0, -186, 0, 340, 340},
        {2, 1, 186, 0, 340, 340},
        {3, 0, -186, 184, 340, 340},
        {3, 1, 186, 184, 340, 340},
        {3, 2, 0, -184, 340, 340},
        {5, 4, 140, -138, 248, 248},
        {10, 0, -333, 218, 190, 190},
        {10, 8, -111, -218, 190, 190},
        {10, 9, 111, -218, 190, 190},
        {30, 0, -333, 331.625f, 190, 66.75f},
        {30, 29, 111, -331.625f, 190, 66.75f},
    };
    for (const Case& c : cases) {
        const ShowRewardsView::GridCell g = ShowRewardsView::GridCellOf(c.index, c.count);
        SCOPED_TRACE(std::to_string(c.count) + " lines, cell " + std::to_string(c.index));
        EXPECT_FLOAT_EQ(g.x, c.x);
        EXPECT_FLOAT_EQ(g.y, c.y);
        EXPECT_FLOAT_EQ(g.width, c.width);
        EXPECT_FLOAT_EQ(g.height, c.height);
    }
    EXPECT_EQ(ShowRewardsView::GridColumns(10), 4);
    // Four columns hold 30 lines in seven full rows and one row of two. To fit, the cells get
    // lower but not narrower: 8 × 66.75 + 7 × 28 = 730, and the centre of the first row is 3.5 ×
    // 94.75 = 331.625 above the middle.
    EXPECT_EQ(ShowRewardsView::GridRows(30), 8);
    const ShowRewardsView::GridCell three = ShowRewardsView::GridCellOf(0, 3);
    // Icon and text sizes follow from the cell: the icon takes 0.61 of the side of 340, and the
    // smallest font is 0.6 of the full size of 64.
    EXPECT_NEAR(three.iconSide, 207.4f, 1e-3);
    EXPECT_FLOAT_EQ(three.fontSize, 64);
    EXPECT_NEAR(three.fontSizeMin, 38.4f, 1e-4);
}

// The grouping sign comes from the locale passed in: 12500 becomes "12,500" in English and
// "12.500" in German. Amounts below 1000 have no sign at all.
TEST(ShowRewardsViewText, AmountsTakeTheDigitGroupsOfTheNumberCulture) {
    EXPECT_EQ(ShowRewardsView::FormatN0(12500, "en"), "12,500");
    EXPECT_EQ(ShowRewardsView::FormatN0(1234567, "zh-Hans"), "1,234,567");
    EXPECT_EQ(ShowRewardsView::FormatN0(999, "en"), "999");
    EXPECT_EQ(ShowRewardsView::FormatN0(12500, "de"), "12.500");
    EXPECT_TRUE(ShowRewardsView::IsCjk("zh-Hans"));
    EXPECT_TRUE(ShowRewardsView::IsCjk("ko"));
    EXPECT_FALSE(ShowRewardsView::IsCjk("en"));
}

TEST_F(ShowRewardsViewTest, AClaimTheStoreRefusesShowsNoSuccessPaysNothingAndMayBeTriedAgainSavedAnswer) {
    UserAssetsController::Init();
    // The starting balances are the reference for both passes, so each pass has to leave them as
    // it found them.
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    const int gems = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
    struct Case {
        const char* what;
        bool oneByOne;
    };
    for (const Case c : {Case{"all at once", false}, Case{"one by one", true}}) {
        SCOPED_TRACE(c.what);
        // With the first flag set, the popup pays the lines itself when the player claims, so the
        // balances below depend on the press and not on the request.
        EventManager::ShowRewardsView({Coins(20), Line(PrizeType::CURRENCY, "GEM", 5)}, true, c.oneByOne,
                                      LAYERS::None);
        ShowRewardsView* view = View();
        // Long enough for the reveal to end; an earlier press would be ignored and the test would
        // see no refusal.
        StepMs(1500);
        // The currency list refuses to save: nothing of the claim holds.
        engine::Storage::SaveGames().Protect(game::LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey);
        if (c.oneByOne)
            view->Next();
        else
            view->Claim();
        StepMs(1000);
        EXPECT_NE(view->celebrationSubtitle->text(), "Claimed successfully");
        EXPECT_TRUE(Shown()) << "the popup stays for another try";
        EXPECT_TRUE(c.oneByOne ? view->NextBtn->interactable() : ClaimOn());
        // Coins and gems are in the same saved list, so the blocked write must leave both balances
        // as they were, with no part of the claim kept in the cache.
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins);
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), gems);
        EXPECT_TRUE(log_->Contains("[ShowRewardsView] The rewards were not granted; nothing was paid"));
        // Writing again, the same press pays.
        engine::Storage::Close();
        // Empties the cached lists as well, so the second try starts from what is on disk and not
        // from values left by the refused one.
        UserAssetsManager::Instance().ResetCacheForTests();
        // Going one by one needs a press for each of the two lines, with a wait between them
        // because a press during a reveal is ignored. The other mode claims both lines with one
        // press.
        if (c.oneByOne) {
            view->Next();
            StepMs(1500);
            view->Next();
        } else {
            view->Claim();
        }
        EXPECT_EQ(view->celebrationSubtitle->text(), "Claimed successfully");
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins + 20);
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), gems + 5);
        StepMs(3000);
        EXPECT_FALSE(Shown());
        // Spends the prize again, 20 coins and 5 gems, so that the next pass starts from the
        // reference balances.
        UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::COIN, 20, UseRewardWay::NONE);
        UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::GEM, 5, UseRewardWay::NONE);
    }
}

TEST_F(ShowRewardsViewTest, TwoLinesRevealInAGridAndTheButtonsComeOnAt550Ms) {
    EventManager::ShowRewardsView({Coins(12500), Line(PrizeType::CURRENCY, "GEM", 50)}, false, false,
                                  LAYERS::None);
    ASSERT_TRUE(Shown());
    ShowRewardsView* view = View();
    // Several lines use the grid and hide the big cell; a single line does the opposite. Both
    // exist in the view, so one has to be switched off for the other.
    EXPECT_TRUE(view->ShowRewardsListContainer->gameObject()->activeSelf());
    EXPECT_FALSE(view->rewardUnit->gameObject()->activeSelf());
    EXPECT_FALSE(ClaimOn());
    // Two lines take 2 × 100 + 350 = 550 ms. The checks stand at 530 and 590 ms, on either side of
    // that moment, with room for the frame on which a wait ends.
    StepMs(530);
    EXPECT_FALSE(ClaimOn()) << "2 × 100 ms of reveals, then 350 ms";
    StepMs(60);  // a wait ends on the frame after its time
    EXPECT_TRUE(ClaimOn());
    EXPECT_EQ(Cell(0)->number->text(), "+12,500");
    EXPECT_EQ(Cell(1)->number->text(), "+50");
    ASSERT_TRUE(Cell(0)->icon->sprite());
    EXPECT_EQ(Cell(0)->icon->sprite()->name(), "Image/RewardType/RewardBig/CoinBig7")
        << "the big picture of COINSMALL_7";
    EXPECT_EQ(view->celebrationTitle->text(), "Congratulations!");
}

TEST_F(ShowRewardsViewTest, OneLineUsesTheBigCellAndTheClaimPlaysItsBatchOnceThenCloses) {
    std::shared_ptr<RewardPresentation> batch;
    {
        // The popup is requested while this scope is open, which is how it gets the batch. The
        // scope's end would otherwise complete the batch at once, before the player has claimed.
        auto scope = RewardPresentation::Begin();
        batch = scope->owner();
        EventManager::ShowRewardsView({Coins(20)}, false, false, LAYERS::TaskPanel);
    }
    ShowRewardsView* view = View();
    EXPECT_FALSE(batch->completed()) << "the popup took it over";
    EXPECT_TRUE(view->rewardUnit->gameObject()->activeSelf());
    EXPECT_FALSE(view->ShowRewardsListContainer->gameObject()->activeSelf());
    std::vector<LAYERS> completed;
    // Subscribed before the claim, because the view reports its source screen when it closes. The
    // list must hold TaskPanel once, despite the repeated taps.
    EventManager::OnRewardViewComplete.Subscribe([&](LAYERS from) { completed.push_back(from); });
    view->Claim();
    EXPECT_FALSE(batch->completed()) << "taps during the reveal are ignored";
    // One line is ready after 100 + 350 = 450 ms, so this claim is accepted where the one before
    // it was not.
    StepMs(500);
    view->Claim();
    // The batch plays at the moment of the claim, while the popup stays open for its success text.
    EXPECT_TRUE(batch->completed());
    EXPECT_EQ(view->celebrationSubtitle->text(), "Claimed successfully");
    view->Claim();  // a second tap after the claim changes nothing
    // 800 ms is just short of the closing time of 850 ms, and the next step passes it at 900 ms. A
    // second tap that restarted the wait would not show here, as both taps fall on the same
    // moment.
    StepMs(800);
    EXPECT_TRUE(Shown());
    StepMs(100);
    EXPECT_FALSE(view->gameObject()->activeSelf()) << "closed 850 ms after the claim";
    EXPECT_EQ(completed, std::vector<LAYERS>{LAYERS::TaskPanel});
    // The lines are dropped on closing, so nothing of this request is left for the next one.
    EXPECT_TRUE(view->rewards.empty());
}

TEST_F(ShowRewardsViewTest, OneByOneWalksTheLinesWithItsLabelsAndIgnoresClaim) {
    EventManager::ShowRewardsView({Coins(1), Coins(2), Coins(3)}, false, true, LAYERS::None);
    ShowRewardsView* view = View();
    EXPECT_TRUE(view->NextBtn->gameObject()->activeSelf());
    EXPECT_FALSE(view->ClaimBtn->gameObject()->activeSelf());
    EXPECT_EQ(view->NextText->text(), "Continue  1/3");
    // Each line has its own reveal, and 400 ms is enough for one. The test waits again after each
    // accepted press.
    StepMs(400);
    // The reveal is over, so it is the mode and not the timing that makes this call do nothing.
    // Otherwise a claim would skip the lines not yet shown.
    view->Claim();
    EXPECT_EQ(view->currentIndex, 0);
    view->Next();
    EXPECT_EQ(view->NextText->text(), "Continue  2/3");
    view->Next();  // still revealing: ignored
    EXPECT_EQ(view->currentIndex, 1);
    StepMs(400);
    // Moves to the third and last line, where the label changes from a counter to "Claim" because
    // the next press ends the walk.
    view->Next();
    EXPECT_EQ(view->NextText->text(), "Claim");
    StepMs(400);
    // On the last line the same button claims instead of advancing, and the popup closes after the
    // usual 850 ms.
    view->Next();
    EXPECT_TRUE(view->isClaiming());
    StepMs(900);
    EXPECT_FALSE(Shown());
}

TEST_F(ShowRewardsViewTest, AVipLineCelebratesTheWholePopupAndClosesAfter2500Ms) {
    // One VIP service line among others is enough to switch the whole popup to the celebration.
    EventManager::ShowRewardsView({Coins(5), Line(PrizeType::SERVICE, "VIP", 2)}, false, false, LAYERS::None);
    ShowRewardsView* view = View();
    EXPECT_TRUE(view->isVipCelebration());
    for (const auto& decoration : view->vipDecorations) EXPECT_TRUE(decoration->activeSelf());
    EXPECT_EQ(view->vipWelcomeText->text(), "Welcome to VIP!");
    StepMs(600);
    // The number of days is read from the loaded configuration, so the expected text follows it
    // when the length of the level changes.
    const ServiceLevelModel* level = GameCommonController::GetServiceLevelDetail(ServiceType::VIP, 2);
    ASSERT_TRUE(level);
    EXPECT_EQ(Cell(1)->number->text(), "VIP II · " + std::to_string(level->ExpireDays) + " days");
    // The enlargement belongs to the line and not to the popup: the VIP icon grows to 1.4 while
    // the coin icon beside it keeps its size.
    EXPECT_NEAR(Cell(1)->iconTransform->localScale().x, 1.4f, 1e-3);
    EXPECT_NEAR(Cell(0)->iconTransform->localScale().x, 1.0f, 1e-3);
    view->Claim();
    EXPECT_TRUE(view->vipConfetti[0]->gameObject()->activeSelf());
    // At 2400 ms the popup must still be open, and 200 ms later it must be gone, which encloses
    // the 2500 ms of the celebration.
    StepMs(2400);
    EXPECT_TRUE(Shown()) << "not closed at 850 ms";
    StepMs(200);
    EXPECT_FALSE(Shown());
}

TEST_F(ShowRewardsViewTest, ALocaleSwitchRewritesOnlyTheVipWelcomeText) {
    EventManager::ShowRewardsView({Coins(5)}, false, false, LAYERS::None);
    ShowRewardsView* view = View();
    // The locale changes while the popup is open. The welcome text is rewritten at once, even
    // though this popup has no VIP line, and the title keeps the language in which it was shown.
    LocaleManager::ChangeLocale("zh-Hans");
    EXPECT_EQ(view->vipWelcomeText->text(), "欢迎成为VIP！");
    EXPECT_EQ(view->celebrationTitle->text(), "Congratulations!");
}

TEST_F(ShowRewardsViewTest, ASecondRequestWhileShownIsNotShownAndItsBatchCompletesSilently) {
    EventManager::ShowRewardsView({Coins(5)}, false, false, LAYERS::None);
    std::shared_ptr<RewardPresentation> second;
    {
        // The second batch gets its own scope while the first popup is still open. No popup takes
        // it over, so it must be complete when the scope ends; otherwise its gains would stay held
        // back from the counters.
        auto scope = RewardPresentation::Begin();
        second = scope->owner();
        EventManager::ShowRewardsView({Coins(7), Coins(8)}, false, false, LAYERS::None);
    }
    EXPECT_TRUE(second->completed());
    // The open popup keeps its own single line of 5; the two lines of the refused request are
    // neither added nor put in its place.
    ASSERT_EQ(View()->rewards.size(), 1u);
    EXPECT_EQ(View()->rewards[0]->rewardNumber, 5);
}

TEST_F(ShowRewardsViewTest, AClaimAfterTheBatchWasPlayedElsewhereStillClosesNormally) {
    std::shared_ptr<RewardPresentation> batch;
    {
        auto scope = RewardPresentation::Begin();
        batch = scope->owner();
        EventManager::ShowRewardsView({Coins(5), Coins(6)}, false, false, LAYERS::None);
    }
    // Plays the batch while the popup still holds it. The later claim finds it completed and must
    // go through its success and closing steps all the same.
    batch->Play();
    StepMs(600);
    View()->Claim();
    EXPECT_TRUE(batch->completed());
    StepMs(900);
    EXPECT_FALSE(Shown());
}

TEST_F(ShowRewardsViewTest, AnEmptyListClosesAtOnceAndStillReportsItsScreen) {
    std::vector<LAYERS> completed;
    EventManager::OnRewardViewComplete.Subscribe([&](LAYERS from) { completed.push_back(from); });
    // The report comes during this call, with no frame stepped, so the handler has to be
    // subscribed beforehand. A screen waiting for the popup would otherwise stay stuck on an empty
    // list.
    EventManager::ShowRewardsView({}, false, false, LAYERS::BizEventEnterPanel);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(completed, std::vector<LAYERS>{LAYERS::BizEventEnterPanel});
}

}  // namespace
}  // namespace game
