// The pre-level gift panel on the home's layer manager: its targets and hints, its row, give up, and
// the one-tap bulk upgrade with its list, coin checks and result.
#include "game/Core/EventManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/ElementUpgradeTypeItems.h"
#include "game/Gifts/ElementView3.h"
#include "game/Gifts/ElementsUpgradeTypeItem.h"
#include "game/Gifts/ElementsUpgradeView.h"
#include "game/Gifts/GameElementOptionsView.h"
#include "game/Gifts/UserElementManager.h"
#include "game/ImagePacks/DayUpdate.h"
#include "game/LocalRes/LocalResManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastsManager.h"
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/level/ChapterPackagesBoot.h"

#include <fmt/format.h>

#include <map>

namespace game {
namespace {

// Experience and price 10 at level 1, then 11, 13, 16, … (445 at 30; 1004's price from 100). Pack P: one
// chapter of three gifts, the favourite 1002 first; a cap of 100 for three pieces, recommended gift
// level 3. Pack Q: 1004 for 1003, and a cap of 3000 that even a level-30 gift misses.
constexpr const char* kGiftRules = R"({
  "upgradeConfig":[{"Id":1,"Rarity":1,"MaxLevel":30,"InitialExp":10,"InitialCost":10,"CostIncrementStepValue":1,
                    "ExpIncrementStepValue":1},
                   {"Id":2,"Rarity":1,"MaxLevel":30,"InitialExp":10,"InitialCost":100,"CostIncrementStepValue":1,
                    "ExpIncrementStepValue":1}],
  "unlockConfig":[{"Id":0,"Type":0}]})";
// 1001, 1002 and 1003 share price table 1, starting at 10, while 1004 uses table 2 and starts at
// 100. All four use UnlockId 0, and this table alone gives nobody a gift: what a test owns comes
// from Own.
constexpr const char* kCards = R"({"elementConfigModels":[
  {"Id":1001,"Sort":1,"ElementUpgradeId":1,"UnlockId":0},{"Id":1002,"Sort":2,"ElementUpgradeId":1,"UnlockId":0},
  {"Id":1003,"Sort":3,"ElementUpgradeId":1,"UnlockId":0},{"Id":1004,"Sort":4,"ElementUpgradeId":2,"UnlockId":0}]})";
// One level table with a single sub-level. Packs P and Q point to it through LevelConfigId 1,
// while pack D names no table at all.
constexpr const char* kLevels = R"({"gameLevel":[{"mainLevelId":1,"subLevel":[
  {"levelId":1,"totalModels":18,"modelTypes":3}]}]})";
// All three packs share role P, whose CardGroupId makes 1002 the favourite, so 1002 is doubled in
// Q as well. Q's cap works out at 3000 / 3 = 1000 a piece, while a level-30 gift gives 445, or 890
// as the favourite. D has twelve sub-levels and no ElementIds, which makes it the pack for the
// empty row and for the two-digit day number.
constexpr const char* kPacks = R"({"imagePackGame":[
    {"Id":"P","Sort":1,"RoleOrThemeId":"P","LevelConfigId":1,"SubLevelRes":[1],"SubLevelExp":[10],
     "SubLevelUnlock":[0],"ElementExpThreshold":[100],"RecommendedGiftLevel":[3],"ElementIds":[1001,1002,1003]},
    {"Id":"Q","Sort":3,"RoleOrThemeId":"P","LevelConfigId":1,"SubLevelRes":[1],"SubLevelExp":[10],
     "SubLevelUnlock":[0],"ElementExpThreshold":[3000],"RecommendedGiftLevel":[3],"ElementIds":[1001,1002,1004]},
    {"Id":"D","Sort":2,"RoleOrThemeId":"P","MainOrBranch":1,"SubLevelRes":[1,1,1,1,1,1,1,1,1,1,1,1],
     "SubLevelExp":[5,5,5,5,5,5,5,5,5,5,5,5],"SubLevelUnlock":[0,0,0,0,0,0,0,0,0,0,0,0]}],
  "roleOrTheme":[{"Id":"P","IsOnlyShow":false,"PkgType":1,"NameLangKey":"Role.P","CardGroupId":[1002]}]})";
// The chapter counts here have to agree with the sub-level arrays of kPacks: one for P and Q,
// twelve for D. Adding a chapter to a pack means changing both tables.
constexpr const char* kPackages = R"({"Packages":[
    {"Id":"P","PkgType":"role","Count":{"ChapterCount":1},"Chapters":[{"Id":1,"Count":1}]},
    {"Id":"Q","PkgType":"role","Count":{"ChapterCount":1},"Chapters":[{"Id":1,"Count":1}]},
    {"Id":"D","PkgType":"role","Count":{"ChapterCount":12},"Chapters":[{"Id":1,"Count":1},{"Id":2,"Count":1},
     {"Id":3,"Count":1},{"Id":4,"Count":1},{"Id":5,"Count":1},{"Id":6,"Count":1},{"Id":7,"Count":1},
     {"Id":8,"Count":1},{"Id":9,"Count":1},{"Id":10,"Count":1},{"Id":11,"Count":1},{"Id":12,"Count":1}]}]})";

// Tests build their state in a fixed order: Own and SetCoins write the save, Open shows the panel
// on top of it, and Close hides it before the next case. Time moves only through StepFrames and
// StepSeconds, so anything animated or awaited needs enough steps before it is checked.
class GameElementOptionsViewTest : public testing_image_packs::ImagePackTest {
  protected:
    using Result = GameElementOptionsView::BulkUpgradeResult;
    // The managers are singletons that outlive a single test, so their caches are dropped here as
    // well as in TearDown. English is selected because the hint texts of the panel are compared
    // word for word.
    void SetUp() override {
        ImagePackTest::SetUp();
        UserAssetsManager::Instance().ResetCacheForTests();
        LocalResManager::Instance().AllCaches.clear();
        LocaleManager::Reset();
        LocaleManager::Initialize();
        LocaleManager::Setup();
        LocaleManager::ChangeLocale("en");
        Load(AppConfig::Data().GameCommonConfig, kGiftRules);
        Load(AppConfig::Data().ElementConfig, kCards);
        Load(AppConfig::Data().LevelConfig, kLevels);
        Load(AppConfig::Data().ChapterPackagesConfig, kPackages);
        Load(AppConfig::Data().ImagePackGameConfig, kPacks);
        testing_support::BootChapterPackages();
        {
            // The inner block ends the construction scope before the first frames are stepped, so
            // the whole tree of canvas, layers, cards and toasts exists by the time frames run.
            engine::ConstructionScope scope;
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            pages_ = BuildPagesRoot(canvas->transform());
            BuildScreenCards(pages_);
            BuildToastLayer(canvas->transform());
        }
        StepFrames(2);
    }
    void TearDown() override {
        // The give-up test subscribes a lambda that holds a reference to a local vector and does
        // not unsubscribe it itself. Clearing the event here keeps a later game over from calling
        // into a dead stack frame.
        EventManager::OnGameOver.Clear();
        LocaleManager::Reset();
        UserAssetsManager::Instance().ResetCacheForTests();
        LocalResManager::Instance().AllCaches.clear();
        ImagePackTest::TearDown();
    }
    // Replaces the whole list of owned gifts, so an id left out is not owned afterwards. The
    // manager is reset after the write because it would otherwise go on answering from the list it
    // had already read. A panel that is already open is not told, so call this before Open.
    void Own(const std::vector<std::pair<int, int>>& levels) {
        std::vector<UserElementModel> list;
        for (auto [id, level] : levels) list.push_back({id, level, engine::DateTime::UtcNow()});
        engine::Storage::SaveGames().WriteText(UserElementManager::kSaveKey, Utils::ToJson(list));
        UserElementManager::Instance().ResetForTests();
    }
    // Writes a full currency list with gems and skip tickets at zero, then drops the cache so that
    // the next read sees the new amount. As with Own, call it before opening the panel.
    void SetCoins(int coins) {
        std::vector<UserAssetsCurrencyModel> list{
            {CURRENCY::COIN, coins, false}, {CURRENCY::GEM, 0, false}, {CURRENCY::AdSkipTicket, 0, false}};
        engine::Storage::SaveGames().WriteText(LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey,
                                               Utils::ToJson(list));
        UserAssetsManager::Instance().ResetCacheForTests();
    }
    // The pack id is captured by value because the callback is handed to the layer manager and run
    // by it. The two frames let the panel settle, but its entry animation is still under way on
    // return; tests that need the cards shown step another one or two seconds.
    GameElementOptionsView* Open(std::string pack = "P") {
        pages_->Open(LAYERS::GameElementOptionsView, true, true, {}, [pack](engine::Transform* screen) {
            screen->gameObject()->GetComponent<GameElementOptionsView>()->InitUI(pack);
        });
        StepFrames(2);
        auto* panel =
            engine::GameObject::Find("GameElementOptionsView")->GetComponent<GameElementOptionsView>();
        return panel;
    }
    // Hides the layer and steps a few frames so that the next Open starts from a closed panel.
    // Tests that open the panel several times call this between rounds.
    void Close() {
        pages_->Hide(LAYERS::GameElementOptionsView, true);
        StepFrames(3);
    }
    // Returns the ids in the panel's own order, which is also the order of the bulk run. The
    // favourite comes first; tests read the order of the other gifts from here and do not assume
    // it.
    std::vector<int> SetIds(GameElementOptionsView* panel) {
        std::vector<int> ids;
        for (const auto& gift : panel->imagePackElementModels) ids.push_back(gift->UserElementData.Id);
        return ids;
    }
    // Runs a whole bulk upgrade and returns what the completion event reported. From the cases
    // below, the result reads as: whether the run went through, how many gifts were raised, and
    // whether some gift was left for lack of coins. Pass raised to count how often the event
    // fired.
    Result Bulk(GameElementOptionsView* panel, int* raised = nullptr) {
        Result seen;
        panel->BulkUpgradeCompleted.Subscribe(engine::Delegate<void(Result)>([&seen, raised](Result r) {
            seen = r;
            if (raised) ++*raised;
        }));
        auto run = panel->OnClickToLevelUpAllGiftsBtnClick();
        // Either the run is still pending and the panel says so, or it finished at once, as it may
        // when there is nothing to buy. A pending run with the flag down would let a second tap
        // start another one.
        EXPECT_TRUE(panel->IsBulkUpgrading() || run.IsCompleted());
        StepSeconds(3.0);
        EXPECT_TRUE(run.IsCompleted());
        // The handler refers to locals of this function, so it must be gone before the return.
        // Clear drops every subscriber of the event, including one that a test added itself.
        panel->BulkUpgradeCompleted.Clear();
        return seen;
    }
    // Set by SetUp and not deleted here; the layers live in the canvas tree.
    Pages* pages_ = nullptr;
};

TEST_F(GameElementOptionsViewTest, TheTargetsHintsAndRowOfAChapter) {
    Own({{1001, 1}, {1002, 1}, {1003, 1}});
    GameElementOptionsView* panel = Open();
    // Integer division: 100 / 3 gives 33, and 3 * 33 = 99 leaves one point unused. The same 33
    // must show up in the hint text and in the context given to the cards.
    EXPECT_EQ(panel->elementExpThreshold, 33);  // 100 for three pieces, the remainder lost
    EXPECT_EQ(panel->recommendLevel, 3);
    EXPECT_EQ(SetIds(panel).size(), 3u);
    EXPECT_EQ(SetIds(panel)[0], 1002);  // the favourite first
    EXPECT_EQ(panel->expThresholdHintText->text(), "Heat cap 33");
    EXPECT_EQ(panel->recommendLevelHintText->text(), "Recommended Lv.3");
    EXPECT_EQ(panel->QuickUpgradeHintText->text(), "3 gifts are below the recommended Lv.3");
    // Three cards filled with the level's tags, the rest of the ready-made cards hidden.
    int shown = 0;
    // activeSelf adds 0 or 1 per child. The container keeps more cards than a chapter needs, so
    // childCount would not tell how many are on show.
    for (int i = 0; i < panel->roleElementViewContainer->childCount(); ++i)
        shown += panel->roleElementViewContainer->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(shown, 3);
    auto* favourite =
        panel->roleElementViewContainer->GetChild(0)->gameObject()->GetComponent<ElementView3>();
    ASSERT_TRUE(favourite->levelOptions());
    EXPECT_TRUE(favourite->levelOptions()->IsCharFav());
    // The card carries the cap of the level itself, because the upgrade screen it opens later
    // needs the same number.
    EXPECT_EQ(favourite->levelOptions()->elementExpThresholdInLevel, 33);
    StepSeconds(2.0);
    auto* row = static_cast<engine::RectTransform*>(panel->roleElementViewContainer.get());
    // The row has its final width only after the entry, hence the two seconds before. For three
    // cards it is 2 * 276 + 338 = 890, and the third card stands at 2 * 276 + 138 = 690, so both
    // values move if the step between cards changes.
    EXPECT_FLOAT_EQ(row->sizeDelta().x, 2 * 276 + 338);
    EXPECT_FLOAT_EQ(panel->roleElementViewContainer->GetChild(2)->localPosition().x, 2 * 276 + 138);
}

TEST_F(GameElementOptionsViewTest, GiftsMeetingBothTargetsShowTheMaxHintAndFadedBadges) {
    // Level 29 gives 10 + 29 * 28 / 2 = 416 a piece, far above the cap of 33, and is above the
    // recommended 3. It is also one short of the maximum of 30, so the empty run below comes from
    // the targets being met and not from gifts that cannot rise.
    Own({{1001, 29}, {1002, 29}, {1003, 29}});
    SetCoins(1000);
    GameElementOptionsView* panel = Open();
    StepSeconds(1.0);
    EXPECT_EQ(panel->QuickUpgradeHintText->text(), "Your gifts are ready for this date!");
    // A target that is met fades its badge to 0.3 and shows the check mark. The tolerance and the
    // second stepped above allow for the fade being animated.
    for (engine::Image* badge : {panel->recommendLevelDialogImage.get(), panel->maxRewardDialogImage.get()}) {
        EXPECT_NEAR(badge->color().a, 0.3f, 0.01f);
        EXPECT_TRUE(badge->transform()->Find("[CheckImage]")->gameObject()->activeSelf());
    }
    // With no gift on either list the run still succeeds and reports zero raised, and having 1000
    // coins does not tempt it into buying.
    EXPECT_EQ(Bulk(panel), (Result{true, 0, false}));  // nothing to buy
    EXPECT_EQ(ElementController::GetElementLevel(1001), 29);
}

TEST_F(GameElementOptionsViewTest, TheBulkRunBuysOneLevelOfEachLaggingGiftAndATapDuringItDoesNothing) {
    Own({{1001, 1}, {1002, 1}, {1003, 4}});
    SetCoins(1000);
    GameElementOptionsView* panel = Open();
    int raised = 0;
    Result seen;
    // Subscribed by hand and not through Bulk, since the second tap has to fall between the start
    // of the run and the first time step.
    panel->BulkUpgradeCompleted.Subscribe(engine::Delegate<void(Result)>([&](Result r) {
        seen = r;
        ++raised;
    }));
    auto run = panel->OnClickToLevelUpAllGiftsBtnClick();
    // No time passes between the two calls, so the first run is still busy. The second call must
    // return an already completed task and raise no event of its own, which the count of one
    // proves at the end.
    auto second = panel->OnClickToLevelUpAllGiftsBtnClick();
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(panel->levelUpAllGiftsBtn->interactable());
    StepSeconds(3.0);
    EXPECT_EQ(raised, 1);
    // Only the gifts below the recommended level, one level each; 1003 above it is not touched.
    EXPECT_EQ(seen, (Result{true, 2, false}));
    EXPECT_EQ(ElementController::GetElementLevel(1001), 2);
    EXPECT_EQ(ElementController::GetElementLevel(1002), 2);
    EXPECT_EQ(ElementController::GetElementLevel(1003), 4);
    // The button is locked for the length of the run and has to come back with it, otherwise the
    // panel could be used for one bulk upgrade only.
    EXPECT_TRUE(panel->levelUpAllGiftsBtn->interactable());
    EXPECT_FALSE(panel->IsBulkUpgrading());
    panel->BulkUpgradeCompleted.Clear();
}

TEST_F(GameElementOptionsViewTest, FavouriteAfterRefreshKeepsItsDoubleExperienceAndTheBulkRunLeavesIt) {
    // Level 5 gives 20 a piece, under the cap of 33; the favourite 1002 gives 40 and is not below it.
    Own({{1001, 5}, {1002, 5}, {1003, 5}});
    SetCoins(1000);
    GameElementOptionsView* panel = Open();
    StepSeconds(1.0);
    // Looks the gift up on each call, because a refresh may change or replace the models in the
    // set and a reference kept from before could be stale. The throw makes a missing favourite
    // fail the test at once.
    auto favourite = [panel]() -> const GameElementModel& {
        for (const auto& gift : panel->imagePackElementModels)
            if (gift->UserElementData.Id == 1002) return *gift;
        throw std::runtime_error("no favourite in the set");
    };
    EXPECT_EQ(favourite().SingleExp, 40) << "refreshed by the hints";
    EXPECT_EQ(favourite().FavoriteMultiplier, 2);
    // All three are above the recommended level, so the hint turns to the cap. Level 7 gives 10 +
    // 21 = 31 and level 8 gives 10 + 28 = 38, so 8 is the first level that reaches 33.
    EXPECT_EQ(panel->QuickUpgradeHintText->text(), "2 gifts can earn more Heat up to Lv.8");
    EXPECT_EQ(Bulk(panel), (Result{true, 2, false}));
    EXPECT_EQ(ElementController::GetElementLevel(1001), 6);
    EXPECT_EQ(ElementController::GetElementLevel(1003), 6);
    EXPECT_EQ(ElementController::GetElementLevel(1002), 5) << "no coins on a favourite that needs none";
    // Two gifts at level 5 cost 10 + 10 = 20 each, leaving 960. Had the favourite been judged by
    // its plain 20 instead of 40, a third 20 would be missing here.
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 1000 - 2 * 20);
    EXPECT_EQ(favourite().SingleExp, 40);
    // The total must also be built from the doubled value; a refresh that lost the multiplier
    // would give 20 times the count.
    EXPECT_EQ(favourite().Exp, 40 * favourite().CountNoChange);
}

TEST_F(GameElementOptionsViewTest, BulkUpgradeNoticeForEachRaisedGiftAndNoCardBuysItAgain) {
    Own({{1001, 1}, {1002, 1}, {1003, 1}});
    SetCoins(1000);
    GameElementOptionsView* panel = Open();
    StepSeconds(2.0);  // the cards are shown and listening
    std::vector<std::pair<int, int>> notices;
    // Subscribed after the cards have begun to listen, so this handler only watches beside them.
    // It refers to a local vector and is cleared at the end of the test.
    EventManager::OnElementUpgradeComplete.Subscribe(engine::Delegate<void(int, int, bool)>(
        [&notices](int id, int level, bool) { notices.emplace_back(id, level); }));
    EXPECT_EQ(Bulk(panel), (Result{true, 3, false}));
    // One notice per raised gift, in the set's order, naming the level reached.
    const std::vector<int> ids = SetIds(panel);
    ASSERT_EQ(notices.size(), 3u);
    for (size_t i = 0; i < notices.size(); ++i) EXPECT_EQ(notices[i], std::make_pair(ids[i], 2));
    // The cards took the upgrade path without buying again: three levels of price 10, nothing more.
    StepSeconds(3.0);
    // Leaves 970. A card that answered the notice with a purchase of its own would spend 11 more,
    // the price at level 2, and push its gift to level 3.
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 1000 - 3 * 10);
    for (int id : ids) EXPECT_EQ(ElementController::GetElementLevel(id), 2) << id;
    for (int i = 0; i < 3; ++i) {
        auto* card = panel->roleElementViewContainer->GetChild(i)->gameObject()->GetComponent<ElementView3>();
        EXPECT_EQ(card->levelText->text(), "<size=40>Lv.</size>2");
        EXPECT_TRUE(card->levelOptions().has_value());
    }
    EventManager::OnElementUpgradeComplete.Clear();
}

TEST_F(GameElementOptionsViewTest, AfterAnUpgradeTheCardKeepsItsLevelContextAndThePanelReloadsItsHints) {
    // Starting 1002 at level 1 and the others at 2 keeps all three below 3 after the first round.
    // The hint therefore stays the same once and changes to two gifts only when 1002 reaches 3.
    Own({{1001, 2}, {1002, 1}, {1003, 2}});
    SetCoins(1000);
    GameElementOptionsView* panel = Open();
    StepSeconds(2.0);
    EXPECT_EQ(panel->QuickUpgradeHintText->text(), "3 gifts are below the recommended Lv.3");
    auto* card = panel->roleElementViewContainer->GetChild(0)->gameObject()->GetComponent<ElementView3>();
    ASSERT_EQ(card->elementData()->Id, 1002);
    struct Round {
        int level;  // of 1002 after the round
        const char* hint;
    } rounds[] = {{2, "3 gifts are below the recommended Lv.3"},
                  {3, "2 gifts are below the recommended Lv.3"}};
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.level);
        // This tap on the card only opens the upgrade screen. The purchase is made by the second
        // tap, on the button of that screen.
        card->upgradeBtn->onClick().Invoke();
        StepFrames(3);
        // Looked up again in each round, since the screen is hidden at the end of the previous
        // one.
        auto* screen = engine::GameObject::Find("ElementUpgradePanel")->GetComponent<ElementsUpgradeView>();
        ASSERT_TRUE(screen);
        // Every tap opens the screen with the level's context (the cap of this date).
        ASSERT_TRUE(screen->elementLevelOptionsData.has_value());
        EXPECT_EQ(screen->elementLevelOptionsData->elementExpThresholdInLevel, 33);
        screen->upgradeBtn->onClick().Invoke();
        StepSeconds(2.0);
        pages_->Hide(LAYERS::ElementUpgradePanel, true);
        StepFrames(3);
        // One level per round. The card must still hold its level options afterwards, or the next
        // tap would open the screen without the cap.
        EXPECT_EQ(ElementController::GetElementLevel(1002), r.level);
        EXPECT_TRUE(card->levelOptions().has_value());
        EXPECT_EQ(panel->QuickUpgradeHintText->text(), r.hint);
    }
}

TEST_F(GameElementOptionsViewTest, GiftsTooDearAreLeftAndACheaperOneFurtherDownIsBought) {
    Own({{1001, 1}, {1002, 1}, {1003, 1}});
    // A first opening is used just to learn the order of the list. The levels are then dealt out
    // by position, so that the affordable gift is sure to come last.
    std::vector<int> order = SetIds(Open());
    Close();
    // The first two of the list at level 2 (price 11), the third at level 1 (price 10), coins 10.
    Own({{order[0], 2}, {order[1], 2}, {order[2], 1}});
    SetCoins(10);
    GameElementOptionsView* panel = Open();
    // 10 coins do not cover 11 for the first two, yet the run goes on to the third and pays 10 for
    // it. One raised and the shortage flag set at the same time is the expected mix: a gift that
    // is too dear is skipped and does not end the run.
    EXPECT_EQ(Bulk(panel), (Result{true, 1, true}));
    EXPECT_EQ(ElementController::GetElementLevel(order[2]), 2);
    EXPECT_EQ(ElementController::GetElementLevel(order[0]), 2);
}

TEST_F(GameElementOptionsViewTest, TheBulkRunSkipsLevel30UncheckedAndKeepsToTheRecommendedList) {
    using Levels = std::vector<std::pair<int, int>>;
    // One situation of the bulk run: the save before it, the coins, the reported result and the
    // levels expected afterwards.
    struct Row {
        const char* what;
        Levels owned;
        int coins;
        Result result;
        Levels after;
    };
    // Pack Q: recommended level 3, a cap no gift reaches; 1001 and 1002 cost 13 at level 3, 1004 100 at 1.
    const Row rows[] = {
        // Both level-30 gifts cost more than the coins: a coin check would report them short.
        {"level 30 skipped",
         {{1001, 30}, {1002, 3}, {1004, 30}},
         20,
         {true, 1, false},
         {{1001, 30}, {1002, 4}, {1004, 30}}},
        // 1004 alone is below the recommended level; the two under the cap are cheap but not its list.
        {"recommended list first",
         {{1001, 3}, {1002, 3}, {1004, 1}},
         50,
         {true, 0, true},
         {{1001, 3}, {1002, 3}, {1004, 1}}},
    };
    // In the first row the level-30 gifts would cost 445 and 535 against 20 coins, so a false
    // shortage flag shows that they were dropped before the coin check; 1002 then rises for 13. In
    // the second row 1004 costs 100 against 50 coins, and the run must not fall back to the two
    // gifts at 13.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Own(row.owned);
        SetCoins(row.coins);
        EXPECT_EQ(Bulk(Open("Q")), row.result);
        for (auto [id, level] : row.after) EXPECT_EQ(ElementController::GetElementLevel(id), level) << id;
        Close();
    }
}

TEST_F(GameElementOptionsViewTest, ALevelNotRaisedAfterItsSpendStopsTheRunWithoutRefreshingThePanel) {
    Own({{1001, 1}, {1002, 1}, {1003, 1}});
    std::vector<int> order = SetIds(Open());
    Close();
    Own({{order[0], 1}, {order[1], 1}, {order[2], 1}});
    SetCoins(1000);
    // Once the second gift's coins are taken, it is found at level 30: its raise answers code 2.
    int spends = 0;
    // Installed after SetCoins, so that write is not counted and the second currency write is the
    // payment for the second gift. The write made inside the observer uses another key, so if it
    // is observed too it returns at once without counting. Keep the first gift at level 2 in this
    // list, or its finished upgrade would be undone.
    engine::Storage::SaveGames().ObserveWritesForTests([&](std::string_view key) {
        if (key != LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey || ++spends != 2) return;
        std::vector<UserElementModel> list{{order[0], 2, engine::DateTime::UtcNow()},
                                           {order[1], 30, engine::DateTime::UtcNow()},
                                           {order[2], 1, engine::DateTime::UtcNow()}};
        engine::Storage::SaveGames().WriteText(UserElementManager::kSaveKey, Utils::ToJson(list));
        UserElementManager::Instance().ResetForTests();
    });
    GameElementOptionsView* panel = Open();
    const std::string hint = panel->QuickUpgradeHintText->text();
    int raised = 0;
    // The run reports failure but still counts the one gift raised before the refusal. The
    // completion event must fire here too, once, because it is also how a stopped run is
    // announced.
    EXPECT_EQ(Bulk(panel, &raised), (Result{false, 1, false}));
    // The observer refers to locals of this test and has to be removed before they go out of
    // scope.
    engine::Storage::SaveGames().ObserveWritesForTests({});
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(ElementController::GetElementLevel(order[0]), 2);
    EXPECT_EQ(ElementController::GetElementLevel(order[2]), 1) << "the gift after the refusal is left";
    // The set is not re-read: only the gift bought before the refusal was refreshed, by its notice.
    EXPECT_EQ(panel->imagePackElementModels[0]->UserElementData.Level, 2);
    EXPECT_EQ(panel->imagePackElementModels[1]->UserElementData.Level, 1);
    // A panel that re-read the save would find levels 2, 30 and 1 and count two gifts below the
    // recommended level. The unchanged text with three shows that it did not.
    EXPECT_EQ(panel->QuickUpgradeHintText->text(), hint);
    // Stopping early has to release the busy flag and the button just as a full run does.
    EXPECT_FALSE(panel->IsBulkUpgrading());
    EXPECT_TRUE(panel->levelUpAllGiftsBtn->interactable());
}

TEST_F(GameElementOptionsViewTest, GivingUpClosesThePanelAndEndsTheLevelForGood) {
    Own({{1001, 1}, {1002, 1}, {1003, 1}});
    GameElementOptionsView* panel = Open();
    // A vector and not a single flag, so that an event raised twice or with the wrong value fails
    // the comparison. The value true marks the end as final.
    std::vector<bool> overs;
    EventManager::OnGameOver.Subscribe(
        engine::Delegate<void(bool)>([&](bool isFinal) { overs.push_back(isFinal); }));
    panel->OnClickToFailPanel();
    StepFrames(20);
    EXPECT_EQ(overs, (std::vector<bool>{true}));
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::GameElementOptionsView));
}

TEST_F(GameElementOptionsViewTest, TheDayBadgeShowsTheNumberOfTheCurrentChapter) {
    Stand("D", 12, -1);
    auto pack = std::make_shared<ImgPackageData>();
    pack->PackageId = "D";
    // The badge is given no chapter directly; it has to find the number through the current pack,
    // so the pack is set before the image is created.
    PlayerGameDataManager::Instance().SetCurrentPlayImgpackData(pack);
    engine::Image* number = nullptr;
    {
        engine::ConstructionScope scope;
        number =
            engine::UIFactory::CreateImage("Day", engine::GameObject::Find("MainCanvas")->transform(), "");
        // The image is assigned in the same scope that adds the component, before any frame is
        // stepped. The result is checked by sprite name, where 12 is the last chapter of pack D
        // and covers a number of two digits.
        number->gameObject()->AddComponent<DayUpdate>()->numImage = number;
    }
    StepFrames(1);
    ASSERT_NE(number->sprite(), nullptr);
    EXPECT_EQ(number->sprite()->name(), "BlackNums/12");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(GameElementOptionsViewTest, AChapterWithoutGiftsShowsAnEmptyRowAndClosingDuringTheEntryIsQuiet) {
    pages_->Open(LAYERS::GameElementOptionsView, true, true, {}, [](engine::Transform* screen) {
        screen->gameObject()->GetComponent<GameElementOptionsView>()->InitUI("D");
    });
    StepFrames(2);
    auto* panel = engine::GameObject::Find("GameElementOptionsView")->GetComponent<GameElementOptionsView>();
    EXPECT_TRUE(panel->imagePackElementModels.empty());
    // Just past the 300 ms wait, so the row has been sized by now. Checking earlier could pass on
    // a row whose width had not been worked out yet.
    StepSeconds(0.35);
    auto* row = static_cast<engine::RectTransform*>(panel->roleElementViewContainer.get());
    EXPECT_FLOAT_EQ(row->sizeDelta().x, 0) << "no cards: no width after the 300 ms wait";
    for (int i = 0; i < row->childCount(); ++i) EXPECT_FALSE(row->GetChild(i)->gameObject()->activeSelf());
    Close();

    // Closed in the middle of its entry, the panel leaves its cards and logs no error.
    log_->Clear();  // pack D has no level table: its own errors above
    Own({{1001, 1}, {1002, 1}, {1003, 1}});
    panel = Open();
    // Open steps only two frames, so this hides the panel while its entry is still running. The
    // two seconds that follow give any delayed step time to fire, and one that touched the closed
    // panel would leave an error in the log.
    Close();
    StepSeconds(2.0);
    EXPECT_EQ(log_->Count("", engine::LogLevel::Error), 0) << "nothing runs on after the close";
    panel = Open();
    StepSeconds(1.0);
    EXPECT_EQ(SetIds(panel).size(), 3u) << "opened again, it builds its row anew";
}

// ---- the upgrade-type chooser ----------------------------------------------------------------------

class UpgradeTypeChooserTest : public GameElementOptionsViewTest {
  protected:
    // The chooser as the player opens it: the small button beside the bulk upgrade.
    ElementUpgradeTypeItems* Choose(GameElementOptionsView* panel) {
        EXPECT_NE(panel->upgradeTypeBtn.get(), nullptr);
        // The chooser is a window inside the panel, not a layer of its own, so it is opened
        // through its button and found through the panel. A single frame is enough for it to be
        // active and its rows to be readable.
        panel->upgradeTypeBtn->onClick().Invoke();
        StepFrames(1);
        auto* chooser = panel->levelUpAllGiftsWindow->GetComponent<ElementUpgradeTypeItems>();
        EXPECT_TRUE(chooser->gameObject()->activeSelf());
        return chooser;
    }
    // The position in this list is the type of the row: 0 raises to the recommended level, 1 to
    // the cap of the level, 2 adds one level to each gift. The tests use it both as an index and
    // as the expected _curSelectType.
    static std::vector<ElementsUpgradeTypeItem*> Rows(ElementUpgradeTypeItems* chooser) {
        std::vector<ElementsUpgradeTypeItem*> rows;
        engine::Transform* content = chooser->levelUpTypeScrollRect->content();
        for (int i = 0; i < content->childCount(); ++i)
            rows.push_back(content->GetChild(i)->gameObject()->GetComponent<ElementsUpgradeTypeItem>());
        return rows;
    }
};

// 1001 and 1002 at level 1, 1003 at 4: two gifts below the recommended level 3 (10 + 11 coins each),
// all three under the cap, and one level each costs 10 + 10 + 16.
TEST_F(UpgradeTypeChooserTest, UpgradeTypeChooserOpensOnTheRowWithWorkAndShowsTheChoice) {
    Own({{1001, 1}, {1002, 1}, {1003, 4}});
    SetCoins(1000);
    GameElementOptionsView* panel = Open();
    ElementUpgradeTypeItems* chooser = Choose(panel);
    std::vector<ElementsUpgradeTypeItem*> rows = Rows(chooser);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(chooser->_curSelectType, 0);
    // Two gifts from level 1 to 3 cost 2 * (10 + 11) = 42; 1003 at level 4 adds nothing. The
    // plus-one row counts it: 10 + 10 + 16 = 36.
    EXPECT_EQ(chooser->_selectedCost, 42);
    EXPECT_EQ(rows[0]->typeText->text(), "升级所有礼物到推荐等级3\n花费金币：42");
    // The level and the cost of the middle row are read from the chooser's own data, so this
    // checks the wording and the order of the two numbers and not the sums themselves.
    EXPECT_EQ(rows[1]->typeText->text(),
              fmt::format("升级到关卡最高等级{0}\n花费金币：{1}", std::get<2>(chooser->dataThreshold),
                          std::get<1>(chooser->dataThreshold)));
    EXPECT_EQ(rows[2]->typeText->text(), "升级所有礼物+1\n花费金币：36");
    for (ElementsUpgradeTypeItem* row : rows) EXPECT_TRUE(row->typeBtn->interactable());
    // The chosen row grows by a short animation, so its scale is read only after 0.3 seconds.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(rows[0]->transform()->localScale().x, ElementsUpgradeTypeItem::kSelectedScale);
    EXPECT_FLOAT_EQ(rows[2]->transform()->localScale().x, 1.0f);

    // A tap on another row moves the choice.
    rows[2]->typeBtn->onClick().Invoke();
    StepSeconds(0.3);
    EXPECT_EQ(chooser->_curSelectType, 2);
    EXPECT_EQ(chooser->_selectedCost, 36);
    EXPECT_FLOAT_EQ(rows[0]->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(rows[2]->transform()->localScale().x, ElementsUpgradeTypeItem::kSelectedScale);

    // Cancelled, it closes with nothing bought, every row back to its size and no choice left.
    chooser->levelUpAllGiftsBtnCancel->onClick().Invoke();
    EXPECT_FALSE(chooser->gameObject()->activeSelf());
    // -1 stands for no choice. Cancelling has to return to it, so that an old choice cannot be
    // confirmed later.
    EXPECT_EQ(chooser->_curSelectType, -1);
    for (ElementsUpgradeTypeItem* row : rows) EXPECT_FLOAT_EQ(row->transform()->localScale().x, 1.0f);
    EXPECT_EQ(ElementController::GetElementLevel(1001), 1);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 1000);
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "the panel stays where the player was";
}

TEST_F(UpgradeTypeChooserTest, UpgradeTypeChooserRowsWithNothingToDoCannotBeChosen) {
    // All three are past the recommended level and the cap, which empties rows 0 and 1. Only 1003
    // is at the maximum, so the plus-one row still has two gifts to raise and becomes the row
    // chosen on opening.
    Own({{1001, 29}, {1002, 29}, {1003, 30}});
    SetCoins(1000);
    ElementUpgradeTypeItems* chooser = Choose(Open());
    std::vector<ElementsUpgradeTypeItem*> rows = Rows(chooser);
    EXPECT_EQ(rows[0]->typeText->text(), "所有礼物都已到推荐等级\n无需升级");
    EXPECT_EQ(rows[1]->typeText->text(), "所有礼物都已到关卡最高收益\n无需升级");
    EXPECT_FALSE(rows[0]->typeBtn->interactable());
    EXPECT_FALSE(rows[1]->typeBtn->interactable());
    EXPECT_TRUE(rows[2]->typeBtn->interactable()) << "two gifts can still go one level up";
    EXPECT_EQ(chooser->_curSelectType, 2);
}

// The confirm raises every gift of the chosen row to the level the row names, for the coins it shows,
// and tells the cards and the panel the level each gift reached.
TEST_F(UpgradeTypeChooserTest, UpgradeTypeChooserRaisesEachGiftToTheLevelOfItsRow) {
    // One row of the chooser together with the level each gift should reach by it.
    struct Case {
        int row;
        std::vector<std::pair<int, int>> after;  // empty: each gift to its own level of the cap
    };
    const Case cases[] = {
        {0, {{1001, 3}, {1002, 3}, {1003, 4}}}, {2, {{1001, 2}, {1002, 2}, {1003, 5}}}, {1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Every round starts again from the same levels and coins, so the rows are compared on
        // equal terms and their order does not matter.
        Own({{1001, 1}, {1002, 1}, {1003, 4}});
        SetCoins(1000);
        GameElementOptionsView* panel = Open();
        StepSeconds(2.0);  // the cards are shown and listening
        ElementUpgradeTypeItems* chooser = Choose(panel);
        Rows(chooser)[c.row]->typeBtn->onClick().Invoke();
        // Read before the confirm, so that the coins paid are compared with what the row promised
        // and not with a value changed by closing the chooser.
        const int cost = chooser->_selectedCost;
        std::map<int, int> expected(c.after.begin(), c.after.end());
        // The targets of the cap row are worked out from the models before the confirm changes
        // them. The maximum with the present level covers a gift that already stands above its
        // target: it stays where it is and is not lowered.
        if (c.after.empty())
            for (const auto& gift : panel->imagePackElementModels)
                expected[gift->UserElementData.Id] = std::max(
                    gift->UserElementData.Level,
                    ElementController::GetUpgradeThresholdCost(*gift, panel->elementExpThreshold).second);
        // Counted from the levels before the confirm. Row 0 gives 2, since 1003 at level 4 is
        // already above 3, and row 2 gives 3.
        std::size_t raised = 0;
        for (const auto& gift : panel->imagePackElementModels)
            raised += expected[gift->UserElementData.Id] > gift->UserElementData.Level;
        std::vector<std::pair<int, int>> notices;
        EventManager::OnElementUpgradeComplete.Subscribe(
            engine::Delegate<void(int, int, bool)>([&notices](int id, int level, bool toStore) {
                EXPECT_TRUE(toStore);
                notices.emplace_back(id, level);
            }));
        std::vector<std::string> handOvers;
        EventManager::OnPageToldPage.Subscribe(engine::Delegate<void(LAYERS, LAYERS, bool, std::string)>(
            [&handOvers](LAYERS say, LAYERS to, bool open, std::string info) {
                // Only the message from the upgrade screen to the gift page is collected; other
                // traffic on this shared event is ignored. The list must end up with one entry,
                // the pack id, however many gifts were raised.
                if (say == LAYERS::ElementUpgradePanel && to == LAYERS::ElementPanel && open)
                    handOvers.push_back(info);
            }));
        chooser->levelUpSomeGiftsBtnConfirm->onClick().Invoke();
        StepSeconds(3.0);
        // Both handlers refer to variables of this round, so they are removed before the next one
        // subscribes its own. Leaving them would also count notices twice.
        EventManager::OnElementUpgradeComplete.Clear();
        EventManager::OnPageToldPage.Clear();
        EXPECT_FALSE(chooser->gameObject()->activeSelf());
        for (auto [id, level] : expected) EXPECT_EQ(ElementController::GetElementLevel(id), level) << id;
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 1000 - cost)
            << "what the row showed is what was paid";
        // A gift that climbs several levels, such as 1 to 3 in row 0, is announced once with the
        // level it ends on, not once per step.
        EXPECT_EQ(notices.size(), raised) << "one notice per raised gift";
        EXPECT_GE(raised, 2u) << "the two gifts at level 1 are raised by every row";
        for (auto [id, level] : notices) EXPECT_EQ(level, expected[id]) << id;
        EXPECT_EQ(handOvers, (std::vector<std::string>{"P"}));
        // The cards show the new levels; the hints follow.
        for (int i = 0; i < 3; ++i) {
            auto* card =
                panel->roleElementViewContainer->GetChild(i)->gameObject()->GetComponent<ElementView3>();
            // Cards are matched by the id they show, because their order in the row is the panel's
            // and not that of the expected map.
            EXPECT_EQ(card->elementData()->Level, expected[card->elementData()->Id]);
        }
        if (c.row == 1) {
            // The first entry of the returned tuple is the list of gifts under the cap. It must be
            // empty only after the cap row; the other two rows may leave gifts there.
            EXPECT_TRUE(std::get<0>(ElementController::CheckGiftsWithThreshold(panel->imagePackElementModels,
                                                                               panel->elementExpThreshold,
                                                                               panel->recommendLevel))
                            .empty())
                << "no gift of the chapter is left under the cap";
        }
        Close();
    }
}

TEST_F(UpgradeTypeChooserTest, UpgradeTypeChooserWithoutAChoiceAsksForOneAndShortCoinsLeadToTheStore) {
    Own({{1001, 1}, {1002, 1}, {1003, 4}});
    SetCoins(30);
    GameElementOptionsView* panel = Open();
    ElementUpgradeTypeItems* chooser = Choose(panel);
    std::vector<std::string> toasts;
    // The event fires when a toast goes away, not when it appears, hence the four seconds stepped
    // after the confirm.
    ToastsManager::OnToastHidden.Subscribe([&toasts](ToastMessage m) { toasts.push_back(m.Content); });
    // Set by hand because the chooser opens with a row already chosen when one has work to do.
    chooser->_curSelectType = -1;
    chooser->levelUpSomeGiftsBtnConfirm->onClick().Invoke();
    StepSeconds(4.0);
    EXPECT_EQ(toasts, (std::vector<std::string>{"请选择升级类型"}));
    EXPECT_TRUE(chooser->gameObject()->activeSelf()) << "the chooser stays for a choice";

    // 30 coins for a row of 42: the first gift is raised, the second cannot be, the coin store is offered.
    Rows(chooser)[0]->typeBtn->onClick().Invoke();
    chooser->levelUpSomeGiftsBtnConfirm->onClick().Invoke();
    StepFrames(3);
    ToastsManager::OnToastHidden.Clear();
    // The gifts are taken by position, since the order of the list decides who gets the coins.
    const int first = panel->imagePackElementModels[0]->UserElementData.Id;
    const int second = panel->imagePackElementModels[1]->UserElementData.Id;
    EXPECT_EQ(ElementController::GetElementLevel(first), 3);
    EXPECT_EQ(ElementController::GetElementLevel(second), 1);
    // The first gift goes from 1 to 3 for 10 + 11 = 21, leaving 30 - 21 = 9. That is below even
    // the 10 for one level, so the second gift stays at level 1 and nothing more is taken.
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 9);
    EXPECT_TRUE(pages_->IsLayerActive(LAYERS::ToStoreAlertPanel));
}

}  // namespace
}  // namespace game
