// The level table ("Json/GameLevel/0") and the currency items ("Json/CurrencyItems/0") through their
// facades: which entry a look-up finds, what is missing, and what is warned about.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Gifts/CurrencyItemsController.h"
#include "game/Gifts/CurrencyItemsManager.h"
#include "game/Gifts/GameLevelController.h"
#include "game/Gifts/GameLevelManager.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class LevelAndCurrencyTablesTest : public testing_support::RuntimeTest {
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
        GameLevelManager::Instance().ResetForTests();
        CurrencyItemsManager::Instance().ResetForTests();
    }
    // The file as a cached copy, loaded as the boot loads it.
    template <class Loader>
    void Load(Loader& loader, const std::string& text) {
        engine::Storage::Prefs().SetString(loader.StorageKey(), text);
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
};

TEST_F(LevelAndCurrencyTablesTest, SubLevelsAreFoundByTheirIdsAndTheFirstMainLevelOfAnIdWins) {
    Load(AppConfig::Data().LevelConfig, R"({"gameLevel":[
        {"mainLevelId":1,"subLevel":[{"levelId":1,"totalModels":18,"modelTypes":3}]},
        {"mainLevelId":3,"subLevel":[{"levelId":2,"totalModels":36,"modelTypes":6},
                                     {"levelId":1,"totalModels":30,"modelTypes":5}]},
        {"mainLevelId":3,"subLevel":[{"levelId":3,"totalModels":99,"modelTypes":9}]},
        {"mainLevelId":4}]})");
    const SubLevel* sub = GameLevelController::GetSubLevel(3, 2);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->totalModels, 36);  // listed first, found by levelId rather than by position
    EXPECT_EQ(GameLevelController::GetSubLevel(3, 1)->totalModels, 30);
    EXPECT_FALSE(GameLevelController::GetSubLevel(3, 3));  // only in the second main level 3
    EXPECT_FALSE(GameLevelController::GetSubLevel(9, 1));  // no such main level
    EXPECT_FALSE(GameLevelController::GetSubLevel(4, 1));  // a main level without sub-levels
    EXPECT_EQ(GameLevelController::GetMainLevels(3), GameLevelController::GetSubLevels(3));
    EXPECT_FALSE(GameLevelController::GetSubLevels(9));
    // No refill rule in the file: its defaults.
    EXPECT_EQ(GameLevelController::GetUnLimited().clearNum, 0);
    EXPECT_EQ(GameLevelController::GetUnLimited().createNum, 0);
    EXPECT_EQ(log_->Count("游戏关卡配置数据为空"), 0);
}

TEST_F(LevelAndCurrencyTablesTest, AnEmptyLevelListIsWarnedAboutOnceAndKept) {
    Load(AppConfig::Data().LevelConfig, R"({"unLimited":{"clearNum":6,"createNum":3},"gameLevel":[]})");
    EXPECT_FALSE(GameLevelController::GetMainLevels(1));
    EXPECT_FALSE(GameLevelController::GetSubLevel(1, 1));
    EXPECT_FALSE(GameLevelController::GetSubLevels(1));
    EXPECT_EQ(log_->Count("游戏关卡配置数据为空，请检查配置文件", engine::LogLevel::Warning), 1);
    EXPECT_EQ(GameLevelController::GetUnLimited().clearNum, 6);
    EXPECT_EQ(GameLevelController::GetUnLimited().createNum, 3);
}

TEST_F(LevelAndCurrencyTablesTest, CurrencyItemsByKindNameNumberAndId) {
    Load(AppConfig::Data().CurrencyItemsConfig, R"({"currencyItemsConfig":[
        {"Id":0,"Type":2,"Price":60,"Reward":{"Type":2,"Value":"1","Key":"GO1"}},
        {"Id":1,"Type":"PROP","Price":90},
        {"Id":7,"Type":8,"Price":30,"Reward":{"Type":8,"Value":"5"}},
        {"Id":0,"Type":8,"Price":1}]})");
    struct Case {
        const char* kind;
        std::optional<std::vector<int>> ids;
    } cases[] = {
        {"PROP", std::vector<int>{0, 1}},
        {"2", std::vector<int>{0, 1}},
        {"ENERGY", std::vector<int>{7, 0}},
        {"GIFT", std::vector<int>{}},
        {"99", std::vector<int>{}},  // a number that names no kind has no items
        {"prop", std::nullopt},      // letter case counts
        {"Prop", std::nullopt},
        {"", std::nullopt},
        {"2x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto items = CurrencyItemsController::GetCurrencyItemsDetail(c.kind);
        ASSERT_EQ(items.has_value(), c.ids.has_value());
        if (!items) continue;
        std::vector<int> ids;
        for (const auto& item : *items) ids.push_back(item.Id);
        EXPECT_EQ(ids, *c.ids);
    }
    // The first item of an id is used by every look-up; item 0 prices the revive.
    EXPECT_EQ(CurrencyItemsController::GetCurrencyItemsConfig(0)->Price, 60);
    ASSERT_TRUE(CurrencyItemsController::GetCurrencyItemsReward(0));
    EXPECT_EQ(CurrencyItemsController::GetCurrencyItemsReward(0)->Key, "GO1");
    EXPECT_FALSE(CurrencyItemsController::GetCurrencyItemsReward(1));  // an item without a reward
    EXPECT_FALSE(CurrencyItemsController::GetCurrencyItemsReward(5));
    EXPECT_FALSE(CurrencyItemsController::GetCurrencyItemsConfig(5));
    EXPECT_EQ(CurrencyItemsController::GetAllCurrencyItemsConfig()->size(), 4u);
}

TEST_F(LevelAndCurrencyTablesTest, CurrencyLookUpsBeforeTheFileAnswerNoneAndAskAgainLater) {
    EXPECT_FALSE(CurrencyItemsController::GetAllCurrencyItemsConfig());
    EXPECT_FALSE(CurrencyItemsController::GetCurrencyItemsConfig(0));
    EXPECT_EQ(CurrencyItemsController::GetCurrencyItemsDetail("PROP")->size(), 0u);
    Load(AppConfig::Data().CurrencyItemsConfig, R"({"currencyItemsConfig":[{"Id":0,"Price":60}]})");
    ASSERT_TRUE(CurrencyItemsController::GetCurrencyItemsConfig(0));
    EXPECT_EQ(CurrencyItemsController::GetCurrencyItemsConfig(0)->Price, 60);
}

}  // namespace
}  // namespace game
