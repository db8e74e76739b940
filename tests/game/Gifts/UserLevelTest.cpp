// The player level's saved total and the experience each level needs.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Gifts/LocalUserLevelManager.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Gifts/UserLevelManager.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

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
    static void Forget() {
        UserLevelManager::Instance().ResetForTests();
        LocalUserLevelManager::Instance().ResetForTests();
    }
    void LoadTable(const std::string& table) {
        engine::Storage::Prefs().SetString(AppConfig::Data().GameCommonConfig.StorageKey(),
                                           R"({"userLevels":)" + table + "}");
        auto task = AppConfig::Data().GameCommonConfig.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
    }
};

TEST_F(UserLevelTest, EachLevelNeedsTheInitialExperiencePlusItsGrowthSteps) {
    LoadTable(R"({"InitialLevelExp":200,"GrowthInterval":5,"LevelGrowthValue":50,
                  "LevelDetails":[{"ExperienceSourceType":1,"ExperienceValue":30}]})");
    struct Case {
        int level, version, need;
    };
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
    EXPECT_EQ(UserLevelController::GetCurrentExp(), 35);
    // Before the boot configuration is ready every level question answers 0.
    EXPECT_EQ(UserLevelController::GetCurrentLevelAndExp(0, false), std::make_tuple(0, 0, 0));
}

}  // namespace
}  // namespace game
