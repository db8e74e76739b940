// A chapter's difficulty: the judgement's lines in single precision on hand-made gift sets, and the
// gift set of a pack's chapter from the player's gifts and the level table.
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "game/Gifts/ElementManager.h"
#include "game/Gifts/UserElementManager.h"
#include "tests/support/level/ChapterPackagesBoot.h"

#include <memory>

namespace game {
namespace {

using testing_image_packs::ImagePackTest;

using Controller = ImagePackGameController;

std::shared_ptr<GameElementModel> Gift(int count, int singleExp, int exp) {
    auto gift = std::make_shared<GameElementModel>();
    gift->Count = count;
    gift->SingleExp = singleExp;
    gift->Exp = exp;
    return gift;
}

// Two gifts of `copies` pieces in all worth `exp` together, uncapped.
ElementController::GameElements Even(int copies, int exp) {
    return {Gift(copies / 2, 0, exp / 2), Gift(copies - copies / 2, 0, exp - exp / 2)};
}

TEST_F(ImagePackTest, TheJudgementsLinesAndTheirEdges) {
    struct Case {
        const char* what;
        ElementController::GameElements gifts;
        int threshold, need;
        Difficulty expected;
    };
    const Case cases[] = {
        // a = 1000, d = 60: e = 48, f = 10 (6 raised), Easy line 1181.5, Hard line 1616.
        {"below the Easy line", Even(60, 1000), 0, 1100, Difficulty::Easy},
        {"between the lines", Even(60, 1000), 0, 1500, Difficulty::Normal},
        {"on the Hard line", Even(60, 1000), 0, 1616, Difficulty::Normal},
        {"beyond the Hard line", Even(60, 1000), 0, 1700, Difficulty::Hard},
        // d = 300: f = 20 (30 lowered), e = 9, Hard line 2000 - 144 = 1856.
        {"many pieces, inside", Even(300, 1000), 0, 1856, Difficulty::Normal},
        {"many pieces, beyond", Even(300, 1000), 0, 1857, Difficulty::Hard},
        // d = 0: e = 0, Hard line 2a.
        {"no pieces, inside", {Gift(0, 0, 1000)}, 0, 2000, Difficulty::Normal},
        {"no pieces, beyond", {Gift(0, 0, 1000)}, 0, 2001, Difficulty::Hard},
        // a = 2000: the Easy line is exactly 2363 in single precision.
        {"exactly on the Easy line", Even(60, 2000), 0, 2363, Difficulty::Hard},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Controller::JudgeDifficulty("X", c.gifts, c.threshold, c.need), c.expected) << c.what;
    EXPECT_EQ(
        log_->Count("[GameDebug][ImagePackGameController]图包难度判断异常，图包Id:X，giftTotalExp:2000，"
                    "currentlevelNeedExp:2363",
                    engine::LogLevel::Warning),
        1);
    EXPECT_TRUE(log_->Contains("__EasyExpNum:1181.5，__HardExpNum:1616"));
}

TEST_F(ImagePackTest, TheCapHoldsEachEliminationOfAGiftWhoseThreePiecesGiveMore) {
    struct Case {
        int threshold;
        int counted;
    };
    // Nine pieces of 40: 360 in all, three eliminations of 120 each; beside it a gift without pieces,
    // which adds its 3 as they stand.
    const Case cases[] = {{50, 153}, {119, 360}, {120, 363}, {0, 363}};
    for (const Case& c : cases) {
        log_->Clear();
        (void)Controller::JudgeDifficulty("X", {Gift(9, 40, 360), Gift(0, 40, 3)}, c.threshold, 1);
        EXPECT_TRUE(log_->Contains("giftTotalExp:" + std::to_string(c.counted) + "，")) << c.threshold;
    }
}

// Gifts 1001 and 1002 at level 1 earn 10 a piece; the main level has three sub-levels of two kinds.
constexpr const char* kGiftRules = R"({
  "upgradeConfig":[{"Id":1,"Rarity":1,"MaxLevel":30,"InitialExp":10,"InitialCost":10,"CostIncrementStepValue":1,
                    "ExpIncrementStepValue":1}],
  "unlockConfig":[{"Id":0,"Type":0},{"Id":201,"Type":"Manual"},{"Id":701,"Type":7,"Value":1},
                  {"Id":702,"Type":7,"Value":2},{"Id":100000,"Type":16}]})";
constexpr const char* kCards = R"({"elementConfigModels":[
  {"Id":1001,"Sort":1,"ElementUpgradeId":1,"UnlockId":0},{"Id":1002,"Sort":2,"ElementUpgradeId":1,"UnlockId":0}]})";
constexpr const char* kLevels = R"({"gameLevel":[{"mainLevelId":1,"subLevel":[
  {"levelId":1,"totalModels":12,"modelTypes":2},{"levelId":2,"totalModels":18,"modelTypes":2},
  {"levelId":3,"totalModels":24,"modelTypes":2}]}]})";

class PackDifficultyTest : public ImagePackTest {
  protected:
    void SetUp() override {
        ImagePackTest::SetUp();
        Load(AppConfig::Data().GameCommonConfig, kGiftRules);
        Load(AppConfig::Data().ElementConfig, kCards);
        Load(AppConfig::Data().LevelConfig, kLevels);
        Load(AppConfig::Data().ChapterPackagesConfig, testing_image_packs::kPackages);
        Load(AppConfig::Data().ImagePackGameConfig, testing_image_packs::kPacks);
        testing_support::BootChapterPackages();
    }
    static int Pieces(const ElementController::GameElements& set) {
        int pieces = 0;
        for (const auto& gift : set) pieces += gift->Count;
        return pieces;
    }
};

TEST_F(PackDifficultyTest, AChaptersGiftsComeFromThePlayersGiftsAndTheLevelTable) {
    const ImagePackGameModel* pack = nullptr;
    auto set = Controller::GetImagePackGameDifficultyData("M1", &pack);
    ASSERT_TRUE(set && pack);
    EXPECT_EQ(pack->Id, "M1");
    ASSERT_EQ(set->size(), 2u);
    EXPECT_EQ((*set)[0]->UserElementData.Id, 1002);  // the role's favourite, worth double
    EXPECT_EQ((*set)[0]->SingleExp, 20);
    EXPECT_EQ(Pieces(*set), 12);
    // 1002's eliminations are held to 50 (two of them), 1001's give 30 each: 160 against 3 x 10.
    EXPECT_EQ(Controller::GetImagePackGameDifficulty("M1", 1), Difficulty::Easy);
    EXPECT_TRUE(log_->Contains("图包难度判断，图包Id:M1，giftTotalExp:160，currentlevelNeedExp:30"));
    auto level = Controller::GetImagePackGameSubLevelData("M1", true);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Difficulty, Difficulty::Easy);
    EXPECT_EQ(level->ElementExpThreshold, 50);

    // A complete pack deals its last chapter's gifts.
    Stand("M1", 4, -1);
    set = Controller::GetImagePackGameDifficultyData("M1");
    ASSERT_TRUE(set);
    EXPECT_EQ(Pieces(*set), 24);
}

TEST_F(PackDifficultyTest, WhatCannotBeJudgedIsEasyWithItsErrorLine) {
    struct Case {
        const char* pack;
        int chapter;
        const char* line;
    };
    const Case cases[] = {
        {"XX", 1, "[ImagePackGameController]查询图包游戏配置失败，图包Id:XX"},
        {"CUT", 1,
         "[ImagePackGameController]查询子关卡配置失败，图包Id:CUT，主关卡:0，子关卡:1"},  // no level
        {"M1", 4, "[GameDebug][ImagePackGameController]查询图包难度失败，图包Id:M1"},     // no chapter 4
        {"M1", 0, "[GameDebug][ImagePackGameController]查询图包难度失败，图包Id:M1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        log_->Clear();
        EXPECT_EQ(Controller::GetImagePackGameDifficulty(c.pack, c.chapter), Difficulty::Easy);
        EXPECT_TRUE(log_->Contains(c.line));
        EXPECT_TRUE(log_->Contains("[GameDebug][ImagePackGameController]查询图包难度失败，图包Id:"));
    }
    EXPECT_FALSE(Controller::GetImagePackGameDifficultyData("CUT"));
    // The recommended level of a chapter the list does not reach is 0, with a warning.
    EXPECT_EQ(Controller::GetImagePackGameRecommendedGiftLevel("M1", 3), 3);
    EXPECT_EQ(Controller::GetImagePackGameRecommendedGiftLevel("M1", 4), 0);
    EXPECT_EQ(Controller::GetImagePackGameRecommendedGiftLevel("CUT", 1), 0);
    EXPECT_EQ(
        log_->Count("[ImagePackGameController]查询图包游戏配置失败，图包Id:", engine::LogLevel::Warning), 2);
}

}  // namespace
}  // namespace game
