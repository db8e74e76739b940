// The image-pack facade over a small catalogue: what can be played and owned, packs by player level,
// saving stars, completing chapters and packs, the unlocked media ids, selecting a pack, and saved
// positions the configuration no longer reaches.
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "game/Config/ConfigurationManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/Gifts/LocalUserLevelManager.h"
#include "game/Core/LocalKeyData.h"
#include "game/ImagePacks/ImagePackInStoreController.h"

#include "engine/storage/Storage.h"

#include <optional>
#include <stdexcept>
#include <string_view>

namespace game {
namespace {

using testing_image_packs::ImagePackTest;

using Controller = ImagePackGameController;

TEST_F(ImagePackTest, NullEntriesStayNoneAndAreSkippedWithALine) {
    Boot();
    for (const char* list : {"imagePackGame", "roleOrTheme"})
        EXPECT_EQ(log_->Count(
                      std::string("[ConfigDataLoader] ImagePackGameConfigurationLoader found null item in ") +
                          list + " list",
                      engine::LogLevel::Warning),
                  1)
            << list;
    EXPECT_EQ(log_->Count("left out"), 0);  // kept as none by the reader, not dropped with an error
    for (const ImagePackGameModel& pack : Controller::GetAllImagePackGameConfigs()) EXPECT_TRUE(pack.Id);
    for (const RoleOrThemeModel& role : Controller::GetAllRoleOrTheme()) EXPECT_TRUE(role.Id);
    EXPECT_EQ(Controller::GetAllImagePackGameConfigs().size(), 9u);
    EXPECT_EQ(Controller::GetAllRoleOrTheme().size(), 7u);
    EXPECT_EQ(AppConfig::Data().ImagePackGameConfig.GetImagePackGameConfig().size(), 10u);  // as it came
}

TEST_F(ImagePackTest, WhetherARolesMainPackCanBePlayedAndWhichRuleSays) {
    Boot();
    Stand("M1", 3, -1);  // its third chapter waits for the manual rule
    struct Case {
        const char* what;
        const char* role;
        bool isMainCharacterUnlock;
        int whichUnlock;
        UnlockType type;
        bool unlocked;
    };
    const Case cases[] = {
        {"a role that is not configured", "XX", true, -1, UnlockType::StayTuned, false},
        {"a role without a main pack", "NOMAIN", true, 0, UnlockType::None, true},
        {"a main pack without level data", "NP", true, 0, UnlockType::None, true},
        {"a locked role", "M2", true, 0, UnlockType::Manual, false},
        {"the current chapter's rule", "M1", true, 2, UnlockType::Manual, false},
        {"the role's rule when the chapter is not asked", "M1", false, 0, UnlockType::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Controller::CanPlay answer =
            Controller::GetRoleOrThemeMainCanPlayConfig(c.role, c.isMainCharacterUnlock);
        EXPECT_EQ(answer.whichUnlock, c.whichUnlock);
        ASSERT_TRUE(answer.detail);
        EXPECT_EQ(answer.detail->UnlockType, c.type);
        EXPECT_EQ(answer.detail->IsUnlock, c.unlocked);
    }
    // M1's chapter is locked, M2's role, and NP has no package to play.
    EXPECT_EQ(IdsOf(Controller::GetAllRoleOrThemeMainCanPlayConfigs()),
              (std::vector<std::string>{"Guide", "CUT"}));
}

TEST_F(ImagePackTest, WhatThePlayerOwnsOfARole) {
    Boot();
    struct Case {
        const char* role;
        RoleOwnStatus status;
    };
    const Case cases[] = {
        {"M2", RoleOwnStatus::NotOwn},              // locked, no record
        {"NOMAIN", RoleOwnStatus::CanNotPlayMain},  // owned, no pack carries its id
        {"M1", RoleOwnStatus::CanPlayMain},         // owned with its main pack
        {"XX", RoleOwnStatus::NotOwn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Controller::GetRoleOrThemeMainOwnConfig(c.role), c.status) << c.role;
    // The display-only role sorts after the others of its kind.
    std::vector<const RoleOrThemeModel*> roles = Controller::GetAllRoleOrTheme(PkgType::Role);
    ASSERT_EQ(roles.size(), 6u);
    EXPECT_EQ(roles.back()->Id, "SHOW");
    EXPECT_EQ(roles[4]->Id, "M2");  // the one role not owned comes last among the playable ones
}

TEST_F(ImagePackTest, TheLockListsHoldWhatThePlayerHasNoRecordOfAndNeverTheGuidePack) {
    Boot();
    std::vector<std::string> packs;
    for (const ImagePackGameModel& pack : Controller::GetAllLockImagePackGameConfigs())
        packs.push_back(*pack.Id);
    // B2 and M2 wait for the manual rule, B5 for a ready configuration, B4 for its role.
    EXPECT_EQ(packs, (std::vector<std::string>{"B2", "B5", "M2", "B4"}));
    auto roleIds = [](const std::vector<RoleOrThemeModel>& roles) {
        std::vector<std::string> ids;
        for (const RoleOrThemeModel& role : roles) ids.push_back(*role.Id);
        return ids;
    };
    // The tutorial's role is owned by the tutorial alone, so it stays among the locked ones here.
    EXPECT_EQ(roleIds(Controller::GetAllLockRoleOrThemeConfigs(false)),
              (std::vector<std::string>{"Guide", "M2"}));
    EXPECT_EQ(roleIds(Controller::GetAllLockRoleOrThemeConfigs(true)),
              (std::vector<std::string>{"Guide", "M2"}));
}

TEST_F(ImagePackTest, PacksByPlayerLevelNeedAChapterBehindTheLevelsRuleAndAnOpenRole) {
    Boot();
    struct Case {
        int level;
        std::vector<std::string> packs;
    };
    const Case cases[] = {
        {1, {"B1"}},        // B1's first chapter
        {2, {"B1", "B2"}},  // B2's own rule is not asked
        {3, {}},            // no rule names level 3
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdsOf(Controller::GetImagePackGameByUserLevel(c.level)), c.packs) << "level " << c.level;
}

TEST_F(ImagePackTest, AStarIsSavedForTheCurrentChapterOnlyAndNeverBackwards) {
    Boot();
    Cache::Game_cache::current_ImagePackGameId = "M1";
    struct Case {
        const char* what;
        int subLevel, resIndex;
        bool saved;
        int resIndexAfter;
    };
    const Case cases[] = {
        {"skipping resources 0 and 1", 1, 2, true, 2},
        {"resource 1 afterwards", 1, 1, false, 2},
        {"another chapter", 2, 0, false, 2},
        {"an index past the chapter's count", 1, 3, false, 2},
        {"a chapter the pack does not have", 4, 0, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<bool> answer;
        Controller::SaveCurrentSubLevel("M1", c.subLevel, c.resIndex, [&](bool ok) { answer = ok; });
        EXPECT_EQ(answer, c.saved);
        EXPECT_EQ(Controller::GetUserImagePackGameConfig("M1")->CurrentResIndex, c.resIndexAfter);
    }
    EXPECT_EQ(Cache::Game_cache::HasUnlockResIndex, 2);
    EXPECT_EQ(log_->Count("[GameDebug][ImagePackGameController]之前已经解锁该资源，图包Id:M1",
                          engine::LogLevel::Warning),
              2);
}

TEST_F(ImagePackTest, AChapterIsWonOnceAndTheLastOneCompletesThePackForGood) {
    Boot();
    struct Step {
        const char* what;
        int saveSubLevel, saveResIndex;  // 0: no save first
        LevelCompleteStatus status;
        int subLevelAfter, resIndexAfter;
    };
    const Step steps[] = {
        {"the first chapter's three resources", 1, 2, LevelCompleteStatus::SubLevelComplete, 2, -1},
        {"asked again", 0, 0, LevelCompleteStatus::NotComplete, 2, -1},
        {"half of the second", 2, 0, LevelCompleteStatus::NotComplete, 2, 0},
        {"the second", 2, 1, LevelCompleteStatus::SubLevelComplete, 3, -1},
        {"the last", 3, 1, LevelCompleteStatus::LevelComplete, 4, -1},
        {"asked again", 0, 0, LevelCompleteStatus::LevelComplete, 4, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.saveSubLevel > 0) Controller::SaveCurrentSubLevel("M1", s.saveSubLevel, s.saveResIndex);
        EXPECT_EQ(Controller::CheckLevelCompleteStatus("M1"), s.status);
        const UserImagePackGameModel* record = Controller::GetUserImagePackGameConfig("M1");
        EXPECT_EQ(record->CurrentSubLevel, s.subLevelAfter);
        EXPECT_EQ(record->CurrentResIndex, s.resIndexAfter);
    }
    EXPECT_TRUE(Controller::IsLevelComplete("M1"));
    EXPECT_EQ(Controller::GetUserImagePackGameConfig("M1")->CurrentSubLevel, 4);
    const Controller::Position p = Controller::GetValidSubLevelAndResIndex("M1");
    EXPECT_EQ(p.chapter, 3);
    EXPECT_EQ(p.resIndex, 1);
    EXPECT_TRUE(p.isComplete);
    EXPECT_EQ(Controller::CheckLevelCompleteStatus("XX"), LevelCompleteStatus::NotComplete);
}

TEST_F(ImagePackTest, TheLastChaptersCompletionSavedAtTheSecondTryAnswersThePackComplete) {
    Boot();
    Stand("M1", 3, 1);  // the last chapter's last resource
    // The first write of the pack list fails (a full disk for a moment), the next one goes through.
    int writes = 0;
    engine::Storage::SaveGames().ObserveWritesForTests([&writes](std::string_view key) {
        if (key == LocalUserSGFKey::LocalUserImagePackGameDatas_SGFkey && ++writes == 1)
            throw std::runtime_error("disk full for a moment");
    });
    const LevelCompleteStatus status = Controller::CheckLevelCompleteStatus("M1");
    engine::Storage::SaveGames().ObserveWritesForTests({});
    ASSERT_GE(writes, 2);
    EXPECT_EQ(Controller::GetUserImagePackGameConfig("M1")->CurrentSubLevel, 4) << "the completion is saved";
    EXPECT_EQ(status, LevelCompleteStatus::LevelComplete) << "the pack is complete, not a chapter";
}

TEST_F(ImagePackTest, TheUnlockedMediaAndTheirCounts) {
    Boot();
    Stand("M1", 2, 1);
    EXPECT_EQ(Controller::GetUnlockedResId("M1"),
              (std::vector<std::string>{"1_0", "1_1", "1_2", "1_3", "2_0", "2_1", "2_2"}));
    struct Case {
        int subLevel;
        int unlocked, total;
    };
    const Case cases[] = {{0, 5, 7}, {1, 3, 3}, {2, 2, 2}, {3, 0, 2}, {4, 0, 0}};
    for (const Case& c : cases) {
        const Controller::ResCount count = Controller::GetUnlockedResCount("M1", c.subLevel);
        EXPECT_EQ(count.unlocked, c.unlocked) << c.subLevel;
        EXPECT_EQ(count.total, c.total) << c.subLevel;
    }
    struct Chapter {
        int subLevel;
        int resCount, lastUnlocked;
        bool complete;
    };
    const Chapter chapters[] = {{1, 3, 2, true}, {2, 2, 1, false}, {3, 2, -1, false}, {4, 0, -1, false}};
    for (const Chapter& c : chapters) {
        const Controller::SubLevelData data = Controller::GetSubLevelData("M1", c.subLevel);
        EXPECT_EQ(data.resCount, c.resCount) << c.subLevel;
        EXPECT_EQ(data.lastUnlockedIndex, c.lastUnlocked) << c.subLevel;
        EXPECT_EQ(data.isChapterComplete, c.complete) << c.subLevel;
    }
    EXPECT_TRUE(Controller::GetUnlockedResId("M2").empty());  // no record
}

TEST_F(ImagePackTest, SelectingAPackAddsItWhenItsRulesAllowAndMakesItCurrent) {
    Boot();
    auto current = [] {
        auto data = UserGameDataController::GetUserGameData()->imgPackData;
        return data ? data->PackageId : std::string();
    };
    auto select = [](const std::string& id) {
        ImgPackageData data;
        data.PackageId = id;
        std::pair<bool, bool> answer{true, true};
        Controller::HanldeImagePackGame(data, [&](bool configured, bool added) {
            answer = {configured, added};
        });
        return answer;
    };
    struct Case {
        const char* what;
        const char* pack;
        std::pair<bool, bool> answer;
        const char* currentAfter;
    };
    const Case first[] = {
        {"a pack that is not configured", "XX", {false, false}, ""},
        {"a pack behind its own rule", "B2", {true, false}, ""},
        {"a pack whose role is still locked", "B4", {true, false}, ""},
        {"a pack the player has", "M1", {true, false}, "M1"},
    };
    for (const Case& c : first) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(select(c.pack), c.answer);
        EXPECT_EQ(current(), c.currentAfter);
    }
    EXPECT_FALSE(Controller::GetUserImagePackGameConfig("B2"));
    EXPECT_FALSE(Controller::GetUserImagePackGameConfig("B4"));
    EXPECT_EQ(select("B5"), std::make_pair(true, false));  // player level 1 is not known yet

    // Once its rule holds, the pack is added on selection, becomes current and its chapter is preloaded.
    AppConfig::Manager().MarkReadyForTesting();
    LocalUserLevelManager::Instance().GrowExp(100);  // from level 0 to 1
    EXPECT_EQ(select("B5"), std::make_pair(true, true));
    EXPECT_EQ(current(), "B5");
    EXPECT_TRUE(Controller::GetUserImagePackGameConfig("B5"));
    // The chapter's list is loaded through the package, unlocked first.
    EXPECT_TRUE(engine::Runtime::PumpUntil(
        [&] { return log_->Contains("[ImagePackGameController]加载资源，图包Id:B5，子关卡:1"); }, 10.0));
    EXPECT_EQ(ImagePackInStoreController::GetUserImagePackConfig("B5")->UnlockType, UnlockType::UserLevel);

    // A role won outright brings its main pack although the pack's own rule is unmet; that pack can be
    // selected like any other the player holds.
    Controller::UnlockRoleOrTheme("M2");
    EXPECT_EQ(select("M2"), std::make_pair(true, false));
    EXPECT_EQ(current(), "M2");
    EXPECT_EQ(ImagePackInStoreController::GetUserImagePackConfig("M2")->UnlockType, UnlockType::Manual);
}

TEST_F(ImagePackTest, ASavePastACutPackReadsCompleteAndIsNeverWrittenBackSmaller) {
    Boot();
    // CUT lists three chapters' resources but two chapters' experience: it plays two, said at load.
    EXPECT_EQ(log_->Count("[ImagePackGameConfigurationLoader] Pack CUT: SubLevelRes has 3 chapters and "
                          "SubLevelExp 2; the pack plays 2",
                          engine::LogLevel::Warning),
              1);
    EXPECT_EQ(log_->Count("[ImagePackGameConfigurationLoader] Pack"), 1);

    Stand("CUT", 3, 5);  // an earlier run reached the third chapter
    const Controller::Position p = Controller::GetValidSubLevelAndResIndex("CUT");
    EXPECT_EQ(p.chapter, 2);
    EXPECT_EQ(p.resIndex, 1);
    EXPECT_TRUE(p.isComplete);
    EXPECT_EQ(p.resCount, 2);
    EXPECT_EQ(Controller::CheckLevelCompleteStatus("CUT"), LevelCompleteStatus::LevelComplete);
    EXPECT_TRUE(Controller::IsLevelComplete("CUT"));
    EXPECT_EQ(Controller::GetUnlockedResId("CUT"),
              (std::vector<std::string>{"1_0", "1_1", "1_2", "2_0", "2_1", "2_2"}));
    EXPECT_EQ(Controller::GetUnlockedResCount("CUT", 0).unlocked, 4);
    std::optional<bool> saved;
    Controller::SaveCurrentSubLevel("CUT", 3, 0, [&](bool ok) { saved = ok; });
    EXPECT_EQ(saved, false);
    auto level = Controller::GetImagePackGameSubLevelData("CUT", false);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->CurrentSubLevel, 2);
    EXPECT_TRUE(level->IsComplete);
    EXPECT_EQ(Controller::GetUserImagePackGameConfig("CUT")->CurrentSubLevel, 3);  // left as saved

    // A resource index past its chapter's count reads as a complete chapter.
    Stand("M1", 1, 9);
    EXPECT_EQ(Controller::GetValidSubLevelAndResIndex("M1").resIndex, 2);
    EXPECT_EQ(Controller::CheckLevelCompleteStatus("M1"), LevelCompleteStatus::SubLevelComplete);
    EXPECT_EQ(Controller::GetUserImagePackGameConfig("M1")->CurrentSubLevel, 2);
}

TEST_F(ImagePackTest, ChapterMediaComeByChapterIndexAndFailWithTheirLines) {
    Boot();
    std::vector<std::string> seen;
    auto keep = [&](bool ok, const std::optional<ImgPackageItem>& item) {
        seen.push_back(ok && item ? item->Id : std::string("-"));
    };
    Controller::GetChapterCover("M1", 0, keep);
    Controller::GetChapterItem("M1", 1, 1, keep);
    Controller::GetChapterItem("M1", 1, 2, keep);  // past the chapter's items
    Controller::GetChapterCover("M1", 5, keep);
    Controller::UnlockChapterItem("M1", 0, 2, keep);
    // The unlock looks at the stored files on a worker thread before it answers.
    EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return seen.size() == 5; }, 10.0));
    EXPECT_EQ(seen, (std::vector<std::string>{"M1###1###cover", "M1###2###1", "-", "-", "M1###1###2"}));
    EXPECT_TRUE(
        log_->Contains("[GameDebug][ImagePackGameController]查询资源失败，图包Id:M1，子关卡:2，资源索引:2"));
    EXPECT_TRUE(
        log_->Contains("[GameDebug][ImagePackGameController]查询章节资源封面失败，图包Id:M1，子关卡:6"));

    std::optional<std::size_t> items;
    Controller::GetChapterItems("M1", 0, [&](bool ok, const auto& list) { items = ok ? list->size() : 0; });
    EXPECT_EQ(items, 3u);
    // The pack's picture is its current chapter's cover; a pack without a package never answers.
    Stand("M1", 2, 0);
    std::string shown;
    Controller::GetShouldShowRes("M1",
                                 [&](bool, const std::optional<ImgPackageItem>& item) { shown = item->Id; });
    EXPECT_EQ(shown, "M1###2###cover");
    bool answered = false;
    Controller::GetShouldShowRes("NP", [&](bool, const auto&) { answered = true; });
    EXPECT_FALSE(answered);

    // The level's loading page shows the package's cover picture.
    Cache::Game_cache::current_ImagePackGameId = "M1";
    std::string cover;
    Controller::GetUnlockedSubLevelRes(
        true, [&](bool ok, const std::string& url, auto) { cover = ok ? url : "-"; });
    EXPECT_EQ(cover, "m1.png");
}

}  // namespace
}  // namespace game
