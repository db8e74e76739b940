// The player level's saved total and the experience each level needs.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Gifts/LocalUserLevelManager.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Gifts/UserLevelManager.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The level managers are singletons that outlive a test, so the fixture resets them before and
// after each one; a total held in memory would otherwise reach the next test. A test then loads
// its table, and marks the configuration ready where it asks for the player's own level.
class UserLevelTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Forget();
    }
    void TearDown() override {
        Forget();
        RuntimeTest::TearDown();
    }
    // Drops what the two singletons hold in memory and leaves storage alone. That is why a test
    // can call it midway to stand for a restart: a total read afterwards has to come from the
    // save.
    static void Forget() {
        UserLevelManager::Instance().ResetForTests();
        LocalUserLevelManager::Instance().ResetForTests();
    }
    // Stores the table under the key the loader itself uses, wrapped as the userLevels section,
    // and pumps the runtime until the loader's task ends. The argument must be the text of a whole
    // JSON value, since it is pasted in as it stands.
    void LoadTable(const std::string& table) {
        engine::Storage::Prefs().SetString(AppConfig::Data().GameCommonConfig.StorageKey(),
                                           R"({"userLevels":)" + table + "}");
        auto task = AppConfig::Data().GameCommonConfig.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
    }
    // Level questions answer only once a configuration sequence has completed.
    static void MarkConfigurationReady() { AppConfig::Manager().MarkReadyForTesting(); }
};

TEST_F(UserLevelTest, EachLevelNeedsTheInitialExperiencePlusItsGrowthSteps) {
    LoadTable(R"({"InitialLevelExp":200,"GrowthInterval":5,"LevelGrowthValue":50,
                  "LevelDetails":[{"ExperienceSourceType":1,"ExperienceValue":30}]})");
    struct Case {
        int level, version, need;
    };
    // From level 2 the need is 200 + (level - 1) / 5 * 50 in whole-number division: level 5 has 4
    // / 5 = 0 steps and needs 200, level 6 has one step and needs 250, level 11 has two and needs
    // 300. Level 1 needs 100 in version 1 but the full 200 in version 0.
    const Case cases[] = {{0, 1, 100}, {1, 1, 100}, {1, 0, 200},  {2, 1, 200},
                          {5, 1, 200}, {6, 1, 250}, {11, 1, 300}, {0, 0, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(UserLevelManager::Instance().GetCurrentLevelExp(c.level, c.version), c.need)
            << "level " << c.level << " version " << c.version;
    }
    ASSERT_TRUE(UserLevelController::GetUpgradeType(UserLevelUpgradeType::WinSubLevel));
    EXPECT_FALSE(UserLevelController::GetUpgradeType(UserLevelUpgradeType::UnlockRes));
}

TEST_F(UserLevelTest, ANewPlayerIsSavedAtZeroAndGrantsAddUp) {
    LoadTable(R"({"LevelDetails":[{"ExperienceSourceType":1,"ExperienceValue":30}]})");
    EXPECT_EQ(UserLevelController::GetCurrentExp(), 0);
    EXPECT_TRUE(engine::Storage::SaveGames().Exists(LocalUserLevelManager::kSaveKey));
    UserLevelController::GrowExp(UserLevelUpgradeType::WinSubLevel, {});
    UserLevelController::GrowExp(UserLevelUpgradeType::UnlockRes, {});  // no row: nothing to grant
    UserLevelController::GrowExp(5, {});
    Forget();  // the next run
    // The table's row gives 30, the source without a row gives nothing and the plain amount gives
    // 5.
    EXPECT_EQ(UserLevelController::GetCurrentExp(), 35);
    // Before the boot configuration is ready every level question answers 0.
    EXPECT_EQ(UserLevelController::GetCurrentLevelAndExp(0, false), std::make_tuple(0, 0, 0));
}

TEST_F(UserLevelTest, TotalsGiveTheLevelTheExperienceWithinItAndItsNeed) {
    LoadTable(R"({"InitialLevelExp":200,"GrowthInterval":5,"LevelGrowthValue":50})");
    MarkConfigurationReady();
    // In version 1 levels 0 and 1 take 100 each and levels 2 to 5 take 200 each. A total of 450
    // passes level 3 at 400 and leaves 50; 999 is one short of level 6, which starts at 1000.
    // Version 0 starts at level 1, so 250 pays its 200 and leaves 50 in level 2.
    struct Case {
        int total, version, level, within, need;
    } cases[] = {
        {0, 1, 0, 0, 100},     {100, 1, 1, 0, 100},  {200, 1, 2, 0, 200}, {450, 1, 3, 50, 200},
        {999, 1, 5, 199, 200}, {1000, 1, 6, 0, 250}, {0, 0, 1, 0, 200},   {250, 0, 2, 50, 200},
    };
    for (const Case& c : cases) {
        // A new player's save counts from level 0; the given total stands in for the saved one.
        if (c.version == 1) {
            EXPECT_EQ(UserLevelController::GetCurrentLevelAndExp(c.total, true),
                      std::make_tuple(c.level, c.within, c.need))
                << c.total;
        }
        EXPECT_EQ(UserLevelManager::Instance().GetLevelAndExp(c.total, c.version),
                  std::make_tuple(c.level, c.within, c.need))
            << c.total << " version " << c.version;
    }
    // A save from before the version field counts from level 1.
    engine::Storage::SaveGames().WriteText(LocalUserLevelManager::kSaveKey, R"({"totalExp":0})");
    EXPECT_EQ(UserLevelController::GetCurrentLevelAndExp(0, false), std::make_tuple(1, 0, 200));
    // The tiers of the advert rules.
    for (auto [total, tier] : {std::pair{200, 0}, {400, 1}, {2000, 1}, {2250, 2}}) {
        // The managers are not reset between rows, so the tier has to follow the save as it was
        // last written.
        engine::Storage::SaveGames().WriteText(
            LocalUserLevelManager::kSaveKey,
            R"({"totalExp":)" + std::to_string(total) + R"(,"progressionVersion":1})");
        // Totals 200 and 400 are levels 2 and 3, and 2000 and 2250 are levels 10 and 11, so the
        // tier changes on reaching level 3 and again on reaching level 11.
        EXPECT_EQ(UserLevelController::GetPlayerLevel(), tier) << total;
    }
}

TEST_F(UserLevelTest, ATableThatWouldGiveALevelNoNeedIsReportedOnceAndEveryLevelNeedsOne) {
    // Level 3 is two growth steps above level 1 when the interval is 1. With growth -150 that
    // makes 200 - 300 = -100, which is raised to 1 and reported. An interval of -1 turns the steps
    // negative, so growth 150 also ends at -100, while growth -50 gives 200 + 100 = 300 and is no
    // error.
    struct Case {
        const char* table;
        int needOfLevel3;
        bool broken;
    } cases[] = {
        {R"({"InitialLevelExp":0})", 1, true},
        {R"({"InitialLevelExp":200,"GrowthInterval":1,"LevelGrowthValue":-150})", 1, true},
        {R"({"InitialLevelExp":200,"GrowthInterval":-1,"LevelGrowthValue":150})", 1, true},
        {R"({"InitialLevelExp":200,"GrowthInterval":-1,"LevelGrowthValue":-50})", 300, false},
        {R"({"InitialLevelExp":1})", 1, false},
    };
    MarkConfigurationReady();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Forget();
        // The error count below is per table, so reports from the row before must not remain in
        // the log.
        log_->Clear();
        AppConfig::Data().GameCommonConfig = GameCommonConfiguratioLoader{};  // the next run's file
        LoadTable(c.table);
        EXPECT_EQ(UserLevelManager::Instance().GetCurrentLevelExp(3, 1), c.needOfLevel3);
        // The count ends, and every level it passes needs at least 1.
        auto [level, within, need] = UserLevelManager::Instance().GetLevelAndExp(5000, 1);
        EXPECT_GE(need, 1);
        EXPECT_GE(level, 2);
        EXPECT_GE(within, 0);
        (void)UserLevelManager::Instance().GetLevelAndExp(100, 1);
        // Three questions have been put to this table by now, and a broken one may still have
        // logged a single error.
        EXPECT_EQ(log_->Count("[UserLevelManager]", engine::LogLevel::Error), c.broken ? 1 : 0);
    }
}

}  // namespace
}  // namespace game
