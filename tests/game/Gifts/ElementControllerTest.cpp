// The gifts: the upgrade curves and stages, the enabled catalogue and its orders, granting at boot and
// by prize, upgrading with its result codes and the order of what it announces, upgrade costs, the
// panel record, and a level's gift set with the pre-level panel's checks.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/EventManager.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/Utils.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/ElementManager.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UpgradeManager.h"
#include "game/Gifts/UserElementManager.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/LocalRes/LocalResController.h"
#include "game/LocalRes/LocalResManager.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/level/KilledAfterWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// Curve 1 grows (prices 100, 110, 130, 160, ...; experience 40, 50, 70, 100, ...); curve 2 is flat
// and Legendary; curve 3 earns nothing. Rule 5 asks for player level 5.
constexpr const char* kCommon = R"({
  "upgradeConfig":[
    {"Id":1,"Rarity":1,"MaxLevel":30,"InitialExp":40,"InitialCost":100,"CostIncrementStepValue":10,"ExpIncrementStepValue":10},
    {"Id":2,"Rarity":4,"MaxLevel":20,"InitialExp":25,"InitialCost":150,"CostIncrementStepValue":0,"ExpIncrementStepValue":0},
    {"Id":3,"Rarity":1,"InitialExp":0,"InitialCost":5}],
  "unlockConfig":[{"Id":0,"Type":0},{"Id":5,"Type":7,"Value":5},{"Id":100000,"Type":16}]})";

// In catalogue order: 1002 (Sort 1), 1001 and 1003 (Sort 2, file order), 1004, 1006. 1005 is disabled.
constexpr const char* kCards = R"({"elementConfigModels":[
  {"Id":1001,"Sort":2,"ElementUpgradeId":1,"UnlockId":0},
  {"Id":1002,"Sort":1,"ElementUpgradeId":2,"UnlockId":0},
  {"Id":1003,"Sort":2,"ElementUpgradeId":1,"UnlockId":0},
  {"Id":1004,"Sort":3,"ElementUpgradeId":1,"UnlockId":5},
  {"Id":1005,"Sort":0,"Status":2,"ElementUpgradeId":1,"UnlockId":0},
  {"Id":1006,"Sort":4,"ElementUpgradeId":1,"UnlockId":0}]})";

// Ids in the order given and with nothing removed, so a comparison also catches a wrong order or a
// duplicate.
std::vector<int> IdsOf(const std::vector<ElementModel>& gifts) {
    std::vector<int> ids;
    for (const ElementModel& g : gifts) ids.push_back(g.Id);
    return ids;
}

// The same for a gift set, whose entries are held by pointer and carry the player's record inside
// them.
std::vector<int> IdsOf(const ElementController::GameElements& set) {
    std::vector<int> ids;
    for (const auto& e : set) ids.push_back(e->UserElementData.Id);
    return ids;
}

// Each test starts with the curves and rules loaded but no gift catalogue, because loading the
// catalogue already grants gifts. A test therefore picks that moment itself: it subscribes or
// writes a save first if it wants to see the grants, and calls Own afterwards if it wants a known
// set of gifts.
class ElementControllerTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // What an earlier test left in the process-wide managers has to go before the
        // configuration is loaded into them.
        Forget();
        Load(AppConfig::Data().GameCommonConfig, kCommon);
    }
    void TearDown() override {
        // The handlers capture locals of a test body by reference. Left subscribed, they would
        // write to dead variables when a later test raises the same event.
        EventManager::OnUserActionsEvent.Clear();
        EventManager::OnUserAssetsCurrencyUpdate.Clear();
        EventManager::OnCurrentImgPackDifficultyChangeEvent.Clear();
        Forget();
        RuntimeTest::TearDown();
    }
    // Drops what the managers hold in memory and leaves the stored files alone. Some tests also
    // call it halfway, together with closing the storage, to play a restart of the game.
    static void Forget() {
        GameCommonController::ResetForTests();
        ElementController::ResetForTests();
        UserAssetsManager::Instance().ResetCacheForTests();
        LocalResManager::Instance().AllCaches.clear();
    }
    // The file as a cached copy, loaded as the boot loads it (the catalogue's grants included).
    template <class Loader>
    void Load(Loader& loader, const std::string& text) {
        // The text must be in the preferences before the loader starts, since the loader is given
        // no other source and looks it up under its own storage key.
        engine::Storage::Prefs().SetString(loader.StorageKey(), text);
        auto task = loader.InitializeAsync(std::nullopt);
        // The load finishes on the pumped runtime, so nothing may be read from it until the task
        // is completed. A failed assertion here leaves only this helper; the calling test carries
        // on.
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
    // For a player without a save this also grants the gifts whose rule holds, so a call to Own
    // must come after it to have the last word.
    void LoadCards() { Load(AppConfig::Data().ElementConfig, kCards); }
    // The player's stored gifts, as the next process reads them.
    void Own(const std::vector<std::pair<int, int>>& levels) {
        // The list replaces whatever was stored and is not merged with it: Own({}) gives a player
        // without gifts, even after the boot has granted some. The order of the pairs becomes the
        // stored order, which later decides between gifts of equal level.
        std::vector<UserElementModel> list;
        for (auto [id, level] : levels) list.push_back({id, level, engine::DateTime::UtcNow()});
        engine::Storage::SaveGames().WriteText(UserElementManager::kSaveKey, Utils::ToJson(list));
        // The manager would otherwise go on answering from the list it read earlier.
        UserElementManager::Instance().ResetForTests();
    }
    // Reads the save itself and not the manager, so it shows what would survive a restart. A
    // missing save and text that does not parse both come back as an empty list.
    std::vector<UserElementModel> Stored() {
        auto text = engine::Storage::SaveGames().ReadText(UserElementManager::kSaveKey);
        return Utils::ParseAs1<std::vector<UserElementModel>>(text.value_or("[]"))
            .value_or(std::vector<UserElementModel>{});
    }
    // Writes the whole currency list, so gems and skip tickets go back to zero along with the new
    // coin balance.
    void SetCoins(int coins) {
        std::vector<UserAssetsCurrencyModel> list{
            {CURRENCY::COIN, coins, false}, {CURRENCY::GEM, 0, false}, {CURRENCY::AdSkipTicket, 0, false}};
        engine::Storage::SaveGames().WriteText(LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey,
                                               Utils::ToJson(list));
        // Without this the old balance would still be answered from memory.
        UserAssetsManager::Instance().ResetCacheForTests();
    }
    static int Coins() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN); }
    // Hands back the callback's answer as a pair. The callback writes to a local, so it must run
    // before UpgradeElement returns; if it never runs, the code stays at -1, which matches none of
    // the expected results.
    static std::pair<bool, int> Upgrade(int id) {
        std::pair<bool, int> result{false, -1};
        ElementController::UpgradeElement(id, [&](bool ok, int code) { result = {ok, code}; });
        return result;
    }
};

// ---- curves and stages ------------------------------------------------------------------------------

TEST(UpgradeCurveTest, PricesExperienceAndStagesFollowTheCurveInSinglePrecision) {
    // The value at level n is the initial value plus step x n(n-1)/2, times the multiplier,
    // rounded up. Level 4 of the first curve gives 100 + 10 x 6 = 160.
    struct Case {
        int initial;
        float step;
        int level;
        float multiplier;
        int value;
    } cases[] = {
        {100, 10, 1, 1, 100},         {100, 10, 2, 1, 110}, {100, 10, 3, 1, 130},
        {100, 10, 4, 1, 160},         {100, 10, 0, 1, 100},  // levels 0 and 1 give the initial value
        {25, 0, 1, 1.2f, 31},          // 25 x 1.2 is 30.000002 in single precision (30 in double)
        {25, 0, 0, 1.2f, 25},          // up to level 0 the multiplier is not applied
        {25, 0.5f, 3, 1, 27},          // 26.5 rounds up
        {1, 1e9f, 30, 1, 2147483647},  // beyond an amount: the largest one, not a wrapped number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpgradeManager::GetExpOrCost(c.initial, c.step, c.level, c.multiplier), c.value)
            << c.initial << " + " << c.step << " at level " << c.level << " x " << c.multiplier;
    }
    // A stage is ten levels wide and the last one is open-ended, so the pairs sit on both sides of
    // each border: 9 and 10, 19 and 20, 29 and 30, then 40 and 99, which stay at stage 3.
    const std::pair<int, int> stages[] = {{0, 0},  {1, 0},  {9, 0},  {10, 1}, {19, 1}, {20, 2},
                                          {29, 2}, {30, 3}, {39, 3}, {40, 3}, {99, 3}};
    for (auto [level, stage] : stages) EXPECT_EQ(UpgradeManager::GetLevelStage(7, level), stage) << level;
}

TEST_F(ElementControllerTest, CurveQueriesAnswerTheCurveOrNothing) {
    EXPECT_EQ(GameCommonController::GetCost(1, 3), 130);
    EXPECT_EQ(GameCommonController::GetExp(1, 4, 1.0f), 100);
    // The multiplier makes 25 into slightly more than 30, and rounding up turns that into 31.
    EXPECT_EQ(GameCommonController::GetExp(2, 1, 1.2f), 31);
    EXPECT_EQ(GameCommonController::GetRarity(2), 4);
    EXPECT_TRUE(GameCommonController::IsMaxLevel(2, 20));  // the curve's MaxLevel, for views
    EXPECT_FALSE(GameCommonController::IsMaxLevel(1, 29));
    EXPECT_EQ(GameCommonController::GetUpgradeType(2), GameCommonController::GetUpgradeConfig(2));
    // Asserted, not merely expected, because the next line dereferences it.
    ASSERT_TRUE(GameCommonController::GetAllUpgradeConfigs());
    EXPECT_EQ(GameCommonController::GetAllUpgradeConfigs()->size(), 3u);
    // There is no curve 9. Cost, experience and rarity then come back as 0, and the gift counts as
    // being at its maximum, so a caller has to treat a price of 0 as no answer and not as a free
    // upgrade.
    EXPECT_EQ(GameCommonController::GetCost(9, 1), 0);
    EXPECT_EQ(GameCommonController::GetExp(9, 1, 1.0f), 0);
    EXPECT_EQ(GameCommonController::GetRarity(9), 0);
    EXPECT_TRUE(GameCommonController::IsMaxLevel(9, 30));
}

// ---- the catalogue ----------------------------------------------------------------------------------

TEST_F(ElementControllerTest, TheCatalogueHoldsTheEnabledGiftsBySortAndIsAskedForAgainUntilLoaded) {
    // Asked before anything is loaded, the catalogue is empty and says so in the log. That empty
    // answer must not be remembered, or the same question after LoadCards would still find
    // nothing.
    EXPECT_TRUE(ElementController::GetAllBaseElementConfigs().empty());
    EXPECT_TRUE(log_->Contains("[ElementConfigurationLoader] Configuration data not loaded yet"));
    LoadCards();
    // Sort decides first and the file order settles ties, which is why 1001 stands before 1003.
    // 1005 would lead with its Sort of 0 if it were enabled.
    EXPECT_EQ(IdsOf(ElementController::GetAllBaseElementConfigs()),
              (std::vector<int>{1002, 1001, 1003, 1004, 1006}));
    // The raw list keeps the file order and the disabled gift. The grants at boot work through
    // gifts in this order, not in catalogue order.
    EXPECT_EQ(IdsOf(ElementManager::Instance().LoadElementData(true)),
              (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006}));
    EXPECT_EQ(ElementManager::Instance().GetUnlockCondition(1004), 5);

    // The local resources know one model per enabled gift, in catalogue order.
    std::vector<std::string> keys, paths;
    for (const LocalResModel& m : LocalResData::Build(LocalResType::ElementModel)) {
        keys.push_back(m.Key);
        paths.push_back(m.Value);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"1002", "1001", "1003", "1004", "1006"}));
    // The path is made from the gift's id, and 1002 comes first because of its Sort of 1.
    EXPECT_EQ(paths.front(), "GiftPrefabs/v3/G_1002");
}

TEST_F(ElementControllerTest, TheCollectionOrderPutsOwnedGiftsFirstThenRarity) {
    LoadCards();
    // The load has just granted the free gifts, so they are taken away again to see the order with
    // nothing owned.
    Own({});
    auto groups = ElementController::GetAllElementIdsByGroup();
    EXPECT_TRUE(groups["unlocked"].empty());
    EXPECT_EQ(groups["locked"], (std::vector<int>{1002, 1001, 1003, 1004, 1006}));  // Legendary first
    // 1005 is owned but disabled, so it may appear in neither group. The levels play no part: 1003
    // at level 1 still comes before 1006 at level 2.
    Own({{1003, 1}, {1005, 1}, {1006, 2}});
    groups = ElementController::GetAllElementIdsByGroup();
    EXPECT_EQ(groups["unlocked"], (std::vector<int>{1003, 1006}));
    EXPECT_EQ(groups["locked"], (std::vector<int>{1002, 1001, 1004}));
    // The flat list is the unlocked group followed by the locked one, each in the order it has
    // above.
    EXPECT_EQ(ElementController::GetAllElementIds(), (std::vector<int>{1003, 1006, 1002, 1001, 1004}));
    EXPECT_EQ(IdsOf(ElementController::GetAllLockElementConfigs()), (std::vector<int>{1002, 1001, 1004}));
}

// ---- granting ---------------------------------------------------------------------------------------

TEST_F(ElementControllerTest, TheBootGrantsEveryGiftWhoseRuleHoldsDisabledOnesTooAndOnlyOnce) {
    std::vector<std::string> actions;
    // Subscribed before the catalogue is loaded, since the grants and their events happen during
    // that load.
    EventManager::OnUserActionsEvent.Subscribe(
        [&](UserActionsType type, engine::Decimal, std::string key, std::string, bool) {
            if (type == UserActionsType::ElementUnlock) actions.push_back(key);
        });
    LoadCards();  // before the configuration is ready: player level 0, so 1004 waits
    std::vector<int> stored;
    for (const UserElementModel& gift : Stored()) {
        EXPECT_EQ(gift.Level, 1);
        EXPECT_GT(gift.UnlockTime, engine::DateTime());
        stored.push_back(gift.Id);
    }
    // File order, with the disabled 1005 included. 1004 is missing because its rule asks for
    // player level 5.
    EXPECT_EQ(stored, (std::vector<int>{1001, 1002, 1003, 1005, 1006}));
    EXPECT_EQ(actions, (std::vector<std::string>{"1001", "1002", "1003", "1005", "1006"}));
    HongdianManager& badges = HongdianManager::Instance();
    EXPECT_EQ(badges.GetHongdianCount("GiftPanel"), 5);
    // Each granted gift raises a badge of its own as well as the panel's total, hence five on the
    // panel and one here.
    EXPECT_EQ(badges.GetHongdianCount("Element_1001"), 1);

    // The disabled gift is owned, yet no look-up of the facade knows it.
    EXPECT_TRUE(UserElementManager::Instance().GetUserElementConfig(1005));
    EXPECT_FALSE(ElementController::GetBaseElementConfig(1005));
    EXPECT_FALSE(ElementController::GetUserElementConfig(1005));
    EXPECT_EQ(ElementController::GetElementLevel(1005), 0);
    EXPECT_EQ(ElementController::GetElementExp(1005, 1.0f), 0);
    EXPECT_EQ(ElementController::GetUpgradeCost(1005, 5), std::make_pair(0, 0));
    EXPECT_FALSE(ElementController::GetElementDetail(1005, false));
    EXPECT_EQ(ElementController::GetTotalElementLevel(), 5);  // the rule kind counts every owned gift

    // A second grant answers false and changes nothing; so does a prize outside the catalogue.
    const std::string before = engine::Storage::SaveGames().ReadText(UserElementManager::kSaveKey).value();
    // Collects one answer per call, so the comparison below also shows that each refusal answers
    // exactly once, the null gift included.
    std::vector<bool> answers;
    auto record = [&](bool ok) { answers.push_back(ok); };
    ElementController::AddNewElement(ElementController::GetBaseElementConfig(1001), true, record);
    ElementController::UnlockElement(1005, record);
    ElementController::AddNewElement(nullptr, true, record);
    // With the flag false the unlock rule applies, and the player is still at level 0. The other
    // two calls pass true and fail for reasons of their own: the gift is already owned, or there
    // is none.
    ElementController::AddNewElement(ElementController::GetBaseElementConfig(1004), false, record);  // locked
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(log_->Contains("元素1001已存在，无需重复添加"));
    EXPECT_TRUE(log_->Contains("添加元素失败：传入的ElementModel为null"));
    // Comparing the whole text also covers the levels and unlock times, which a repeated grant
    // could reset without changing the number of gifts.
    EXPECT_EQ(engine::Storage::SaveGames().ReadText(UserElementManager::kSaveKey).value(), before);
    EXPECT_EQ(badges.GetHongdianCount("GiftPanel"), 5);

    // A prize grants without the rule.
    ElementController::UnlockElement(1004, record);
    EXPECT_TRUE(answers.back());
    // A new gift goes to the end of the stored list.
    EXPECT_EQ(Stored().back().Id, 1004);
    EXPECT_EQ(badges.GetHongdianCount("GiftPanel"), 6);
}

TEST_F(ElementControllerTest, AnUnreadableListIsKeptAsideAndThePlayerStartsWithoutGifts) {
    auto& store = engine::Storage::SaveGames();
    // JSON cut off in the middle of a record, as an interrupted write could leave it.
    store.WriteText(UserElementManager::kSaveKey, "[{\"Id\":10");
    LoadCards();
    EXPECT_TRUE(log_->Contains("加载用户元素数据失败："));
    bool keptAside = false;
    // The name of the copy ends in a part not known here, so the folder is searched by prefix. The
    // copy must hold the damaged text unchanged, or the player's data could not be recovered from
    // it.
    for (const auto& entry : std::filesystem::directory_iterator(store.folder())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(std::string(UserElementManager::kSaveKey) + ".corrupt-"))
            keptAside = store.ReadText(name) == std::optional<std::string>("[{\"Id\":10");
    }
    EXPECT_TRUE(keptAside);
    EXPECT_EQ(Stored().size(), 5u);  // the free gifts granted anew
}

// ---- upgrading --------------------------------------------------------------------------------------

TEST_F(ElementControllerTest, UpgradeResultCodes) {
    LoadCards();
    // The rows below build on one another: 1001 goes from 29 to 30 in the second row and is
    // refused at 30 in the third. Changing their order changes the expected codes.
    Own({{1001, 29}, {1002, 1}, {1005, 3}, {1003, 30}});
    struct Case {
        const char* what;
        int id;
        int coins;
        bool success;
        int code;
        int coinsAfter;
        int levelAfter;  // as stored
    } cases[] = {
        {"not owned, coins enough", 1004, 9000, false, 5, 9000, 0},
        {"29 to 30", 1001, 5000, true, 1, 5000 - 4160, 30},
        {"at 30: no spend", 1001, 5000, false, 4, 5000, 30},
        {"149 coins for 150", 1002, 149, false, 0, 149, 1},
        {"owned, outside the catalogue", 1005, 9000, false, 5, 9000, 3},
        {"at 30 already", 1003, 9000, false, 4, 9000, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The balance is set anew for each row, but the levels are not.
        SetCoins(c.coins);
        EXPECT_EQ(Upgrade(c.id), std::make_pair(c.success, c.code));
        EXPECT_EQ(Coins(), c.coinsAfter);
        // Stays at 0 when the gift is not in the save, which is what the row for 1004 expects.
        int stored = 0;
        for (const UserElementModel& gift : Stored())
            if (gift.Id == c.id) stored = gift.Level;
        EXPECT_EQ(stored, c.levelAfter);
    }
}

TEST_F(ElementControllerTest, TheAnswerAndItsEventsComeAfterTheCoinChangeCommitted) {
    LoadCards();
    Own({{1001, 1}});
    SetCoins(1000);
    // The subscriptions start only now, so the unlock events from the load do not get into the
    // trace.
    std::vector<std::string> trace;
    EventManager::OnCurrentImgPackDifficultyChangeEvent.Subscribe([&] { trace.push_back("difficulty"); });
    EventManager::OnUserActionsEvent.Subscribe(
        [&](UserActionsType type, engine::Decimal count, std::string key, std::string value, bool) {
            trace.push_back(std::string(engine::json::EnumName(type)) + " " + count.ToString() + " " + key +
                            " " + value);
        });
    EventManager::OnUserAssetsCurrencyUpdate.Subscribe([&](int amount, CURRENCY, std::string way) {
        trace.push_back("coins " + std::to_string(amount) + " " + way);
    });
    ElementController::UpgradeElement(1001, [&](bool ok, int code) {
        trace.push_back("answer " + std::to_string(ok) + " " + std::to_string(code));
    });
    // The coins and the level commit together before anything answers.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"coins -100 UPGRADE_ELEMENT", "SpendGold 100 UPGRADE_ELEMENT 900",
                                        "answer 1 1", "difficulty", "UpgradeElement 1 1001 2"}));
    // Makes the next read come from the save and not from memory.
    UserAssetsManager::Instance().ResetCacheForTests();
    EXPECT_EQ(Coins(), 900) << "the spend is saved";
    EXPECT_EQ(Stored().front().Level, 2);
}

TEST_F(ElementControllerTest, AnUpgradeOrAGrantTheStoreRefusesChangesNothingSavedAnswer) {
    LoadCards();
    Own({{1001, 3}});
    SetCoins(1000);
    // The store of the current run (a restart opens a new one).
    auto store = []() -> engine::SaveGameStore& { return engine::Storage::SaveGames(); };
    HongdianManager& badges = HongdianManager::Instance();
    const std::string badge = HongdianKeyController::GetElementKey(1004);
    struct Case {
        const char* what;
        std::function<void()> fault;
        int code;
    };
    const Case cases[] = {
        {"every write refused",
         [&] {
             store().InjectFaults({0, 28 /* ENOSPC */, 0});
         },
         ElementController::UpgradeResult::SpendRefused},
        {"the new level refused after the spend", [&] { store().Protect(UserElementManager::kSaveKey); },
         ElementController::UpgradeResult::NotRaisedAfterSpend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A restart between the cases, so that each begins with a store free of the previous
        // case's fault.
        engine::Storage::Close();
        Forget();
        LoadCards();
        // Set after the load, so that the fault meets the upgrade and the grant, not the boot. The
        // snapshot follows and covers only what those two may change.
        c.fault();
        const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
        EXPECT_EQ(Upgrade(1001), std::make_pair(false, c.code));
        EXPECT_EQ(Coins(), 1000) << "the coins are given back";
        EXPECT_EQ(ElementController::GetElementLevel(1001), 3);
        // Starts empty, so a grant that never answers fails the check instead of passing for a
        // refusal.
        std::optional<bool> granted;
        ElementController::UnlockElement(1004, [&](bool ok) { granted = ok; });
        EXPECT_EQ(granted, false);
        EXPECT_FALSE(ElementController::GetUserElementConfig(1004));
        EXPECT_EQ(badges.GetHongdianCount(badge), 0) << "no badge for a gift not saved";
        store().InjectFaults({});
        EXPECT_EQ(testing_support::ClaimJournalFiles(), before);
    }
}

TEST_F(ElementControllerTest, AGiftGrantedInsideAClaimRaisesItsBadgesOnlyOnceItCommitted) {
    LoadCards();
    HongdianManager& badges = HongdianManager::Instance();
    const std::string badge = HongdianKeyController::GetElementKey(1004);
    // The exception makes Apply undo the claim and return false. The badge has to wait for the
    // commit, or it would point at a gift that was taken back.
    EXPECT_FALSE(UserAssetsClaimJournal::Apply([&] {
        ElementController::UnlockElement(1004, {});
        EXPECT_EQ(badges.GetHongdianCount(badge), 0) << "not before the commit";
        throw std::runtime_error("a later write of the claim failed");
    }));
    EXPECT_FALSE(ElementController::GetUserElementConfig(1004));
    EXPECT_EQ(badges.GetHongdianCount(badge), 0);
    // The same grant now goes through. A count of 1, not 2, shows that the badge from the failed
    // claim was dropped and not merely postponed.
    EXPECT_TRUE(UserAssetsClaimJournal::Apply([&] { ElementController::UnlockElement(1004, {}); }));
    EXPECT_EQ(badges.GetHongdianCount(badge), 1);
}

TEST_F(ElementControllerTest, AGiftUpgradeKilledBetweenItsWritesLeavesTheCoinsAndTheLevelTogether) {
    LoadCards();
    Own({{1001, 3}});
    SetCoins(1000);
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    auto upgrade = [] { return Upgrade(1001).first; };
    // A restart as the game does it. Recovery has to run before the catalogue loads, because the
    // load reads the gifts and would otherwise work from a half-finished upgrade.
    auto nextStart = [this] {
        engine::Storage::Close();
        Forget();
        ASSERT_TRUE(UserAssetsClaimJournal::Recover());
        LoadCards();
    };
    // The coins, then the level: two writes.
    for (int killAfter : {1, 2}) {
        SCOPED_TRACE(killAfter);
        ASSERT_TRUE(testing_support::RunKilledAfterWrite(upgrade, killAfter));
        nextStart();
        EXPECT_EQ(testing_support::ClaimJournalFiles(), before);
        // Even with both writes done the upgrade is undone, since the claim was not yet committed.
        // The second pass relies on the first having been put back to 1000 coins and level 3.
        EXPECT_EQ(Coins(), 1000);
        EXPECT_EQ(ElementController::GetElementLevel(1001), 3);
    }
    // With 0 the upgrade is not killed and runs to its end, so the helper returns false and the
    // new state must survive the restart. The step from level 3 costs 100 + 30 = 130.
    ASSERT_FALSE(testing_support::RunKilledAfterWrite(upgrade, 0));
    nextStart();
    EXPECT_EQ(Coins(), 1000 - 130);
    EXPECT_EQ(ElementController::GetElementLevel(1001), 4);
}

TEST_F(ElementControllerTest, UpgradingToALevelGoesStepByStepAndStopsAtTheFirstFailure) {
    LoadCards();
    struct Case {
        int from, target, coins;
        bool success;
        int code;
        int levelAfter, coinsAfter;
    } cases[] = {
        {1, 4, 1000, true, 1, 4, 1000 - 100 - 110 - 130},
        {1, 4, 250, false, 0, 3, 250 - 100 - 110},  // the third step is short
        {29, 99, 9000, true, 1, 30, 9000 - 4160},   // a target above 30 is 30
        {5, 5, 9000, true, 1, 5, 9000},             // nothing to do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.target));
        // Every row starts from its own level and balance, unlike the rows for the result codes.
        Own({{1001, c.from}});
        SetCoins(c.coins);
        std::vector<std::pair<bool, int>> answers;
        ElementController::UpgradeElementToLevel(1001, c.from, c.target,
                                                 [&](bool ok, int code) { answers.emplace_back(ok, code); });
        // One answer for the whole climb, not one per step. Steps already paid for are kept when a
        // later one fails: with 250 coins the gift climbs to 3, and the 40 left do not cover 130.
        EXPECT_EQ(answers, (std::vector<std::pair<bool, int>>{{c.success, c.code}}));
        EXPECT_EQ(ElementController::GetElementLevel(1001), c.levelAfter);
        EXPECT_EQ(Coins(), c.coinsAfter);
    }
    // A gift the player does not own answers at once.
    std::vector<std::pair<bool, int>> answers;
    ElementController::UpgradeElementToLevel(1004, 1, 3,
                                             [&](bool ok, int code) { answers.emplace_back(ok, code); });
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int>>{{false, 5}}));
}

TEST_F(ElementControllerTest, UpgradeCostsToALevelAndToAnExperience) {
    LoadCards();
    Own({{1001, 5}, {1002, 1}, {1003, 1}});
    using P = std::pair<int, int>;
    EXPECT_EQ(ElementController::GetUpgradeCost(1001, 5), P(0, 0));
    // The pair is the coins needed and the level reached. A target at or below the current level
    // gives two zeros, as does a gift that cannot be looked up.
    EXPECT_EQ(ElementController::GetUpgradeCost(1001, 7), P(200 + 250, 7));  // Cost(5) + Cost(6)
    EXPECT_EQ(ElementController::GetUpgradeCost(1001, 4), P(0, 0));
    EXPECT_EQ(ElementController::GetUpgradeCost(1005, 7), P(0, 0));
    // Level 4 gives 40 + 10 x 6 = 100, exactly what is asked for, so reaching the number is
    // enough. The price adds up the steps from levels 1, 2 and 3.
    EXPECT_EQ(ElementController::GetUpgradeExpCost(1003, 100), P(100 + 110 + 130, 4));  // 100 at level 4
    EXPECT_EQ(ElementController::GetUpgradeExpCost(1003, 40), P(0, 0));    // it gives that already
    // Two zeros mean either that nothing is needed or that the goal is out of reach. A caller
    // cannot tell the two apart from the pair alone.
    EXPECT_EQ(ElementController::GetUpgradeExpCost(1003, 5000), P(0, 0));  // 4390 at level 30
    EXPECT_EQ(ElementController::GetUpgradeExpCost(1002, 26), P(0, 0));    // a flat curve never gets there
}

TEST_F(ElementControllerTest, ThePanelRecordDescribesTheLevelAskedFor) {
    LoadCards();
    // Only 1002 is owned, above its curve's MaxLevel of 20. The record does not hold the level
    // back, and the flat curve gives the same price and experience at 31.
    Own({{1002, 30}});
    struct Case {
        int id;
        bool next;
        int level, price, exp, stage;
        bool unlocked;
        const char* rarityPath;
        const char* stagePath;
    } cases[] = {
        // Not owned: level 1, or 2 with the next level; the rule's verdict.
        {1004, false, 1, 100, 40, 0, false, "Image/Element/RarityIcon/Bak/Common1",
         "Image/Element/LevelIcon/star"},
        {1004, true, 2, 110, 50, 0, false, "Image/Element/RarityIcon/Bak/Common1",
         "Image/Element/LevelIcon/star"},
        // Owned at 30: the next level is 31, off the end of the stage icons (the last one answers).
        {1002, true, 31, 150, 25, 3, true, "Image/Element/RarityIcon/Bak/Legendary1",
         "Image/Element/LevelIcon/sun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto detail = ElementController::GetElementDetail(c.id, c.next);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->Level, c.level);
        EXPECT_EQ(detail->Price, c.price);
        EXPECT_EQ(detail->Exp, c.exp);
        EXPECT_EQ(detail->LevelStage, c.stage);
        EXPECT_EQ(detail->IsUnlock, c.unlocked);
        ASSERT_TRUE(detail->UnlockInfo);
        // The verdict stands both in the record and in its unlock details, and the two must agree.
        EXPECT_EQ(detail->UnlockInfo->IsUnlock, c.unlocked);
        // A path may be absent. It then reads as empty and fails the comparison without stopping
        // the test.
        EXPECT_EQ(detail->RarityPath.value_or(""), c.rarityPath);
        EXPECT_EQ(detail->LevelStagePath.value_or(""), c.stagePath);
        EXPECT_EQ(detail->SpritePath, "GiftPrefabs/v3/G_" + std::to_string(c.id));
    }
    auto common = ElementController::GetElementDetail(1001, false);
    EXPECT_TRUE(common && common->elementRarity == ElementRarity::Common);
    EXPECT_FALSE(ElementController::GetElementDetail(4242, false));
    EXPECT_TRUE(log_->Contains("[ElementController] 查询元素详情失败，元素ID：4242"));
}

TEST_F(ElementControllerTest, APanelRecordNeedsTheRuleTheCurveAndPositiveNumbers) {
    // Each gift breaks one requirement: 1 names a rule that does not exist, 2 a curve that does
    // not exist, and 3 a curve with a price of 5 but no experience. One zero of the two is enough
    // to refuse the record.
    Load(AppConfig::Data().ElementConfig, R"({"elementConfigModels":[
        {"Id":1,"ElementUpgradeId":1,"UnlockId":77},{"Id":2,"ElementUpgradeId":9},
        {"Id":3,"ElementUpgradeId":3}]})");
    EXPECT_FALSE(ElementController::GetElementDetail(1, false));
    EXPECT_FALSE(ElementController::GetElementDetail(2, false));
    EXPECT_FALSE(ElementController::GetElementDetail(3, false));
    EXPECT_TRUE(log_->Contains("[ElementController] 查询解锁信息失败，元素ID：1"));
    EXPECT_TRUE(log_->Contains("[ElementController] 查询升级配置失败，元素ID：2"));
    EXPECT_TRUE(log_->Contains("[ElementController] 升级价格/经验异常，元素ID：3，等级：1"));
}

// ---- a level's gift set -----------------------------------------------------------------------------

class GiftSetTest : public ElementControllerTest {
  protected:
    void SetUp() override {
        ElementControllerTest::SetUp();
        // The catalogue first, because its grants would otherwise be added to the list stored
        // below.
        LoadCards();
        // Stored in this order; 1002 and 1006 share level 1, 1005 is outside the catalogue.
        Own({{1001, 3}, {1002, 1}, {1005, 9}, {1003, 2}, {1006, 1}});
    }
    // Piece counts in the order of the ids asked for, whatever the order of the set. A gift
    // missing from the set adds no number and one present twice adds two, so the length of the
    // result matters too.
    static std::vector<int> Pieces(const ElementController::GameElements& set, const std::vector<int>& ids) {
        std::vector<int> pieces;
        for (int id : ids)
            for (const auto& e : set)
                if (e->UserElementData.Id == id) pieces.push_back(e->CountNoChange);
        return pieces;
    }
};

TEST_F(GiftSetTest, TriplesAreSharedOutWithTheRemainderToTheFirstKinds) {
    // Pieces are dealt in threes. 45 pieces are 15 triples: three for each of four kinds, and the
    // three left over go to the first three kinds, giving 12, 12, 12 and 9. Of 10 pieces one is
    // dropped, and 2 pieces make no triple, so both gifts enter with 0.
    struct Case {
        int typeNum, totalNum;
        std::vector<int> pieces;  // of 1001, 1003, 1002, 1006: the level order, equal levels as stored
    } cases[] = {
        {4, 45, {12, 12, 12, 9}},  {3, 10, {3, 3, 3}},  // 1006 is left out: 1002 was stored first
        {6, 60, {15, 15, 15, 15}},  // fewer owned gifts than kinds: the whole count among those owned
        {6, 63, {18, 15, 15, 15}}, {2, 2, {0, 0}},     {0, 45, {}}, {-1, 45, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typeNum) + "/" + std::to_string(c.totalNum));
        // The two empty lists are the favourites and the fixed gifts, so every entry here is a
        // random one.
        auto set = ElementController::GetTotalExperienceAndModelNumList(c.typeNum, c.totalNum, {}, {});
        EXPECT_EQ(Pieces(set, {1001, 1003, 1002, 1006}), c.pieces);
        EXPECT_EQ(set.size(), c.pieces.size()) << "1005 never enters a set";
        for (const auto& e : set) {
            EXPECT_EQ(e->Count, e->CountNoChange);
            EXPECT_EQ(e->Type, ElementMatchSourceType::Random);
            EXPECT_EQ(e->Exp, e->SingleExp * e->CountNoChange);
        }
    }
    // Random gifts in the order of what one piece gives; built twice, the same set.
    auto set = ElementController::GetTotalExperienceAndModelNumList(4, 45, {}, {});
    // From the smallest to the largest: 25 for 1002, 40 for 1006, 50 for 1003 and 70 for 1001. The
    // pieces were dealt in order of level, so the order of the set does not show who got the
    // remainder.
    EXPECT_EQ(IdsOf(set), (std::vector<int>{1002, 1006, 1003, 1001}));
    EXPECT_EQ(IdsOf(ElementController::GetTotalExperienceAndModelNumList(4, 45, {}, {})), IdsOf(set));
    // The curve of 1002 says rarity 4, and the entry holds 3.
    EXPECT_EQ(set[0]->Rarity, 3);
    EXPECT_EQ(set[3]->Tier, 0);
}

TEST_F(GiftSetTest, FavouritesComeFirstWithDoubleExperienceKeptThroughARefresh) {
    // 1006 is the favourite, 1002 fixed; 1003 is both; 1005 (outside the catalogue) is named but absent.
    auto set = ElementController::GetTotalExperienceAndModelNumList(4, 36, {1006, 1003, 1005}, {1002, 1003});
    EXPECT_EQ(IdsOf(set), (std::vector<int>{1006, 1002, 1003, 1001}));
    const GameElementModel& favourite = *set[0];
    EXPECT_EQ(favourite.Type, ElementMatchSourceType::CharFav);
    EXPECT_EQ(favourite.SingleExp, 80);
    EXPECT_EQ(favourite.BaseSingleExp, 40);
    EXPECT_EQ(favourite.FavoriteMultiplier, 2);
    EXPECT_EQ(favourite.Exp, 80 * 9);
    EXPECT_EQ(set[1]->Type, ElementMatchSourceType::Fixed);
    EXPECT_EQ(set[1]->FavoriteMultiplier, 1);
    const GameElementModel& both = *set[2];
    // Being fixed decides the type and the place in the set, but the favourite's double experience
    // still applies.
    EXPECT_EQ(both.Type, ElementMatchSourceType::Fixed);
    EXPECT_EQ(both.SingleExp, 100);  // 50 at level 2, doubled
    EXPECT_EQ(set[3]->Type, ElementMatchSourceType::Random);
    EXPECT_EQ(Pieces(set, {1006, 1003, 1002, 1001}), (std::vector<int>{9, 9, 9, 9})) << "each gift once";

    // The refresh works on the entry itself and returns the same pointer. It must start from the
    // base of 40: doubling the 80 already there would give 160.
    auto refreshed = ElementController::UpdateGameElementModel(set[0]);
    EXPECT_EQ(refreshed, set[0]);
    EXPECT_EQ(refreshed->SingleExp, 80);
    EXPECT_EQ(refreshed->BaseSingleExp, 40);
    EXPECT_EQ(refreshed->FavoriteMultiplier, 2);
    EXPECT_EQ(refreshed->Type, ElementMatchSourceType::CharFav);
    EXPECT_EQ(refreshed->Exp, 80 * 9);
    // At a new level the bonus doubles the new experience.
    Own({{1001, 3}, {1002, 1}, {1003, 2}, {1006, 2}});
    ElementController::UpdateGameElementModel(set[0]);
    EXPECT_EQ(set[0]->SingleExp, 2 * set[0]->BaseSingleExp);
    EXPECT_GT(set[0]->BaseSingleExp, 40);

    // The favourite-first order itself: favourites, then fixed gifts, then the rest by level.
    std::vector<int> order;
    for (const UserElementModel& g :
         ElementController::GetAllUserElementConfigsWithFavoriteFirst({1002}, {1006}))
        order.push_back(g.Id);
    EXPECT_EQ(order, (std::vector<int>{1002, 1006, 1001, 1003}));
}

TEST_F(GiftSetTest, ThePanelChecksRefreshTheEntriesAndPriceWhatIsBelow) {
    auto set = ElementController::GetTotalExperienceAndModelNumList(4, 45, {1006}, {});
    ASSERT_EQ(IdsOf(set), (std::vector<int>{1006, 1002, 1003, 1001}));
    // The favourite keeps its bonus through the refresh: 80 is not below 50.
    auto [belowThreshold, thresholdCoins, target] = ElementController::CheckGiftsWithThreshold(set, 50, 3);
    // Below means strictly below: 1003 gives exactly 50 and is left out.
    EXPECT_EQ(IdsOf(belowThreshold), (std::vector<int>{1002}));
    EXPECT_EQ(set[0]->SingleExp, 80);
    EXPECT_EQ(thresholdCoins, 0);  // the flat curve of 1002 never gets there
    // The level passed in is replaced by that of the last gift priced, and an unreachable goal
    // reports level 0.
    EXPECT_EQ(target, 0) << "the target of the last gift collected";
    // Below 100 the favourite needs 50 of its own: level 2, 100 coins.
    auto [belowHundred, hundredCoins, hundredTarget] =
        ElementController::CheckGiftsWithThreshold(set, 100, 3);
    ASSERT_FALSE(belowHundred.empty());
    EXPECT_EQ(belowHundred[0]->UserElementData.Id, 1006);
    // The gifts without a bonus are priced by the plain query, so their share is taken from there.
    int others = 0;
    for (const auto& entry : belowHundred)
        if (entry->UserElementData.Id != 1006)
            others += ElementController::GetUpgradeExpCost(entry->UserElementData.Id, 100).first;
    EXPECT_EQ(hundredCoins, 100 + others);
    // The weakest gift gives 25, so none is below 10. With nothing collected, the level passed in
    // comes back unchanged.
    auto [none, noCoins, given] = ElementController::CheckGiftsWithThreshold(set, 10, 3);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(noCoins, 0);
    EXPECT_EQ(given, 3);

    auto [belowLevel, levelCoins, recommended] = ElementController::CheckGiftsWithRecommendLevel(set, 3);
    EXPECT_EQ(IdsOf(belowLevel), (std::vector<int>{1006, 1002, 1003}));
    // 1006 climbs from 1 to 3, 1002 does the same at a flat 150 a step, and 1003 needs only the
    // step from 2. 1001 is already at level 3.
    EXPECT_EQ(levelCoins, (100 + 110) + (150 + 150) + 110);
    EXPECT_EQ(recommended, 3);

    // The set still holds the old levels, so the check has to read the new ones before it
    // compares.
    Own({{1001, 30}, {1002, 1}, {1003, 2}, {1006, 1}});
    auto [belowTop, topCoins] = ElementController::CheckGiftsWithAll(set);
    EXPECT_EQ(IdsOf(belowTop), (std::vector<int>{1006, 1002, 1003}));
    // One step for each gift below the top, not the whole way up: 100 and 150 from level 1, and
    // 110 from level 2.
    EXPECT_EQ(topCoins, 100 + 150 + 110);
    EXPECT_EQ(set[3]->UserElementData.Level, 30) << "refreshed in place";
    // The tier is brought up to date with the level: it was 0 at level 3 and is 3 at level 30.
    EXPECT_EQ(set[3]->Tier, 3);
}

}  // namespace
}  // namespace game
