// The character page's role list: main packs of every role or theme in unlock order with the player's
// records, built from a small catalogue loaded the way the boot loads it.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Cache.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/Utils.h"
#include "game/Gifts/UnlockManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Roles/CharacterMainPageItemData.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/level/ChapterPackagesBoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Rule 0 is always met, 201 never (manual), 202 costs 50 coins (locked, type 2), 203 costs 10 gems.
constexpr const char* kRules = R"({"unlockConfig":[
    {"Id":0,"Type":0},{"Id":201,"Type":"Manual"},{"Id":202,"Type":2,"Value":50},{"Id":203,"Type":3,"Value":10}]})";

// B and A are playable (B sorts first), E stands at a chapter behind the coin rule, C's role is
// locked, D has no chapter package and F is a branch pack.
constexpr const char* kPacks = R"({"imagePackGame":[
    {"Id":"A","Sort":2,"RoleOrThemeId":"RA","SubLevelRes":[2,2],"SubLevelExp":[10,10],"SubLevelUnlock":[0,201]},
    {"Id":"C","Sort":0,"RoleOrThemeId":"RC","SubLevelRes":[1],"SubLevelExp":[10],"SubLevelUnlock":[0]},
    {"Id":"B","Sort":1,"RoleOrThemeId":"RB","SubLevelRes":[1],"SubLevelExp":[10],"SubLevelUnlock":[0]},
    {"Id":"D","Sort":0,"RoleOrThemeId":"RD","SubLevelRes":[1],"SubLevelExp":[10],"SubLevelUnlock":[0]},
    {"Id":"E","Sort":0,"RoleOrThemeId":"RE","SubLevelRes":[1,1],"SubLevelExp":[10,10],"SubLevelUnlock":[0,202]},
    {"Id":"F","Sort":0,"RoleOrThemeId":"RA","SubLevelRes":[1],"SubLevelExp":[10],"MainOrBranch":1,"UnlockId":201}],
  "roleOrTheme":[
    {"Id":"RA","NameLangKey":"Role.A","Rarity":2,"IsOnlyShow":false},{"Id":"RB","IsOnlyShow":false},
    {"Id":"RC","UnlockId":201,"IsOnlyShow":false},{"Id":"RD","IsOnlyShow":false},{"Id":"RE","IsOnlyShow":false}]})";

constexpr const char* kPackages = R"({"Packages":[
    {"Id":"A","PkgType":"role","Count":{"ChapterCount":2}},{"Id":"B","PkgType":"role","Count":{"ChapterCount":1}},
    {"Id":"C","PkgType":"role","Count":{"ChapterCount":1}},{"Id":"E","PkgType":"role","Count":{"ChapterCount":2}},
    {"Id":"F","PkgType":"role","Count":{"ChapterCount":1}}]})";

class RoleListTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Forget();
        Cache::ResetForTests();
    }
    void TearDown() override {
        Forget();
        RuntimeTest::TearDown();
    }
    static void Forget() {
        UnlockManager::Instance().ResetForTests();
        ImagePackGameManager::Instance().ResetForTests();
        UserImagePackGameManager::Instance().ResetCacheForTests();
    }

    template <class Loader>
    void Load(Loader& loader, const std::string& json) {
        engine::Storage::Prefs().SetString(loader.StorageKey(), json);
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }

    // The boot's order: rules, chapter packages, then the image packs, whose post-processing gives
    // the player every role whose rule is met, with its main pack.
    void Boot() {
        Load(AppConfig::Data().GameCommonConfig, kRules);
        Load(AppConfig::Data().ChapterPackagesConfig, kPackages);
        Load(AppConfig::Data().ImagePackGameConfig, kPacks);
        testing_support::BootChapterPackages();
    }

    static std::vector<std::string> PackIds(const std::vector<ImagePackGameDataUnlockInfo>& entries) {
        std::vector<std::string> ids;
        for (const auto& e : entries) ids.push_back(e.ImagePackGameModel.Id.value_or(""));
        return ids;
    }
};

TEST_F(RoleListTest, TheListHoldsEveryMainPackInUnlockOrderWithThePlayersRecords) {
    // E was played to its second chapter in an earlier run; the boot must not reset that.
    UserImagePackGameModel e;
    e.Id = "E";
    e.IsUnlocked = true;
    e.CurrentSubLevel = 2;
    engine::Storage::SaveGames().WriteText(LocalUserSGFKey::LocalUserImagePackGameDatas_SGFkey,
                                           Utils::ToJson(std::vector<UserImagePackGameModel>{e}));
    Boot();
    auto before = Cache::roleList;

    auto task = Cache::UpdateCacheRoleList();
    ASSERT_TRUE(task.IsCompleted());
    task.Result();

    ASSERT_NE(Cache::roleList, before);  // a new list object, not the old one refilled
    const auto& items = *Cache::roleList;
    ASSERT_EQ(items.size(), 4u);
    struct Row {
        const char* pack;
        const char* role;
        int sortIndex;
        UnlockType lockType;
        bool owned;
    };
    const Row expected[] = {
        {"B", "RB", 0, UnlockType::None, true},
        {"A", "RA", 0, UnlockType::None, true},
        {"E", "RE", 1, UnlockType::Coin, true},
        {"C", "RC", 2, UnlockType::Manual, false},
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].pack);
        const CharacterMainPageItemData& item = *items[i];
        EXPECT_EQ(item.index, static_cast<int>(i));
        EXPECT_FALSE(item.IsSelected);
        EXPECT_EQ(item.ImagePackGameDataUnlockInfo.ImagePackGameModel.Id, expected[i].pack);
        EXPECT_EQ(item.ImagePackGameDataUnlockInfo.UnlockSortIndex, expected[i].sortIndex);
        EXPECT_EQ(item.ImagePackGameDataUnlockInfo.UnlockDetail->UnlockType, expected[i].lockType);
        ASSERT_TRUE(item.RoleOrThemeModel);
        EXPECT_EQ(item.RoleOrThemeModel->Id, expected[i].role);
        EXPECT_EQ(item.UserRoleOrThemeGameModel.has_value(), expected[i].owned);
        if (item.UserRoleOrThemeGameModel) {
            EXPECT_EQ(item.UserRoleOrThemeGameModel->Id, expected[i].role);
        }
    }
    EXPECT_EQ(items[1]->RoleOrThemeModel->Rarity, Rarity::SSR);
    EXPECT_EQ(items[2]->ImagePackGameDataUnlockInfo.UnlockDetail->Value, 50);

    // Progress the boot must leave alone, and what it adds: the main packs of owned roles only.
    EXPECT_EQ(ImagePackGameController::GetUserImagePackGameConfig("E")->CurrentSubLevel, 2);
    EXPECT_TRUE(ImagePackGameController::GetUserImagePackGameConfig("A"));
    EXPECT_FALSE(ImagePackGameController::GetUserImagePackGameConfig("C"));
    EXPECT_FALSE(ImagePackGameController::GetUserImagePackGameConfig("F"));  // a branch behind a rule

    // Each role the player was given is marked new, on its own badge and on the roles tab.
    EXPECT_EQ(HongdianManager::Instance().GetHongdianCount("RoleOrTheme_RA"), 1);
    EXPECT_EQ(HongdianManager::Instance().GetHongdianCount("RoleOrTheme_RC"), 0);
    EXPECT_EQ(HongdianManager::Instance().GetHongdianCount("Roles"), 4);
}

TEST_F(RoleListTest, LockedRolesAreLeftOutUnlessAskedForAndOwningARoleUnlocksIt) {
    Boot();  // E starts at its first chapter now, which is open
    EXPECT_EQ(PackIds(ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(false)),
              (std::vector<std::string>{"E", "B", "A"}));

    // The role's rule is still unmet, but a role the player owns counts as unlocked.
    UserRoleOrThemeGameModel rc;
    rc.Id = "RC";
    UserImagePackGameManager::Instance().AddUserRoleOrTheme(rc);
    EXPECT_EQ(PackIds(ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(false)),
              (std::vector<std::string>{"C", "E", "B", "A"}));  // C and E tie: file order
}

TEST_F(RoleListTest, WithoutConfigurationTheListIsEmptyAndALaterLoadIsPickedUp) {
    auto task = Cache::UpdateCacheRoleList();
    ASSERT_TRUE(task.IsCompleted());
    task.Result();
    EXPECT_TRUE(Cache::roleList->empty());

    Boot();
    auto again = Cache::UpdateCacheRoleList();
    again.Result();
    EXPECT_EQ(Cache::roleList->size(), 4u);
}

TEST_F(RoleListTest, ACompletePackStandsAtItsLastChapterWithEveryResource) {
    Boot();
    struct Case {
        const char* what;
        int subLevel, resIndex;
        ImagePackGameController::Position expected;
    };
    const Case cases[] = {
        {"playing the second chapter", 2, 0, {2, 0, false, 2}},
        {"just past the last chapter", 3, -1, {2, 1, true, 2}},
        {"a save that ran further past it", 9, -1, {2, 1, true, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserImagePackGameModel* a = ImagePackGameController::GetUserImagePackGameConfig("A");
        ASSERT_TRUE(a);
        a->CurrentSubLevel = c.subLevel;
        a->CurrentResIndex = c.resIndex;
        auto p = ImagePackGameController::GetValidSubLevelAndResIndex("A");
        EXPECT_EQ(p.chapter, c.expected.chapter);
        EXPECT_EQ(p.resIndex, c.expected.resIndex);
        EXPECT_EQ(p.isComplete, c.expected.isComplete);
        EXPECT_EQ(p.resCount, c.expected.resCount);
        auto level = ImagePackGameController::GetImagePackGameSubLevelData("A", false);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->CurrentSubLevel, c.expected.chapter);
        EXPECT_EQ(level->IsComplete, c.expected.isComplete);
    }
    // D has no chapter package, so it has no level to start.
    EXPECT_FALSE(ImagePackGameController::GetImagePackGameSubLevelData("D", false));
}

}  // namespace
}  // namespace game
