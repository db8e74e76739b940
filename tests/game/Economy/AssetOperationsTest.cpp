// The asset facade's counted operations: spends and the level's counters, the uses left of a prop,
// boxes, energy, shards, the reward sounds, the tutorial's one-time grants, and a save that fails.
#include "tests/game/Economy/EconomyFixture.h"

#include "game/Audio/Audio.h"
#include "game/Core/LocalKeyData.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

#include <string>
#include <vector>

namespace {

using game::Cache;
using game::CURRENCY;
using game::GetRewardWay;
using game::LocalUserSGFKey;
using game::PROP;
using game::UserAssetsController;
using game::UserAssetsManager;
using game::UseRewardWay;

// Limits that tell every row apart.
constexpr const char* kItemRules = R"({"ItemRule":[
  {"Key":0,"LimitInGameWithItem":3},
  {"Key":1,"LimitInGameWithItem":4,"LimitInReviveWithCoin":5,"LimitInReviveWithAd":6,"LimitInReviveWithVip":7},
  {"Key":2,"LimitInGameWithItem":8},
  {"Key":3,"LimitInGameWithItem":9}]})";

// One string gathers the events and the callback answers in the order they arrive, so a test
// checks what happened, how often and in what sequence with a single comparison. Tests clear it
// after their own preparations.
class AssetOperationsTest : public economy_testing::EconomyTest {
  protected:
    // The subscriptions come after Init, so nothing announced while the starting balances are set
    // up reaches the trace.
    void SetUp() override {
        EconomyTest::SetUp();
        LoadCommonConfig(kItemRules);
        UserAssetsController::Init();  // 20 coins, 5 energy
        game::EventManager::OnCurrencyClicked.Subscribe([this] { trace_ += "clicked;"; });
        // An item entry reads "item 1 GO1 ITEM;": the count, the prop and the way, all as the
        // event delivered them.
        game::EventManager::OnItemUpdate.Subscribe([this](int n, std::string item, std::string way) {
            trace_ += "item " + std::to_string(n) + " " + item + " " + way + ";";
        });
        game::EventManager::OnUserAssetsCurrencyUpdate.Subscribe([this](int n, CURRENCY c, std::string way) {
            trace_ += "currency " + std::to_string(n) + " " + std::string(engine::json::EnumName(c)) + " " +
                      way + ";";
        });
        // With an empty stage the entry keeps its blank before the semicolon, as in "energy -5 ;".
        // The expected strings below depend on that.
        game::EventManager::OnEnergyUpdate.Subscribe([this](int n, std::string stage) {
            trace_ += "energy " + std::to_string(n) + " " + stage + ";";
        });
    }
    // Writes one word per answer, so a callback run twice shows up twice and one that is never run
    // leaves a gap in the trace.
    UserAssetsController::Callback Record() {
        return [this](bool ok) { trace_ += ok ? "true;" : "false;"; };
    }
    // Reads the saved list instead of asking the controller, so a test can tell a balance that was
    // stored from one held in memory. The answer is -1 when there is no list or no COIN record,
    // which keeps both apart from a stored 0.
    int StoredCoins() {
        // value_or hands the list back by value, so the loop's range owns it until the last pass.
        for (const auto& r :
             Stored<game::UserAssetsCurrencyModel>(LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey)
                 .value_or(std::vector<game::UserAssetsCurrencyModel>{}))
            if (r.currencyType == CURRENCY::COIN) return r.currencyCount;
        return -1;
    }
    std::string trace_;
};

// Each row spends two props one at a time, first with a callback and then without, and checks the
// trace, the props held, the level's counter and the uses left. SHUFFLE bought with COIN has a
// limit of 8, so 6 uses are left after the two spends.
TEST_F(AssetOperationsTest, APropSpendCountsItsLevelCounterAndTheUsesLeftFollow) {
    using G = Cache::Game_cache;
    struct Row {
        PROP prop;
        UseRewardWay way;
        int* counter;  // none: no counter for that way
        int limit;     // the rule's limit the uses left are read from
    };
    // The five GO3 rows share one rule but read different limits: 4 for ITEM, 5 for COIN, 6 for
    // WATCH_AD and 7 for VIP. DIAMOND has no limit of its own and reads the 4 of ITEM. Since no
    // two limits in the rules are equal, reading the wrong one fails the row.
    const Row rows[] = {
        {PROP::GO1, UseRewardWay::ITEM, &G::revoke_prop_times, 3},
        {PROP::GO3, UseRewardWay::COIN, &G::small_revive_prop_times_with_coin, 5},
        {PROP::GO3, UseRewardWay::ITEM, &G::small_revive_prop_times_with_item, 4},
        {PROP::GO3, UseRewardWay::WATCH_AD, &G::small_revive_prop_times_with_ads, 6},
        {PROP::GO3, UseRewardWay::VIP, &G::small_revive_prop_times_with_vip, 7},
        {PROP::GO3, UseRewardWay::DIAMOND, nullptr, 4},
        {PROP::SHUFFLE, UseRewardWay::COIN, &G::disturb_prop_times, 8},
        {PROP::GOALL, UseRewardWay::WATCH_AD, &G::big_revive_prop_times, 9},
    };
    for (const Row& row : rows) {
        const std::string name(engine::json::EnumName(row.prop));
        const std::string way(engine::json::EnumName(row.way));
        SCOPED_TRACE(name + " " + way);
        // The counters are static and outlive a row, so each row needs a new level for its count
        // to come out as exactly 2.
        Cache::InitCacheData();  // a level starts
        // Three props come in and two go out, so every row leaves one behind. The GO3 rows
        // therefore start from 3, 4, 5, 6 and 7 held, and the check has to compare with the count
        // read here, not with a fixed number.
        UserAssetsController::AddUserAssetsPropDatas(row.prop, 3, GetRewardWay::TEST);
        const int held = UserAssetsController::GetUserAssetsPropDatas(row.prop);
        // Drops the item event of the grant above, leaving the two spends alone in the trace.
        trace_.clear();
        UserAssetsController::UseUserAssetsPropDatas(row.prop, 1, row.way, Record());
        // The callback is optional: without one the click and the update are still announced.
        UserAssetsController::UseUserAssetsPropDatas(row.prop, 1, row.way);
        // A prop spend announces its count as a positive 1, while an energy spend further down
        // announces a negative number.
        EXPECT_EQ(trace_,
                  "clicked;true;item 1 " + name + " " + way + ";clicked;item 1 " + name + " " + way + ";")
            << "the click comes before the callback, the update at once";
        EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(row.prop), held - 2);
        if (row.counter) {
            EXPECT_EQ(*row.counter, 2);
        }
        // With a counter the two spends are taken off the limit, so GO1 goes from 3 to 1. The
        // DIAMOND row has none and stays at its full 4, however many props were spent.
        EXPECT_EQ(UserAssetsController::GetItemsCanUseTimes(row.prop, row.way),
                  row.limit - (row.counter ? 2 : 0));
    }
    // The level's counters of another way do not count, and a value outside the four props answers -100.
    EXPECT_EQ(UserAssetsController::GetItemsCanUseTimes(static_cast<PROP>(9), UseRewardWay::COIN), -100);
    Cache::InitCacheData();
    // Sets the counter past the limit of 3 directly, so the answer is 3 - 5 = -2. A caller that
    // compares the uses left with exactly 0 would miss this case.
    G::revoke_prop_times = 5;
    EXPECT_EQ(UserAssetsController::GetItemsCanUseTimes(PROP::GO1, UseRewardWay::ITEM), -2)
        << "may go below 0";
}

// Most of the refused calls ask for one more than is held: 3 props of 2, 1 of 0, 6 energy of 5, 3
// gems of 2, 5 shards of 4. The other two pass a count of 0. After them come spends that fit and
// must go through.
TEST_F(AssetOperationsTest, RefusedSpendsChangeNothingAndAnswerFalseOnce) {
    UserAssetsController::AddUserAssetsPropDatas(PROP::GO1, 2, GetRewardWay::TEST);
    UserAssetsController::AddUserAssetsRoleShardsDatas(4, "role-1");
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, 2, GetRewardWay::TEST);
    trace_.clear();
    // A prop count of 0 is refused, both here and for the gain below, whereas a currency gain of 0
    // is applied and announced.
    UserAssetsController::UseUserAssetsPropDatas(PROP::GO1, 0, UseRewardWay::ITEM, Record());
    UserAssetsController::UseUserAssetsPropDatas(PROP::GO1, 3, UseRewardWay::ITEM, Record());
    UserAssetsController::UseUserAssetsPropDatas(PROP::SHUFFLE, 1, UseRewardWay::ITEM, Record());
    UserAssetsController::UseUserAssetsEnergyDatas(6, Record());
    UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::GEM, 3, UseRewardWay::SHANGDIAN, Record());
    UserAssetsController::UseUserAssetsRoleShardsDatas(5, game::ShardsProductType::BranchImagePack, "role-2",
                                                       Record());
    UserAssetsController::AddUserAssetsPropDatas(PROP::GO1, 0, GetRewardWay::TEST, Record());
    // Seven calls give seven answers and nothing else: a refusal raises neither the click nor an
    // update event.
    EXPECT_EQ(trace_, "false;false;false;false;false;false;false;");
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(PROP::GO1), 2);
    EXPECT_EQ(Cache::Game_cache::revoke_prop_times, 0);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 5);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), 2) << "3 gems with 2 held";
    // The 4 shards were added under "role-1" and are found with an empty role name, since the
    // count is not kept per role.
    EXPECT_EQ(UserAssetsController::GetUserAssetsRoleShardsDatas("").shardsCount, 4);
    EXPECT_EQ(log_->Count("角色 role-2 碎片不足"), 1);

    // Shards come from the one pool, whatever role the spend names; the event carries what is left.
    int left = -1;
    // left starts at -1, so an event that never fires cannot be mistaken for one reporting an
    // empty pool.
    game::EventManager::OnUserRoleShardUpdate.Subscribe([&](int n, std::string, std::string) { left = n; });
    trace_.clear();
    // 4 shards less 3 leave 1, although they were added for another role than the one named here.
    UserAssetsController::UseUserAssetsRoleShardsDatas(3, game::ShardsProductType::CharacterIllustration,
                                                       "role-2", Record());
    EXPECT_EQ(trace_, "true;");
    EXPECT_EQ(left, 1);
    EXPECT_EQ(log_->Count("角色 role-2 消耗 3 碎片 剩余 1"), 1);

    // Spending exactly what is held is allowed and brings the energy to 0.
    UserAssetsController::UseUserAssetsEnergyDatas(5, Record());
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 0);
    // For energy the update event precedes the callback, the reverse of a prop spend. The trace
    // still holds the answer of the shard spend, hence a search and not an exact comparison.
    EXPECT_NE(trace_.find("energy -5 ;true;"), std::string::npos) << trace_;
}

// Gains for the same box id are merged into one record. The record disappears when its count
// reaches 0, so readers of the list never meet an entry with no boxes.
TEST_F(AssetOperationsTest, BoxesAddUpAndASpendLeavingNoneRemovesTheRecord) {
    UserAssetsController::AddUserAssetsBoxDatas(10001, 2, Record());
    UserAssetsController::AddUserAssetsBoxDatas(10001, 3, Record());
    UserAssetsController::AddUserAssetsBoxDatas(10002, 1);
    EXPECT_EQ(trace_, "true;true;");
    auto held = UserAssetsController::GetUserAssetsBoxDatas(10001);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].boxCount, 5) << "2 boxes then 3 are 5";
    EXPECT_EQ(UserAssetsController::GetUserAssetsBoxDatas(0).size(), 2u) << "id 0: the whole list";

    // This spend passes no callback, so its refusal can be seen only in the unchanged count of 5.
    UserAssetsController::UseUserAssetsBoxDatas(10001, 6);  // more than held: nothing
    EXPECT_EQ(UserAssetsController::GetUserAssetsBoxDatas(10001)[0].boxCount, 5);
    UserAssetsController::UseUserAssetsBoxDatas(10001, 5);
    EXPECT_TRUE(UserAssetsController::GetUserAssetsBoxDatas(10001).empty());
    // Restarting before the read shows that the removal of box 10001 was saved and not merely made
    // in memory.
    Restart();
    auto stored = Stored<game::UserAssetsBoxModel>(LocalUserSGFKey::LocalUserAssetsBoxDatas_SGFkey);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ((*stored)[0].boxId, 10002);
}

// Gains are not checked for sign: 20 coins less 5 and plus 0 are 15, and 5 energy less 2 are 3.
// Even the gain of 0 raises its event. The energy event carries an empty stage although a way was
// passed.
TEST_F(AssetOperationsTest, ZeroAndNegativeGainsApplyAndAreAnnounced) {
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, -5, GetRewardWay::TEST);
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 0, GetRewardWay::TEST);
    UserAssetsController::AddUserAssetsEnergyDatas(-2, GetRewardWay::TEST);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 15);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 3);
    EXPECT_EQ(trace_, "currency -5 COIN TEST;currency 0 COIN TEST;energy -2 ;");
}

// The sound depends on the amount first and on the currency second. From 500 up every currency
// tested plays GiftPackOpen; at 499 coins and gems play their own sound, and a small gain of
// AdSkipTicket plays none.
TEST_F(AssetOperationsTest, TheBigGainSoundIsForFiveHundredAndMoreOfAnyCurrency) {
    game::Audio* audio = nullptr;
    {
        engine::ConstructionScope scope;
        audio = engine::GameObject::Create("Audio")->AddComponent<game::Audio>();
    }
    StepFrames(1);
    auto tone = engine::AudioClip::Create("tone", 1, 8000, std::vector<std::int16_t>(800, 100));
    struct Row {
        CURRENCY currency;
        int amount;
        game::AudioVibrationBinding* expected;  // none: silent
    };
    const Row rows[] = {
        {CURRENCY::COIN, 500, &audio->GiftPackOpen}, {CURRENCY::COIN, 499, &audio->coinAddAudio},
        {CURRENCY::GEM, 500, &audio->GiftPackOpen},  {CURRENCY::GEM, 499, &audio->gemsAddAudio},
        {CURRENCY::AdSkipTicket, 10, nullptr},       {CURRENCY::AdSkipTicket, 500, &audio->GiftPackOpen},
    };
    game::AudioVibrationBinding* bindings[] = {&audio->GiftPackOpen, &audio->coinAddAudio,
                                               &audio->gemsAddAudio};
    // Every row is played once per binding, so 499 coins give the counts 0, 1 and 0: silent with
    // the clip on GiftPackOpen, heard on coinAddAudio, silent on gemsAddAudio.
    for (const Row& row : rows) {
        // One binding sounds at a time, so that the one the gain plays is known.
        for (game::AudioVibrationBinding* binding : bindings) {
            SCOPED_TRACE(std::string(engine::json::EnumName(row.currency)) + " " +
                         std::to_string(row.amount));
            // The count says only that something sounded, not which binding did. Leaving a clip on
            // a single binding ties a count of 1 to that binding.
            for (game::AudioVibrationBinding* b : bindings) b->clip = b == binding ? tone : nullptr;
            // The count expected after each gain is 0 or 1, so sounds from the gain before must
            // not carry over.
            audio->audioSource->Stop();
            UserAssetsController::AddUserAssetsCurrencyDatas(row.currency, row.amount, GetRewardWay::TEST);
            EXPECT_EQ(audio->audioSource->oneShotCount(), binding == row.expected ? 1 : 0);
        }
    }
}

// Every call made while writes fail would succeed otherwise: the props, box, energy and coins it
// needs are all held. The answer false can thus come only from the save.
TEST_F(AssetOperationsTest, AFailedSaveAnswersFalseAndLeavesTheBalanceAsItWas) {
    UserAssetsController::AddUserAssetsPropDatas(PROP::GO3, 2, GetRewardWay::TEST);
    UserAssetsController::AddUserAssetsBoxDatas(7, 1);
    trace_.clear();
    FailWrites();
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::TASK, Record());
    UserAssetsController::AddUserAssetsPropDatas(PROP::GO1, 1, GetRewardWay::TASK, Record());
    UserAssetsController::UseUserAssetsPropDatas(PROP::GO3, 1, UseRewardWay::WATCH_AD, Record());
    UserAssetsController::AddUserAssetsEnergyDatas(1, GetRewardWay::TASK, Record());
    UserAssetsController::UseUserAssetsEnergyDatas(1, Record());
    UserAssetsController::AddUserAssetsBoxDatas(7, 1, Record());
    // The one call of the nine without a callback, which is why the trace holds eight answers. The
    // count of box 7 checked below covers it.
    UserAssetsController::UseUserAssetsBoxDatas(7, 1);
    UserAssetsController::AddUserAssetsRoleShardsDatas(3, "", Record());
    UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::COIN, 5, UseRewardWay::SHANGDIAN, Record());
    FailWrites(false);
    EXPECT_EQ(trace_, "false;false;false;false;false;false;false;false;") << "no event, no click";
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20);
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(PROP::GO1), 0);
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(PROP::GO3), 2);
    // The level's counter must stay at 0 as well, or the player would lose a use for a prop that
    // was never spent.
    EXPECT_EQ(Cache::Game_cache::small_revive_prop_times_with_ads, 0);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 5);
    EXPECT_EQ(UserAssetsController::GetUserAssetsBoxDatas(7)[0].boxCount, 1);
    EXPECT_EQ(UserAssetsController::GetUserAssetsRoleShardsDatas("").shardsCount, 0);
    // Memory and storage have to agree on 20, otherwise the balance would change at the next
    // start.
    EXPECT_EQ(StoredCoins(), 20);

    // The next change saves as usual.
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::TASK, Record());
    // 20 + 100 = 120. The 100 coins refused earlier are not kept back and added by a later save,
    // which would give 220.
    EXPECT_EQ(StoredCoins(), 120);
}

// Covers two separate grants, coins and energy. Each has to be marked as paid only together with a
// successful save: marked too early the player loses it, marked too late it is paid twice.
TEST_F(AssetOperationsTest, TheTutorialsGrantsArePaidOnceAndPutBackWhenTheirSaveFails) {
    UserAssetsManager& store = UserAssetsManager::Instance();
    // The upgrade coins: a failed save leaves them unpaid, so the next call pays them.
    FailWrites();
    store.GrantOnboardingUpgradeCoins(50);
    FailWrites(false);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20);
    EXPECT_TRUE(trace_.empty());
    store.GrantOnboardingUpgradeCoins(50);
    // The amount plays no part in the check for an earlier payment: asking for 80 after 50 was
    // paid adds nothing, so the balance stays at 20 + 50 = 70.
    store.GrantOnboardingUpgradeCoins(80);
    EXPECT_EQ(StoredCoins(), 70);
    EXPECT_EQ(trace_, "currency 50 COIN Onboarding;");

    // Paid once even when the COIN record had to be made.
    engine::Storage::SaveGames().WriteText(LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey,
                                           R"([{"currencyType":1,"currencyCount":4}])");
    // The list written above holds 4 gems and no COIN record. Once it is read back the grant can
    // be paid again, so the first call makes the record with 30 coins and the second must find it
    // paid.
    Restart();
    store.GrantOnboardingUpgradeCoins(30);
    store.GrantOnboardingUpgradeCoins(30);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 30);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), 4);

    // The energy top-up: put back on a failed save, then once to at least 10.
    trace_.clear();
    UserAssetsController::UseUserAssetsEnergyDatas(2);  // 3 left
    trace_.clear();
    FailWrites();
    // TryRestoreOnboardingEnergy answers false both when the save fails and when the grant was
    // already claimed. OnboardingEnergyClaimed tells the two apart, so it is checked after each.
    EXPECT_FALSE(store.TryRestoreOnboardingEnergy());
    FailWrites(false);
    EXPECT_FALSE(store.OnboardingEnergyClaimed());
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 3);
    EXPECT_TRUE(store.TryRestoreOnboardingEnergy());
    EXPECT_FALSE(store.TryRestoreOnboardingEnergy());
    EXPECT_TRUE(store.OnboardingEnergyClaimed());
    // The event carries the difference and not the target: 10 - 3 = 7. It appears once, so neither
    // the failed try nor the repeated one announced anything.
    EXPECT_EQ(trace_, "energy 7 Onboarding;");
    Restart();
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 10);
    EXPECT_TRUE(store.OnboardingEnergyClaimed());
}

}  // namespace
