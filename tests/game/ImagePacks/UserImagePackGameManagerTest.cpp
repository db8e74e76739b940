// The player's saved image-pack lists: first-run keys, progress that only moves forward, identities
// that are never duplicated, and what survives a restart.
#include "game/Core/EventManager.h"
#include "game/Core/LocalKeyData.h"
#include "game/Gifts/UserLevelUpgradeType.h"
#include "game/ImagePacks/UserImagePackGameManager.h"

#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

// A record with only its id set (the rest default).
template <class Record>
Record WithId(const char* id) {
    Record record;
    record.Id = id;
    return record;
}

class UserImagePackGameManagerTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Restart();
    }
    void TearDown() override {
        Restart();
        RuntimeTest::TearDown();
    }
    static void Restart() { UserImagePackGameManager::Instance().ResetCacheForTests(); }
    static UserImagePackGameManager& M() { return UserImagePackGameManager::Instance(); }

    static void AddPack(const std::string& id, int subLevel, int resIndex) {
        UserImagePackGameModel record;
        record.Id = id;
        record.CurrentSubLevel = subLevel;
        record.CurrentResIndex = resIndex;
        M().AddUserImagePackGame(record);
    }
};

TEST_F(UserImagePackGameManagerTest, AFirstReadSavesAnEmptyListUnderItsKey) {
    EXPECT_TRUE(M().GetAllUserRoleOrTheme().empty());
    auto stored =
        engine::Storage::SaveGames().ReadText(LocalUserSGFKey::LocalUserRoleOrThemeGameDatas_SGFkey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, "[]");
    // The other lists are not touched until they are read.
    EXPECT_FALSE(engine::Storage::SaveGames().Exists(LocalUserSGFKey::LocalUserCharacterPhotoDatas_SGFkey));
}

TEST_F(UserImagePackGameManagerTest, ProgressOnlyMovesForwardWithinTheCurrentChapter) {
    struct Case {
        const char* what;
        int subLevel, resIndex;
        bool accepted;
        int resIndexAfter;
    };
    const Case cases[] = {
        {"an earlier chapter", 2, 4, false, 1},          {"a later chapter", 4, 0, false, 1},
        {"a resource already unlocked", 3, 1, false, 1}, {"a jump over resources", 3, 4, true, 4},
        {"the same call again", 3, 4, false, 4},
    };
    AddPack("P", 3, 1);
    std::vector<UserLevelUpgradeType> grants;
    engine::Delegate<void(UserLevelUpgradeType)> grant([&](UserLevelUpgradeType t) { grants.push_back(t); });
    EventManager::OnUserLevelUpgradeEvent.Subscribe(grant);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<bool> answer;
        M().SaveCurrentSubLevel("P", c.subLevel, c.resIndex, [&](bool ok) { answer = ok; });
        EXPECT_EQ(answer, c.accepted);
        EXPECT_EQ(M().GetUserImagePackGame("P")->CurrentResIndex, c.resIndexAfter);
        EXPECT_EQ(M().GetUserImagePackGame("P")->CurrentSubLevel, 3);
    }
    std::optional<bool> missing;
    M().SaveCurrentSubLevel("nope", 1, 0, [&](bool ok) { missing = ok; });
    EXPECT_EQ(missing, false);
    EXPECT_EQ(grants, std::vector<UserLevelUpgradeType>{UserLevelUpgradeType::UnlockRes});  // one grant only

    M().UpdateCurrentSubLevel("P");
    EventManager::OnUserLevelUpgradeEvent.Unsubscribe(grant);
    Restart();  // what was saved, read back as the next run reads it
    EXPECT_EQ(M().GetUserImagePackGame("P")->CurrentSubLevel, 4);
    EXPECT_EQ(M().GetUserImagePackGame("P")->CurrentResIndex, -1);
}

TEST_F(UserImagePackGameManagerTest, AnExistingIdentityIsNeverAddedTwiceNorOverwritten) {
    AddPack("P", 2, 0);
    std::optional<bool> second;
    UserImagePackGameModel fresh;
    fresh.Id = "P";
    M().AddUserImagePackGame(fresh, [&](bool ok) { second = ok; });
    EXPECT_EQ(second, false);
    EXPECT_EQ(M().GetAllUserImagePackGame().size(), 1u);
    EXPECT_EQ(M().GetUserImagePackGame("P")->CurrentSubLevel, 2);

    std::vector<bool> answers;
    for (int i = 0; i < 2; ++i)
        M().AddCharacterIllustration("R", "I", [&](bool ok) { answers.push_back(ok); });
    M().AddCharacterIllustration("R2", "I", [&](bool ok) { answers.push_back(ok); });  // another role's
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));
    EXPECT_NE(M().GetUserCharacterIllustration("R", "I")->UnlockTime, engine::DateTime::MinValue());
    EXPECT_EQ(M().GetUserCharacterIllustrationByRoleId("R").size(), 1u);

    M().UpdateCharacterIllustrationLikeCount("X", "I", 5);  // not owned: nothing
    EXPECT_EQ(M().GetUserCharacterIllustrationLikeCount("X", "I"), 0);
}

TEST_F(UserImagePackGameManagerTest, ResourceLikesAreKeptOnlyForResourcesThePlayerHasReached) {
    // At chapter 2, resource 1. The preview hands a 0-based chapter index and a strip position (0 the
    // cover, k + 1 resource k): the newest resource and a finished chapter's later ones can be liked.
    AddPack("P", 2, 1);
    struct Case {
        const char* what;
        const char* pack;
        int chapterIndex, position;
        bool kept;
    };
    const Case cases[] = {
        {"no progress record", "Q", 0, 0, false},
        {"a chapter not reached", "P", 2, 0, false},
        {"a resource not reached", "P", 1, 3, false},
        {"a finished chapter's later resource", "P", 0, 5, true},
        {"the current chapter's cover", "P", 1, 0, true},
        {"the newest resource", "P", 1, 2, true},
    };
    for (const Case& c : cases)
        M().UpdateCharacterLevelCharIllustrationLikeCount(c.pack, c.chapterIndex, c.position, 7);
    M().UpdateCharacterLevelCharIllustrationLikeCount("P", 1, 2, 9);  // a stored like is overwritten, as given
    Restart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int expected = !c.kept ? 0 : (c.chapterIndex == 1 && c.position == 2 ? 9 : 7);
        EXPECT_EQ(M().GetUserCharacterLevelCharIllustrationLikeCount(c.pack, c.chapterIndex, c.position),
                  expected);
    }
}

TEST_F(UserImagePackGameManagerTest, MarkingAnUnlistedChildOfAnOwnedPhotoAddsIt) {
    M().UpdateCharacterPhotoChildDownloaded("R", "Ph", "c1", true);  // not owned: nothing
    M().AddCharacterPhoto("R", "Ph");
    EXPECT_FALSE(M().IsCharacterPhotoChildDownloaded("R", "Ph", "c1"));
    M().UpdateCharacterPhotoChildDownloaded("R", "Ph", "c1", true);
    Restart();
    EXPECT_TRUE(M().IsCharacterPhotoChildDownloaded("R", "Ph", "c1"));
    EXPECT_FALSE(M().IsCharacterPhotoChildDownloaded("R", "Ph", "c2"));
    EXPECT_EQ(M().GetUserCharacterPhoto("R", "Ph")->CharacterPhotoChildren->size(), 1u);
}

TEST_F(UserImagePackGameManagerTest, EveryChangeTheStoreRefusesAnswersFalseAndIsNotKeptSavedAnswer) {
    AddPack("P", 2, 0);
    UserRoleOrThemeGameModel role;
    role.Id = "R0";
    M().AddUserRoleOrTheme(role);
    auto& store = engine::Storage::SaveGames();
    std::vector<UserLevelUpgradeType> grants;
    engine::Delegate<void(UserLevelUpgradeType)> grant([&](UserLevelUpgradeType t) { grants.push_back(t); });
    EventManager::OnUserLevelUpgradeEvent.Subscribe(grant);
    struct Case {
        const char* what;
        const char* key;
        std::function<bool()> change;
    };
    auto answered = [](auto call) {
        std::optional<bool> answer;
        call([&answer](bool ok) { answer = ok; });
        return answer.value_or(true);
    };
    const Case cases[] = {
        {"a pack", LocalUserSGFKey::LocalUserImagePackGameDatas_SGFkey,
         [&] {
             return answered(
                 [](auto cb) { M().AddUserImagePackGame(WithId<UserImagePackGameModel>("Q"), cb); });
         }},
        {"a role", LocalUserSGFKey::LocalUserRoleOrThemeGameDatas_SGFkey,
         [&] {
             return answered(
                 [](auto cb) { M().AddUserRoleOrTheme(WithId<UserRoleOrThemeGameModel>("R"), cb); });
         }},
        {"an illustration", LocalUserSGFKey::LocalUserCharacterIllustrationDatas_SGFkey,
         [&] { return answered([](auto cb) { M().AddCharacterIllustration("R0", "I", cb); }); }},
        {"a photo set", LocalUserSGFKey::LocalUserCharacterPhotoDatas_SGFkey,
         [&] { return answered([](auto cb) { M().AddCharacterPhoto("R0", "Ph", cb); }); }},
        {"a resource", LocalUserSGFKey::LocalUserImagePackGameDatas_SGFkey,
         [&] { return answered([](auto cb) { M().SaveCurrentSubLevel("P", 2, 1, cb); }); }},
        {"a chapter", LocalUserSGFKey::LocalUserImagePackGameDatas_SGFkey,
         [&] { return M().UpdateCurrentSubLevel("P"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> before = store.ReadText(c.key);
        store.InjectFaults({0, 28 /* ENOSPC */, 0});
        EXPECT_FALSE(c.change());
        store.InjectFaults({});
        EXPECT_EQ(store.ReadText(c.key), before);
        // Memory holds what the store holds: the next save of the list carries none of it.
        ASSERT_TRUE(M().SaveUserImagePackGameDatas() && M().SaveUserRoleOrThemeGameDatas() &&
                    M().SaveCharacterIllustrationDatas() && M().SaveCharacterPhotoDatas());
        EXPECT_EQ(store.ReadText(c.key), before);
    }
    EventManager::OnUserLevelUpgradeEvent.Unsubscribe(grant);
    EXPECT_TRUE(grants.empty()) << "no experience for progress that was not saved";
    EXPECT_FALSE(M().GetUserImagePackGame("Q"));
    EXPECT_FALSE(M().GetUserRoleOrTheme("R"));
    EXPECT_FALSE(M().GetUserCharacterIllustration("R0", "I"));
    EXPECT_FALSE(M().GetUserCharacterPhoto("R0", "Ph"));
    EXPECT_EQ(M().GetUserImagePackGame("P")->CurrentSubLevel, 2);
    EXPECT_EQ(M().GetUserImagePackGame("P")->CurrentResIndex, 0);
}

}  // namespace
}  // namespace game
