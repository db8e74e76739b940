// The reward boxes' draws on exact or seeded rolls: range mode's bounds, overlaps and gaps, slot mode's
// slot counts, shares and fallback, the amount rules, pools, repeats of one-time prizes, and the
// misconfigurations that stop an opening, each naming its box.
#include "tests/game/Economy/RewardFixture.h"

#include "engine/object/Exceptions.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using economy_testing::RewardTest;
using game::IsHasRewardModel;
using game::PrizeType;
using game::RewardController;

// An entry as the file writes it.
std::string Entry(const std::string& prize, const std::string& rules, int min = 0, int max = 0,
                  bool guaranteed = false) {
    // The rules and the prize are pasted in as raw JSON, so the text "null" becomes a JSON null,
    // an entry without any rules. With both counts left at 0, the prize's own Value is the amount
    // paid.
    return R"({"IsGuaranteed":)" + std::string(guaranteed ? "true" : "false") + R"(,"MinRewardCount":)" +
           std::to_string(min) + R"(,"MaxRewardCount":)" + std::to_string(max) +
           R"(,"RewardProbabilities":)" + rules + R"(,"Reward":)" + prize + "}";
}
// Value is written as a quoted string, which is why the tests compare amounts with texts such as
// "5".
std::string Coin(int value = 10) {
    return R"({"Type":1,"Key":"COIN","Value":")" + std::to_string(value) + R"("})";
}
std::string Prop(const char* key) {
    return R"({"Type":2,"Key":")" + std::string(key) + R"(","Value":"1"})";
}
// Six decimals are enough to name the same float again: 100.01f is written as 100.010002, so a
// range ending there still holds the highest opening roll.
std::string Range(float low, float high) {
    return R"({"BaseProbability":[)" + std::to_string(low) + "," + std::to_string(high) + "]}";
}
std::string Chance(float percent) {
    return R"({"Probability":)" + std::to_string(percent) + "}";
}
// With the defaults the box works in range mode, where one roll is compared with each entry's
// range. A minimum of slots and a list of count chances select slot mode: the first chance belongs
// to minItems slots, the next to one slot more.
std::string Box(int id, const std::vector<std::string>& entries, int minItems = 0,
                const std::string& counts = "[]") {
    std::string list;
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return R"({"Id":)" + std::to_string(id) + R"(,"IsOpen":true,"MinRewardItems":)" +
           std::to_string(minItems) + R"(,"RewardItemCountChances":)" + counts + R"(,"BoxRewardModels":[)" +
           list + "]}";
}
// The order of payment is kept, so comparing the result with a list also checks that order.
std::vector<std::string> Keys(const std::vector<IsHasRewardModel>& list) {
    std::vector<std::string> keys;
    for (const auto& m : list) keys.push_back(m.Reward.Key);
    return keys;
}

TEST_F(RewardTest, ARangeModeOpeningPaysTheGuaranteedEntryAndEveryRangeThatHoldsTheRoll) {
    // The boxes differ in how their ranges meet: box 1 touches at 50, box 2 overlaps from 40 to
    // 60, box 3 leaves 30 to 70 empty, and box 4 has a one-number range and an entry without
    // rules. The last ranges end at 100.01 because the opening roll goes that far.
    Boot("[" +
         Box(1, {Entry(Coin(), "null", 0, 0, true), Entry(Prop("GO1"), Range(0, 50)),
                 Entry(Prop("GO3"), Range(50, 100.01f))}) +
         "," + Box(2, {Entry(Prop("GO1"), Range(0, 60)), Entry(Prop("GO3"), Range(40, 100.01f))}) + "," +
         Box(3, {Entry(Coin(), "null", 0, 0, true), Entry(Prop("GO1"), Range(0, 30)),
                 Entry(Prop("GO3"), Range(70, 100.01f))}) +
         "," + Box(4, {Entry(Prop("GO1"), R"({"BaseProbability":[0]})"), Entry(Prop("GO3"), "null")}) + "]");
    struct Case {
        int box;
        float roll;
        std::vector<std::string> keys;
    };
    // The lower bound is out: at 50.0 box 1 pays GO1 (0 to 50) but not GO3 (50 to 100.01), so two
    // ranges that only touch do not both pay.
    const Case cases[] = {
        {1, 0.01f, {"COIN", "GO1"}},
        {1, 50.0f, {"COIN", "GO1"}},  // the upper bound is in
        {1, 50.01f, {"COIN", "GO3"}},
        {1, 100.01f, {"COIN", "GO3"}},
        {2, 50.0f, {"GO1", "GO3"}},
        {2, 70.0f, {"GO3"}},   // overlapping ranges pay both
        {3, 50.0f, {"COIN"}},  // a gap pays only the guaranteed entry
        {4, 0.01f, {}},
        {4, 100.01f, {}},  // no range: never paid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box << " roll " << c.roll);
        // Range mode makes one roll per opening. A second one would fail in the word source, and
        // an unused word would fail the AllRollsUsed check.
        Script({OpeningRoll(c.roll)});
        // The last argument is false, so the opening draws without settling; the check after the
        // loop relies on this.
        auto list = RewardController::OpenBoxReward(c.box, game::GetBoxWay::BOXBLIND, "GEM", false);
        EXPECT_EQ(Keys(list), c.keys);
        EXPECT_TRUE(AllRollsUsed());
    }
    EXPECT_TRUE(RewardController::GetUserOpenBoxDatas().empty());  // nothing settled
    // An unknown box gives an empty list instead of an exception, even when asked to settle. The
    // script is used up by now, so a roll here would fail the test.
    EXPECT_TRUE(RewardController::OpenBoxReward(99, game::GetBoxWay::BOXBLIND, "GEM", true).empty());
}

TEST_F(RewardTest, SlotCountsAndOwnChancesGiveEachOutcomeItsConfiguredShare) {
    // 3 or 4 slots at 50 % each; GO1 30 % and GO3 20 % of each slot, the coins the 50 % left over.
    Boot("[" +
         Box(7,
             {Entry(Coin(), "null", 0, 0, true), Entry(Prop("GO1"), Chance(30)),
              Entry(Prop("GO3"), Chance(20))},
             3, "[50,50]") +
         "]");
    // Over 4000 openings a 50 % share has a standard deviation of about 0.008, so the margin of
    // 0.03 below is nearly four of them. The fixed seed makes each run draw the same sequence.
    engine::Random::InitState(29);
    const game::BoxModel* box = RewardController::GetBoxDatas(7);
    ASSERT_TRUE(box);
    std::map<std::size_t, int> counts;
    std::map<std::string, int> slots;
    int total = 0;
    constexpr int kOpenings = 4000;
    for (int i = 0; i < kOpenings; ++i) {
        auto drawn = RewardController::DrawRewardSlots(*box);
        ++counts[drawn.size()];
        // Starts afresh for each opening, because a prop may come only once within one opening but
        // may come again in the next.
        std::map<std::string, int> seen;
        for (const auto& e : drawn) {
            ++slots[e.Reward->Key];
            ++total;
            if (e.Reward->Key != "COIN") {
                EXPECT_EQ(++seen[e.Reward->Key], 1) << "only COIN repeats";
            }
        }
    }
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts[3] / double(kOpenings), 0.5, 0.03);
    EXPECT_NEAR(counts[4] / double(kOpenings), 0.5, 0.03);
    // The first slot draws by the chances; later ones lose repeats to the coins, so the first slot's
    // share is the configured one.
    std::map<std::string, int> first;
    // Seeding again keeps the first-slot shares independent of how many rolls the loop above has
    // used.
    engine::Random::InitState(7);
    for (int i = 0; i < kOpenings; ++i) ++first[RewardController::DrawRewardSlots(*box)[0].Reward->Key];
    EXPECT_NEAR(first["GO1"] / double(kOpenings), 0.30, 0.025);
    EXPECT_NEAR(first["GO3"] / double(kOpenings), 0.20, 0.025);
    EXPECT_NEAR(first["COIN"] / double(kOpenings), 0.50, 0.025);
    // Once GO1 is drawn, its 30 % goes to the coins as well, so a later slot of that opening pays
    // coins 80 % of the time. That lifts the coins above half of all slots.
    EXPECT_GT(slots["COIN"], total / 2);
}

TEST_F(RewardTest, ASlotEntryAtOneHundredIsDrawnOnceAndTheCoinsFillTheRest) {
    // Both boxes have a single count chance of 100, so box 8 always has three slots and box 9 two.
    // Box 9 holds two COIN entries with different values, since the key alone would not tell the
    // fallback (5) from the range entry (7).
    Boot("[" + Box(8, {Entry(Coin(5), "null", 0, 0, true), Entry(Prop("GOALL"), Chance(100))}, 3, "[100]") +
         "," +
         Box(9,
             {Entry(Coin(5), "null", 0, 0, true), Entry(Prop("GO1"), Range(0, 50)),
              Entry(Coin(7), Range(50, 100))},
             2, "[100]") +
         "]");
    // The opening roll, the slot count, then one percentage roll per slot.
    Script({OpeningRoll(42), PercentRoll(0), PercentRoll(0), PercentRoll(99.99999), PercentRoll(50)});
    // Slot mode still takes the opening roll first, although the 42 does not affect the slots, so
    // each script for OpenBoxReward has to begin with one.
    auto list = RewardController::OpenBoxReward(8, game::GetBoxWay::BOXBLIND, "COIN", false);
    // Three slots give three prizes in all: the guaranteed coins are not added on top but stand in
    // where GOALL comes up again, here on the rolls 99.99999 and 50.
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"GOALL", "COIN", "COIN"}));
    EXPECT_TRUE(AllRollsUsed());
    // Slot mode without own chances walks the ranges; a COIN entry may repeat, 0 is below every range.
    Script({OpeningRoll(1), PercentRoll(0), PercentRoll(75), PercentRoll(75)});
    // Both rolls of 75 fall into the range from 50 to 100, so the entry worth 7 pays twice.
    list = RewardController::OpenBoxReward(9, game::GetBoxWay::BOXBLIND, "COIN", false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Reward.Value, "7");
    EXPECT_EQ(list[1].Reward.Value, "7");
    Script({OpeningRoll(1), PercentRoll(0), PercentRoll(0), PercentRoll(50)});
    list = RewardController::OpenBoxReward(9, game::GetBoxWay::BOXBLIND, "COIN", false);
    EXPECT_EQ(list[0].Reward.Value, "5");  // 0 is in no range: the fallback
    // 50 is the included upper bound of GO1's range and the excluded lower bound of the 7 coins,
    // so GO1 is the one match.
    EXPECT_EQ(list[1].Reward.Key, "GO1");
}

TEST_F(RewardTest, MisconfiguredChancesStopTheOpeningWithAnErrorNamingTheBox) {
    // Three chances for the amounts 1 to 4, which are four values; box 15 uses it. That entry is
    // neither guaranteed nor given a range, yet the opening still stops, so amount lists are
    // checked even where no roll would pay them.
    const std::string fixedFour = R"({"QuantityProbabilities":[20,30,50]})";
    // Each box but the last breaks one rule: 11 has no guaranteed coins, 12 adds up to 100.5, 13
    // mixes an own chance with a range, 14 has a chance of 101, 16 has slots but no count chances,
    // and 17's count chances add up to 90.
    Boot("[" + Box(11, {Entry(Prop("GO1"), Chance(50))}, 1, "[100]") + "," +
         Box(12,
             {Entry(Coin(), "null", 0, 0, true), Entry(Prop("GO1"), Chance(60)),
              Entry(Prop("GO3"), Chance(40.5f))},
             1, "[100]") +
         "," +
         Box(13,
             {Entry(Coin(), "null", 0, 0, true), Entry(Prop("GO1"), Chance(60)),
              Entry(Prop("GO3"), Range(0, 5))},
             1, "[100]") +
         "," + Box(14, {Entry(Coin(), "null", 0, 0, true), Entry(Prop("GO1"), Chance(101))}, 1, "[100]") +
         "," + Box(15, {Entry(Coin(), "null", 0, 0, true), Entry(Prop("GO1"), fixedFour, 1, 4)}) + "," +
         Box(16, {Entry(Coin(), "null", 0, 0, true)}, 1, "[]") + "," +
         Box(17, {Entry(Coin(), "null", 0, 0, true)}, 1, "[60,30]") + "," +
         Box(18,
             {Entry(Coin(), "null", 0, 0, true), Entry(Prop("GO1"), Chance(60)),
              Entry(Prop("GO3"), Chance(40))},
             1, "[100]") +
         "]");
    // The texts are compared whole, so they must match the thrown messages to the character. Box
    // 14 breaks the limit for a single chance and for the sum, and the message for the single
    // chance is the one expected.
    const std::pair<int, std::string> cases[] = {
        {11, "宝箱 11 缺少奖励项数概率或保底金币配置。"},
        {12, "宝箱 12 的奖励概率合计不能超过 100%。"},
        {13, "宝箱 13 不能混用独立概率和旧区间。"},
        {14, "宝箱 14 的奖励概率必须在 0～100 之间。"},
        {15, "宝箱 15：数量概率项数必须与最小到最大数量的取值个数一致。"},
        {16, "宝箱 16 缺少奖励项数概率或保底金币配置。"},
        {17, "宝箱 17：数量概率合计必须为 100%。"},
    };
    engine::Random::InitState(1);
    // A case that does not throw is recorded and the loop goes on, so one run reports every box
    // that fails.
    for (const auto& [id, text] : cases) {
        SCOPED_TRACE(id);
        try {
            (void)RewardController::OpenBoxReward(id, game::GetBoxWay::BOXBLIND, "COIN", true);
            ADD_FAILURE() << "no error";
        } catch (const engine::InvalidOperationException& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    }
    // The openings above asked to settle, so these two checks show that the error comes before
    // anything is recorded or paid.
    EXPECT_TRUE(RewardController::GetUserOpenBoxDatas().empty());
    EXPECT_EQ(game::UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO1), 0);
    // Chances that add up to exactly 100 pass.
    EXPECT_EQ(RewardController::OpenBoxReward(18, game::GetBoxWay::BOXBLIND, "COIN", false).size(), 1u);
}

TEST_F(RewardTest, PercentageListsAreCheckedAndEachIndexGetsItsShare) {
    using V = std::vector<float>;
    // The second list adds up to exactly 100, so only the check of each single value can refuse
    // it. The last adds up to 99 and passes that check, which leaves it to the check of the sum.
    const std::pair<V, const char*> bad[] = {
        {V{}, "数量概率不能为空。"},
        {V{50, -1, 51}, "数量概率必须在 0～100 之间。"},
        {V{50, 100.5f}, "数量概率必须在 0～100 之间。"},
        {V{50, 49}, "数量概率合计必须为 100%。"},
    };
    for (const auto& [list, text] : bad) {
        try {
            (void)RewardController::GetPercentageIndex(list);
            ADD_FAILURE() << text;
        } catch (const engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), text);
        }
    }
    engine::Random::InitState(3);
    // The shares differ from one another, so a result that mixed up two indexes would miss the
    // margin of 0.012.
    const V shares{10, 20, 30, 40};
    std::vector<int> hits(4);
    constexpr int kRolls = 20000;
    for (int i = 0; i < kRolls; ++i) ++hits[RewardController::GetPercentageIndex(shares)];
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(hits[i] / double(kRolls), shares[i] / 100.0, 0.012) << i;
}

TEST_F(RewardTest, TheAmountRulesPickTheirAmounts) {
    using game::RewardProbabilities;
    using game::ValueChangeRule;
    // GetRewardNum takes the number of possible amounts and then the lowest one: 3 and 1 stand for
    // the amounts 1, 2 and 3.
    RewardProbabilities fixed;
    fixed.QuantityProbabilities = {20, 30, 50};
    // Exact: below 20 is the first amount, from 20 the second, from 50 the third.
    const std::pair<double, int> edges[] = {{0, 1},        {19.99999, 1}, {20, 2},
                                            {49.99999, 2}, {50, 3},       {99.99999, 3}};
    for (const auto& [p, amount] : edges) {
        Script({PercentRoll(p)});
        EXPECT_EQ(RewardController::GetRewardNum(&fixed, 3, 1), amount) << p;
    }
    // The scripted source is empty now and would report any further roll as a failure; the seeded
    // draws below need the engine's own generator back.
    engine::Random::SetWordSource(nullptr);
    // Four amounts against three chances are refused, the same mismatch as in box 15.
    EXPECT_THROW((void)RewardController::GetRewardNum(&fixed, 4, 1), engine::InvalidOperationException);

    RewardProbabilities random;
    random.ValueChangeRule = ValueChangeRule::Random;
    // One value serves three amounts: under Random the list has to be there, or the result would
    // be -1, but it does not shape the shares, which come out as a third each.
    random.ProbabilityPerReward = {100};
    engine::Random::InitState(5);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[RewardController::GetRewardNum(&random, 3, 5)];
    ASSERT_EQ(seen.size(), 3u);
    for (int amount : {5, 6, 7}) EXPECT_NEAR(seen[amount] / 3000.0, 1.0 / 3, 0.03) << amount;

    // Increase and Decrease: weights 50, 35, 20 (Decrease) or 50, 65, 80 (Increase), one band roll.
    RewardProbabilities stepped;
    stepped.ProbabilityPerReward = {1};
    stepped.BaseValue = 50;
    stepped.ValueChangeStep = 15;
    struct Step {
        ValueChangeRule rule;
        double band;
        int amount;
    };
    // The band is scaled by the sum of the weights, 105 for Decrease and 195 for Increase. For
    // Decrease, 49.9 lies within the first 50 and gives 10, 84.9 lies below 50 + 35 and gives 11,
    // and the full 105 gives the last amount, 12. For Increase, 116 is past 50 + 65 and gives 12.
    const Step steps[] = {
        {ValueChangeRule::Decrease, 0.0, 10},        {ValueChangeRule::Decrease, 49.9 / 105, 10},
        {ValueChangeRule::Decrease, 84.9 / 105, 11}, {ValueChangeRule::Decrease, 1.0, 12},
        {ValueChangeRule::Increase, 49.9 / 195, 10}, {ValueChangeRule::Increase, 116.0 / 195, 12}};
    for (const Step& s : steps) {
        stepped.ValueChangeRule = s.rule;
        Script({Band(s.band)});
        EXPECT_EQ(RewardController::GetRewardNum(&stepped, 3, 10), s.amount) << s.band;
    }
    // Decrease never weighs below 0: 10, 0, 0 always gives the first amount.
    stepped.ValueChangeRule = ValueChangeRule::Decrease;
    stepped.BaseValue = 10;
    stepped.ValueChangeStep = 20;
    // The highest possible roll is the hard case: it must stop at the first amount and not run on
    // to the last one, whose weight is 0.
    Script({Band(1.0)});
    EXPECT_EQ(RewardController::GetRewardNum(&stepped, 3, 10), 10);

    // No lists at all: -1, whatever the rule.
    RewardProbabilities none;
    // The script was used up by the check above, so -1 must be returned without a roll.
    none.ValueChangeRule = ValueChangeRule::Random;
    EXPECT_EQ(RewardController::GetRewardNum(&none, 3, 5), -1);
    EXPECT_EQ(RewardController::GetRewardNum(nullptr, 3, 5), -1);
    EXPECT_TRUE(log_->Contains("概率配置为空！"));
}

TEST_F(RewardTest, EntriesPayTheirAmountsPoolsAndRepeatsAsConfigured) {
    // Type 7 in an entry refers to a pool by its Id, and the pool's RewardType becomes the type of
    // the prize: 2 for the prop and 4 for the role.
    const std::string pools = R"([{"Id":"props","RewardType":2,"RewardIds":["GO1","SHUFFLE"]},
                                  {"Id":"roles","RewardType":4,"RewardIds":["RSR"]}])";
    Boot("[" +
             Box(21,
                 {Entry(Coin(3), R"({"QuantityProbabilities":[100]})", 4, 4, true),  // Min = Max: the Value
                  Entry(Prop("GO3"), R"({"QuantityProbabilities":[0,100]})", 2, 3, true),  // 3
                  Entry(Prop("GOALL"), "null", 1, 2, true),                 // no rules: left out
                  Entry(R"({"Type":7,"Key":"nope"})", "null", 0, 0, true),  // no such pool
                  Entry(R"({"Type":7,"Key":"props","ImageKey":"x"})", R"({"QuantityProbabilities":[100]})", 2,
                        2, true),
                  Entry(R"({"Type":4,"Key":"RSR","Value":"0"})", "null", 0, 0, true),
                  Entry(R"({"Type":7,"Key":"roles"})", "null", 0, 0, true)}) +
             "]",
         pools);
    // The opening roll, GO3's percentage roll, the prop pool's choice, the role pool's choice.
    Script({OpeningRoll(10), PercentRoll(10), Choice(1, 2), Choice(0, 1)});
    // Only GO3 takes a percentage roll, as entries whose Min equals Max have a single amount. Its
    // chances are 0 and 100 for the amounts 2 and 3, so the roll of 10 passes the empty first band
    // and gives 3.
    auto list = RewardController::OpenBoxReward(21, game::GetBoxWay::BOXBLIND, "GEM", false);
    EXPECT_TRUE(AllRollsUsed());
    // Seven guaranteed entries, of which GOALL without amount rules and the unknown pool drop out
    // without stopping the others.
    ASSERT_EQ(list.size(), 5u);
    // Min and Max are both 4, yet the prize keeps its own Value of 3.
    EXPECT_EQ(list[0].Reward.Value, "3");
    EXPECT_EQ(list[1].Reward.Value, "3");
    EXPECT_EQ(list[2].Reward.Type, PrizeType::PROP);
    EXPECT_EQ(list[2].Reward.Key, "SHUFFLE");
    // The picture key "x" belongs to the pool entry and is not handed on to the prop drawn from
    // it.
    EXPECT_FALSE(list[2].Reward.ImageKey);
    // The same role twice: both paid, the second flagged owned but not swapped (not owned yet).
    EXPECT_EQ(list[3].Reward.Type, PrizeType::ROLE);
    EXPECT_FALSE(list[3].IsHas);
    EXPECT_EQ(list[4].Reward.Type, PrizeType::ROLE);
    EXPECT_EQ(list[4].Reward.Key, "RSR");
    EXPECT_TRUE(list[4].IsHas);
    for (const auto& m : list) EXPECT_NE(m.Reward.Value, "-1");
    EXPECT_TRUE(log_->Contains("has no amount rules and is left out"));
    EXPECT_TRUE(log_->Contains("[RewardManager] 未找到匹配的奖励池"));
}

TEST_F(RewardTest, ThePreviewListsEntriesWithOwnedFlags) {
    // The third entry is written out by hand because Entry has no way to set IsShow or IsGrand.
    Boot("[" +
         Box(31, {Entry(R"({"Type":5,"Key":"1001"})", "null"), Entry(R"({"Type":5,"Key":"1004"})", "null"),
                  R"({"IsShow":true,"IsGrand":true,"Reward":{"Type":6,"Key":"VIP","Value":"3"}})"}) +
         "]");
    // Gives the player the same VIP level that the box offers, so the preview must flag that entry
    // as owned.
    game::UserAssetsController::UpdateUserAssetsServiceDatas(game::ServiceType::VIP, 3);
    auto all = RewardController::GetAllPossibleRewards(31, false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[0].IsHas);  // the free card is owned
    EXPECT_FALSE(all[1].IsHas);
    EXPECT_TRUE(all[2].IsHas);
    // With true, only entries marked IsShow are listed, which leaves the VIP one.
    auto shown = RewardController::GetAllPossibleRewards(31, true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].IsGrand);
    EXPECT_TRUE(RewardController::GetAllPossibleRewards(32, false).empty());
    EXPECT_TRUE(log_->Contains("[RewardController] 宝箱不存在"));
}

TEST_F(RewardTest, TheBuiltInBoxesDrawWithoutErrorsAndNeverPayMinusOne) {
    auto text = engine::Resources::LoadText("Json/GameCommonConfig/0");
    ASSERT_TRUE(text);
    LoadCommonConfig(*text);
    // The manager is reset after the new configuration is loaded, the same order as in Boot.
    game::RewardManager::Instance().ResetForTests();
    engine::Random::InitState(11);
    std::set<int> ids;
    // Ids are gathered in a set, so an id found on several records is opened in one round of 300
    // only.
    for (const game::BoxModel& box : game::RewardManager::Instance().GetAllBoxRewardConfigs())
        ids.insert(box.Id);
    EXPECT_TRUE(ids.contains(10001));
    for (int id : ids) {
        for (int i = 0; i < 300; ++i) {
            auto list = RewardController::OpenBoxReward(id, game::GetBoxWay::BOXBLIND, "COIN", false);
            EXPECT_FALSE(list.empty()) << id;
            for (const auto& m : list) {
                std::string why;
                // The reason is printed with the box id, so a bad prize in the built-in data can
                // be found from the failure text.
                EXPECT_TRUE(RewardController::CanPrize(m.Reward, &why)) << id << ": " << why;
                EXPECT_NE(m.Reward.Value, "-1") << id;
            }
        }
    }
    EXPECT_FALSE(log_->Contains("概率配置为空！"));
}

}  // namespace
