// The owners of the player's small records answer what the store saved: each change, once with the
// store refusing every write and once with it working. A list change not saved is put back in memory;
// the player's game data keeps a change for the save retry, except a lucky-star free use, which is not
// taken.
#include "game/Core/LocalKeyData.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/ImagePacks/UserImagePackManager.h"

#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {
namespace {

// Runs a table of changes through the three managers that hold the player's records, first with
// writes refused and then with the store working, and compares the manager's answer with the text
// saved under the change's key. SetUp creates the pack, illustration, photo set and ownership that
// the changes need. The rows share one player and run in order, so a row starts from what the
// earlier ones saved. At the end the caches are dropped and the results read back from the store.
class OwnerAnswersTheStore : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Forget();
        // What the changes below work on: a pack in progress and owned, a role's illustration and photo
        // set, a chapter resource reached.
        UserImagePackGameModel pack;
        pack.Id = "P";
        // The progress decides which chapters can take likes: with this value chapters 0 and 1 are
        // accepted below, while chapter 4 is refused as not reached.
        pack.CurrentSubLevel = 2;
        pack.CurrentResIndex = 1;
        Packs().AddUserImagePackGame(pack);
        Packs().AddCharacterIllustration("P", "I");
        Packs().AddCharacterPhoto("P", "Ph");
        ImagePackGameModel owned;
        owned.Id = "P";
        ASSERT_TRUE(Owned().AddUserImagePackOnUnlock(owned, UnlockType::None));
        // Chapter 0 gets a like record here, so the "resource likes" row changes an existing
        // record, while "new resource likes" has to add one for chapter 1.
        ASSERT_TRUE(Packs().UpdateCharacterLevelCharIllustrationLikeCount("P", 0, 1, 1));
        ASSERT_TRUE(Game().SaveUserGameData());
    }
    void TearDown() override {
        // Faults are lifted before the rest of the teardown, so a test that ended with one set
        // does not leave the store refusing writes.
        engine::Storage::SaveGames().InjectFaults({});
        Forget();
        RuntimeTest::TearDown();
    }
    // Clears memory only; the saved files stay, which lets a test use this as a restart.
    static void Forget() {
        UserImagePackGameManager::Instance().ResetCacheForTests();
        UserImagePackManager::Instance().ResetForTests();
        PlayerGameDataManager::ResetCacheForTests();
    }
    static UserImagePackGameManager& Packs() { return UserImagePackGameManager::Instance(); }
    static UserImagePackManager& Owned() { return UserImagePackManager::Instance(); }
    static PlayerGameDataManager& Game() { return PlayerGameDataManager::Instance(); }
    // A key with nothing saved gives an empty optional, which differs from a key saved with empty
    // text.
    static std::optional<std::string> Stored(const char* key) {
        return engine::Storage::SaveGames().ReadText(key);
    }
    // Writes every list of these owners from memory.
    static bool SaveAll() {
        return Packs().SaveUserImagePackGameDatas() && Packs().SaveCharacterIllustrationDatas() &&
               Packs().SaveUserImagePackGameCharacterIllustrationDatas() &&
               Packs().SaveCharacterPhotoDatas() && Owned().SaveUserImagePackDatas();
    }
};

TEST_F(OwnerAnswersTheStore, EveryChangeAnswersWhatTheStoreSavedWithAFailingAndAWorkingStore) {
    using Keys = LocalUserSGFKey;
    struct Case {
        const char* owner;
        const char* key;
        std::function<bool()> change;
        bool putBack;  // a change not saved leaves memory as the store holds it
    };
    const Case cases[] = {
        {"pack unlock", Keys::LocalUserImagePackGameDatas_SGFkey,
         [] { return Packs().UnlockImagePackGame("P"); }, true},
        {"game plays", Keys::LocalUserImagePackGameDatas_SGFkey, [] { return Packs().AddGamePlay("P"); },
         true},
        {"illustration likes", Keys::LocalUserCharacterIllustrationDatas_SGFkey,
         [] { return Packs().UpdateCharacterIllustrationLikeCount("P", "I", 7); }, true},
        {"resource likes", Keys::LocalUserImagePackGameCharacterIllustrationDatas_SGFkey,
         [] { return Packs().UpdateCharacterLevelCharIllustrationLikeCount("P", 0, 1, 5); }, true},
        {"new resource likes", Keys::LocalUserImagePackGameCharacterIllustrationDatas_SGFkey,
         [] { return Packs().UpdateCharacterLevelCharIllustrationLikeCount("P", 1, 1, 2); }, true},
        {"photo likes", Keys::LocalUserCharacterPhotoDatas_SGFkey,
         [] { return Packs().UpdateCharacterPhotoLikeCount("P", "Ph", 3); }, true},
        {"photo part downloaded", Keys::LocalUserCharacterPhotoDatas_SGFkey,
         [] { return Packs().UpdateCharacterPhotoChildDownloaded("P", "Ph", "c1", true); }, true},
        {"open times", UserImagePackManager::kSaveKey, [] { return Owned().AddOpenTimes("P"); }, true},
        {"rating", UserImagePackManager::kSaveKey, [] { return Owned().AddImagePackRating("P", 4); }, true},
        {"withdrawn pack", UserImagePackManager::kSaveKey,
         [] { return Owned().SetImagePackInvalid("P", 1, 20); }, true},
        {"lucky star free use", LocalKeyData::UserGameData,
         [] { return Game().TryConsumeLuckyStarFreeUse(2); }, true},
        {"pack now played", LocalKeyData::UserGameData,
         [] { return Game().SetCurrentPlayImgpackData(std::make_shared<ImgPackageData>()); }, false},
        {"discount photos", LocalKeyData::UserGameData, [] { return Game().SetCurrentDiscountPhotos({}); },
         false},
        {"music switch", LocalKeyData::UserGameData, [] { return Game().SetAudioOn(false); }, false},
        {"player name", LocalKeyData::UserData, [] { return Game().SetUserData("Ann"); }, false},
    };
    auto& store = engine::Storage::SaveGames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        // Read anew for each row, because earlier rows may have changed the text under the same
        // key.
        const std::optional<std::string> before = Stored(c.key);
        const int freeUses = Game().GetLuckyStarFreeUsesRemaining(2);
        store.InjectFaults({0, ENOSPC, 0});
        EXPECT_FALSE(c.change()) << "the store refused the write";
        // Lifted before the next checks, which need a store that can write; otherwise an unchanged
        // file would prove nothing about memory.
        store.InjectFaults({});
        EXPECT_EQ(Stored(c.key), before);
        // A refused change left in memory would not show in the file until a later save. Saving
        // everything now brings it out: the text must still equal the old one. Rows with putBack
        // false are left out because their change stays in memory and such a save would rightly
        // write it.
        if (c.putBack) {
            // The next save of the list carries none of it.
            ASSERT_TRUE(SaveAll());
            ASSERT_TRUE(Game().SaveUserGameData());
            EXPECT_EQ(Stored(c.key), before);
            EXPECT_EQ(Game().GetLuckyStarFreeUsesRemaining(2), freeUses);
        }
        // For the rows that keep their change, memory already holds the new value here. Setting
        // the music switch to false again, for instance, must still write it and not be skipped as
        // no change.
        EXPECT_TRUE(c.change()) << "the store took the write";
        EXPECT_NE(Stored(c.key), before);
    }
    // After a restart the working store's changes are there.
    Forget();
    // The row asked for a play twice, but the refused one was put back, so one is counted. The
    // open times below follow the same rule.
    EXPECT_EQ(Packs().GetUserImagePackGame("P")->GamePlays, 1);
    EXPECT_EQ(Packs().GetUserCharacterIllustrationLikeCount("P", "I"), 7);
    // The number passed replaces the old count: 1 from SetUp and then 5 gives 5, not 6.
    EXPECT_EQ(Packs().GetUserCharacterLevelCharIllustrationLikeCount("P", 0, 1), 5);
    EXPECT_EQ(Packs().GetUserCharacterPhotoLikeCount("P", "Ph"), 3);
    EXPECT_TRUE(Packs().IsCharacterPhotoChildDownloaded("P", "Ph", "c1"));
    EXPECT_EQ(Owned().GetUserImagePack("P")->OpenTimes, 1);
    // Ratings are added to the stored sum, so a refused rating left in memory would have made this
    // 8.
    EXPECT_EQ(Owned().GetUserImagePack("P")->ImagePackRating, 4);
    EXPECT_TRUE(Owned().GetUserImagePack("P")->IsInvalid);
    // Only the accepted use is taken; the refused attempt cost the player nothing.
    EXPECT_EQ(Game().GetLuckyStarFreeUsesRemaining(2), 1);
    EXPECT_EQ(Game().userData()->Name, std::optional<std::string>("Ann"));
}

// Q is neither in progress nor owned, and P has no illustration or photo set called "none". These
// calls must answer false with the store working, so false can mean that the thing is missing as
// well as that a write was refused.
TEST_F(OwnerAnswersTheStore, AChangeOfAThingNotHeldAnswersFalseAndWritesNothing) {
    const auto packs = Stored(LocalUserSGFKey::LocalUserImagePackGameDatas_SGFkey);
    EXPECT_FALSE(Packs().UnlockImagePackGame("Q"));
    EXPECT_FALSE(Packs().AddGamePlay("Q"));
    EXPECT_FALSE(Packs().UpdateCharacterIllustrationLikeCount("P", "none", 1));
    EXPECT_FALSE(Packs().UpdateCharacterPhotoChildDownloaded("P", "none", "c1", true));
    // P itself is in progress, so this is refused for the chapter and not for the pack.
    EXPECT_FALSE(Packs().UpdateCharacterLevelCharIllustrationLikeCount("P", 4, 1, 1))
        << "a chapter not reached";
    EXPECT_FALSE(Owned().AddOpenTimes("Q"));
    // Comparing the text also shows that the failed calls did not create a progress record for Q.
    EXPECT_EQ(Stored(LocalUserSGFKey::LocalUserImagePackGameDatas_SGFkey), packs);
}

}  // namespace
}  // namespace game
