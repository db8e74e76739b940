// Grants of the image packs that write more than one record: a role with its main pack, an
// illustration with the role page's choice of it. A write the store refuses undoes the whole grant,
// answers false and raises no badge.
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/UI/Layers/HomeTabName.h"
#include "tests/support/level/KilledAfterWrite.h"

#include <functional>

namespace game {
namespace {

using testing_image_packs::ImagePackTest;

// Grants a role and an illustration while the store refuses a write they need, then makes the same
// grants again with the store working. A refused grant is checked on four sides: the answer, what
// the controllers report as owned, the badge counts where the grant raises them, and the saved
// files against a snapshot taken just before. Restart separates the attempts, so a later grant
// works from what was saved and not from what an earlier attempt left in memory.
class ImagePackSavedAnswerTest : public ImagePackTest {
  protected:
    void SetUp() override {
        ImagePackTest::SetUp();
        Boot();
    }
    // Closes the store and drops the two pack managers' cached lists, so the next read has to come
    // from what was saved. HongdianManager is left as it is.
    static void Restart() {
        engine::Storage::Close();
        UserImagePackGameManager::Instance().ResetCacheForTests();
        UserImagePackManager::Instance().ResetForTests();
    }
    static int Badge(const std::string& key) { return HongdianManager::Instance().GetHongdianCount(key); }
};

TEST_F(ImagePackSavedAnswerTest, ARoleWhoseRoleOrMainPackIsNotSavedIsNotOwnedSavedAnswer) {
    // The store of the current run (a restart opens a new one).
    auto store = []() -> engine::SaveGameStore& { return engine::Storage::SaveGames(); };
    struct Case {
        const char* what;
        std::function<void()> fault;
    };
    const Case cases[] = {
        {"every write refused",
         [&] {
             store().InjectFaults({0, 28 /* ENOSPC */, 0});
         }},
        {"the main pack's progress refused",
         [&] { store().Protect(LocalUserSGFKey::LocalUserImagePackGameDatas_SGFkey); }},
        {"the main pack's ownership refused",
         [&] { store().Protect(LocalUserSGFKey::LocalUserImagePackDatas_SGFkey); }},
    };
    const std::string roleBadge = HongdianKeyController::GetRoleOrThemeKey("M2").value_or("");
    const std::string tabBadge(engine::json::EnumName(HomeTabName::Roles));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Taken after the restart and before the fault, so a difference at the end can only come
        // from the refused grant.
        const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
        const int tab = Badge(tabBadge);
        c.fault();
        // Starts empty so that a callback that did not run differs from one that answered false.
        // The check follows the call directly, so the callback has to run before
        // AddUserRoleOrTheme returns.
        std::optional<bool> answer;
        ImagePackGameController::AddUserRoleOrTheme("M2", true,
                                                    [&](bool ok, int, const std::string&) { answer = ok; });
        store().InjectFaults({});
        EXPECT_EQ(answer, false);
        EXPECT_FALSE(ImagePackGameController::GetUserRoleOrTheme("M2"));
        EXPECT_FALSE(ImagePackGameController::GetUserImagePackGameConfig("M2"));
        EXPECT_EQ(Badge(roleBadge), 0);
        // The tab's badge is compared with its earlier count and not with zero, so whatever it
        // showed before the grant does not matter.
        EXPECT_EQ(Badge(tabBadge), tab);
        EXPECT_EQ(testing_support::ClaimJournalFiles(), before);
    }
    // With the store writing again the same grant goes through, badges and all.
    Restart();
    std::optional<bool> answer;
    ImagePackGameController::AddUserRoleOrTheme("M2", true,
                                                [&](bool ok, int, const std::string&) { answer = ok; });
    EXPECT_EQ(answer, true);
    EXPECT_TRUE(ImagePackGameController::GetUserImagePackGameConfig("M2"));
    EXPECT_EQ(Badge(roleBadge), 1);
}

TEST_F(ImagePackSavedAnswerTest, AnIllustrationWhoseRolePageChoiceIsNotSavedIsNotOwnedSavedAnswer) {
    ASSERT_TRUE(ImagePackGameController::GetUserRoleOrTheme("M1"));
    ASSERT_FALSE(ImagePackGameController::GetUserCharacterIllustration("M1", "I1"));  // the list's first read
    auto& store = engine::Storage::SaveGames();
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    // Only the role page's record is protected; the illustration list has its own key and can
    // still be written. The illustration must be undone even though its own write is not the one
    // refused.
    store.Protect(LocalUserSGFKey::LocalUserRoleOrThemeGameDatas_SGFkey);
    EXPECT_FALSE(ImagePackGameController::AddCharacterIllustration("M1", "I1", 0, true));
    EXPECT_FALSE(ImagePackGameController::GetUserCharacterIllustration("M1", "I1"));
    EXPECT_EQ(ImagePackGameController::GetUserRoleOrTheme("M1")->CharacterIllustrationId, "");
    EXPECT_EQ(testing_support::ClaimJournalFiles(), before);
    // The local store reference belongs to the run closed here and must not be used after this
    // line.
    Restart();
    EXPECT_TRUE(ImagePackGameController::AddCharacterIllustration("M1", "I1", 0, true));
    EXPECT_EQ(ImagePackGameController::GetUserRoleOrTheme("M1")->CharacterIllustrationId, "I1");
}

}  // namespace
}  // namespace game
