// Heartbeat levels: the level walk over the configured curve with its intimacy stages, a table whose
// need falls to 0, and the saved experience of roles and of the energy pool.
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "game/Config/ConfigurationManager.h"
#include "game/ImagePacks/HeartbeatLevelController.h"

#include <fmt/format.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// Loads small heartbeat tables and checks how a total of experience becomes a level, and how
// experience and energy are added, moved and saved. HeartbeatLevelManager reads the table and
// walks the levels; HeartbeatLevelController applies the changes to the entries that
// LocalHeartbeatLevelManager holds and stores. Both managers are singletons that outlive a test,
// so they are reset before and after each one. Resetting the local manager drops only its memory,
// which is how the tests imitate a new process reading the save back.
class HeartbeatLevelTest : public testing_image_packs::ImagePackTest {
  protected:
    void SetUp() override {
        ImagePackTest::SetUp();
        ResetHeartbeat();
        ConfigurationManager::Instance()->MarkReadyForTesting();
    }
    void TearDown() override {
        ResetHeartbeat();
        ImagePackTest::TearDown();
    }
    static void ResetHeartbeat() {
        HeartbeatLevelManager::Instance().ResetForTests();
        LocalHeartbeatLevelManager::Instance().ResetForTests();
    }
    // A common file with only its heartbeat table: deed 1 (WinSubLevel) gives 60, no row for deed 3.
    void Table(int initial, int interval, int growth) {
        // The common file and the manager's view of it must both be forgotten before the load, or
        // the walk could still use an earlier table.
        GameCommonController::ResetForTests();
        HeartbeatLevelManager::Instance().ResetForTests();
        // In the format string a doubled brace yields a single one, and {0} to {2} take the three
        // arguments. New JSON added here needs its braces doubled as well.
        Load(AppConfig::Data().GameCommonConfig,
             fmt::format(R"({{"unlockConfig":[{{"Id":0,"Type":0}}],"heartbeatLevels":{{"InitialLevelExp":{0},
                 "GrowthInterval":{1},"LevelGrowthValue":{2},"LevelDetails":[
                 {{"ExperienceSourceType":0,"ExperienceValue":5,"RequiredSourceCompletionCount":2}},
                 {{"ExperienceSourceType":1,"ExperienceValue":60,"RequiredSourceCompletionCount":1}}]}}}})",
                         initial, interval, growth));
    }
};

struct WalkCase {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits or underscores.
    const char* what;
    int initial, interval, growth, total;
    HeartbeatLevel expected;
};

// Each case loads its own table: a loaded file stays loaded for the test.
class HeartbeatWalkTest : public HeartbeatLevelTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(HeartbeatWalkTest, TheLevelWalkFollowsTheCurveAndNamesItsStage) {
    const WalkCase& c = GetParam();
    Table(c.initial, c.interval, c.growth);
    // A level needs initial + growth * ((level - 1) / interval), in whole numbers. For 1099 with
    // 100, 5, 20, levels 1 to 5 take 500 and levels 6 to 9 take 480, which leaves 119 of the 120
    // that level 10 needs.
    const HeartbeatLevel got = HeartbeatLevelManager::Instance().GetHeartbeatLevelAndExp(c.total);
    EXPECT_EQ(got.level, c.expected.level);
    EXPECT_EQ(got.expInLevel, c.expected.expInLevel);
    EXPECT_EQ(got.needOfLevel, c.expected.needOfLevel);
    EXPECT_EQ(got.intimacy, c.expected.intimacy);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, HeartbeatWalkTest,
    testing::Values(
        // Levels 1 to 5 need 100 each, 6 to 10 need 120.
        WalkCase{"Nothing", 100, 5, 20, 0, {1, 0, 100, IntimacyLevel::Stranger}},
        WalkCase{"EndOfFirstStep", 100, 5, 20, 499, {5, 99, 100, IntimacyLevel::Crush}},
        WalkCase{"SecondStep", 100, 5, 20, 500, {6, 0, 120, IntimacyLevel::Passionate}},
        WalkCase{"LevelTen", 100, 5, 20, 1099, {10, 119, 120, IntimacyLevel::Destiny}},
        // Past level 10 the stage is Stranger again.
        WalkCase{"LevelElevenIsStranger", 100, 5, 20, 1100, {11, 0, 140, IntimacyLevel::Stranger}},
        // No interval: every level needs the first one's.
        WalkCase{"NoInterval", 100, 0, 20, 1000, {11, 0, 100, IntimacyLevel::Stranger}},
        // A need that falls to 0 ends the walk there: 100, 50, then 0 at level 3.
        WalkCase{"NeedFallsToZero", 100, 1, -50, 1000, {3, 850, 0, IntimacyLevel::Friendly}},
        WalkCase{"ZeroFirstNeed", 0, 1, 10, 70, {1, 70, 0, IntimacyLevel::Stranger}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.what); });

TEST_F(HeartbeatLevelTest, ATableWhoseNeedFallsToZeroIsNamedOnceAndNeverLoops) {
    Table(100, 1, -50);
    // The needs are 100, 50 and 0, so level 3 is the last one. The largest int shows that the walk
    // stops at the zero need instead of passing levels that cost nothing.
    for (int total : {0, 1000, std::numeric_limits<int>::max()})
        EXPECT_LE(HeartbeatLevelManager::Instance().GetHeartbeatLevelAndExp(total).level, 3);
    // Three walks over the same table, yet one error: the report is made once per loaded table,
    // not per query.
    EXPECT_EQ(log_->Count("[HeartbeatLevelManager] The heartbeat table", engine::LogLevel::Error), 1);
}

TEST_F(HeartbeatLevelTest, DeedsAddTheirExperienceToTheRolesSavedEntry) {
    Table(100, 5, 20);
    (void)HeartbeatLevelManager::Instance().GetHeartbeatLevelAndExp(5000);
    EXPECT_FALSE(log_->Contains("[HeartbeatLevelManager]"));  // a sound table says nothing
    std::vector<std::pair<bool, int>> answers;
    // Records each answer in order, so a missing or an extra callback shows up as well as a wrong
    // one.
    auto note = [&](bool rose, int level) { answers.emplace_back(rose, level); };
    HeartbeatLevelController::GrowExp(RoleHeartbeatLevelUpgradeType::WinSubLevel, "P001", note);
    HeartbeatLevelController::GrowExp(RoleHeartbeatLevelUpgradeType::WinSubLevel, "P001", note);
    // A deed without a row adds nothing and answers nothing.
    HeartbeatLevelController::GrowExp(RoleHeartbeatLevelUpgradeType::SendGift, "P001", note);
    // Each win gives 60. The first total, 60, stays in level 1; the second, 120, passes the 100 it
    // needs and rises to level 2. The gift leaves no third answer.
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int>>{{false, 1}, {true, 2}}));
    EXPECT_EQ(HeartbeatLevelController::GetCurrentExp("P001"), 120);
    // The argument is the deed's type: type 0 asks for 2 completions, and a type without a row is
    // worth 0 experience.
    EXPECT_EQ(HeartbeatLevelManager::Instance().GetRequiredSourceCompletionCount(0), 2);
    EXPECT_EQ(HeartbeatLevelManager::Instance().GetHeartbeatUpgradeValue(3), 0);

    // The entry was saved: a new process reads it back.
    LocalHeartbeatLevelManager::Instance().ResetForTests();
    EXPECT_EQ(HeartbeatLevelController::GetCurrentLevelAndExp("P001").level, 2);
    // 120 in total less the 100 of level 1.
    EXPECT_EQ(HeartbeatLevelController::GetCurrentLevelAndExp("P001").expInLevel, 20);
}

TEST_F(HeartbeatLevelTest, EnergyIsPooledAndMovesToARoleOnlyWhenThePoolHoldsEnough) {
    Table(100, 5, 20);
    EXPECT_FALSE(HeartbeatLevelController::ConvertHeartbeatEnergyToExp("P002", 1));  // no pool yet
    // Zero and negative amounts change nothing and do not even create the pool's entry, as the
    // empty list below shows.
    HeartbeatLevelController::GrowHeartbeatEnergy(0);
    HeartbeatLevelController::GrowHeartbeatEnergy(-5);
    EXPECT_EQ(LocalHeartbeatLevelManager::Instance().GetCurrentHeartbeatEnergy(), 0);
    EXPECT_TRUE(LocalHeartbeatLevelManager::Instance().HeartbeatLevelDatas().empty());
    HeartbeatLevelController::GrowHeartbeatEnergy(40);

    // 50 is more than the 40 in the pool, so nothing moves at all; there is no partial transfer.
    EXPECT_FALSE(HeartbeatLevelController::ConvertHeartbeatEnergyToExp("P002", 50));
    EXPECT_EQ(LocalHeartbeatLevelManager::Instance().GetCurrentHeartbeatEnergy(), 40);
    // The pool is itself an entry in this list. A count of 1 shows that the refused transfer left
    // no empty entry for P002.
    EXPECT_EQ(LocalHeartbeatLevelManager::Instance().HeartbeatLevelDatas().size(), 1u);
    EXPECT_TRUE(HeartbeatLevelController::ConvertHeartbeatEnergyToExp("P002", 30));
    // Drops the memory, so the 10 left in the pool and the 30 of the role must both come from the
    // save.
    LocalHeartbeatLevelManager::Instance().ResetForTests();
    EXPECT_EQ(LocalHeartbeatLevelManager::Instance().GetCurrentHeartbeatEnergy(), 10);
    EXPECT_EQ(HeartbeatLevelController::GetCurrentExp("P002"), 30);
}

TEST_F(HeartbeatLevelTest, ExperienceTheStoreRefusesAnswersFalseAndIsNotKeptSavedAnswer) {
    Table(100, 5, 20);
    ASSERT_TRUE(HeartbeatLevelController::GrowHeartbeatEnergy(40));
    ASSERT_TRUE(HeartbeatLevelController::GrowExp(10, "P001", {}));
    auto& store = engine::Storage::SaveGames();
    // The stored text to which every refused change below is compared.
    const auto before = store.ReadText(LocalHeartbeatLevelManager::kSaveKey);
    struct Case {
        const char* what;
        std::function<bool()> change;
    };
    bool told = false;
    // Each kind of change that writes the save. The first would lift P001 from 10 to 100, exactly
    // enough for level 2, so a callback made despite the failed save would be noticed.
    const Case cases[] = {
        {"a role's experience",
         [&] { return HeartbeatLevelController::GrowExp(90, "P001", [&](bool, int) { told = true; }); }},
        {"a new role's entry", [] { return HeartbeatLevelController::GrowExp(5, "P009", {}); }},
        {"energy into the pool", [] { return HeartbeatLevelController::GrowHeartbeatEnergy(5); }},
        {"energy moved to a role",
         [] { return HeartbeatLevelController::ConvertHeartbeatEnergyToExp("P002", 30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.InjectFaults({0, 28 /* ENOSPC */, 0});
        EXPECT_FALSE(c.change());
        // The fault covers the change alone; it is lifted before the store is read and written
        // again.
        store.InjectFaults({});
        EXPECT_EQ(store.ReadText(LocalHeartbeatLevelManager::kSaveKey), before);
        // Writes out what is in memory now. If a refused change had stayed there, this save would
        // store it and the text would no longer match.
        ASSERT_TRUE(LocalHeartbeatLevelManager::Instance().SaveHeartbeatLevelDatas());
        EXPECT_EQ(store.ReadText(LocalHeartbeatLevelManager::kSaveKey), before) << "memory as stored";
    }
    EXPECT_FALSE(told) << "no level-up shown for experience not saved";
    EXPECT_EQ(LocalHeartbeatLevelManager::Instance().GetCurrentHeartbeatEnergy(), 40);
    EXPECT_EQ(HeartbeatLevelController::GetCurrentExp("P001"), 10);
    // The role that was to receive the energy has none of it, and the pool above still holds its
    // full 40: a failed move undoes both sides.
    EXPECT_EQ(HeartbeatLevelController::GetCurrentExp("P002"), 0);
}

}  // namespace
}  // namespace game
