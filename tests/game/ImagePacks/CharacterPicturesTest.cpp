// The rules of the character pictures: when an illustration or a photo set may be recorded, which
// illustration a role shows first, and the photo store's combined list.
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "game/Roles/RoleAddressableManager.h"

#include <memory>

namespace game {
namespace {

using testing_image_packs::ImagePackTest;
using Controller = ImagePackGameController;

class CharacterPicturesTest : public ImagePackTest {
  protected:
    void SetUp() override {
        ImagePackTest::SetUp();
        Boot();  // the player owns M1 (free), not M2 (manual rule 201)
    }
};

TEST_F(CharacterPicturesTest, AnIllustrationIsRecordedOnceAndTheFirstBecomesTheShownOne) {
    ASSERT_TRUE(Controller::GetUserRoleOrTheme("M1"));
    Controller::AddCharacterIllustration("M1", "I1", 201, false);  // rule not met: nothing, silently
    EXPECT_FALSE(Controller::GetUserCharacterIllustration("M1", "I1"));
    EXPECT_FALSE(log_->Contains("[ImagePackGameController]"));

    Controller::AddCharacterIllustration("M1", "I1", 0, false);
    Controller::AddCharacterIllustration("M1", "I1", 0, false);
    Controller::AddCharacterIllustration("M1", "I2", 201, true);  // forced
    EXPECT_EQ(Controller::GetUserCharacterIllustrationByRoleId("M1").size(), 2u);
    EXPECT_EQ(Controller::GetUserRoleOrTheme("M1")->CharacterIllustrationId, "I1");

    // A role the player does not own gets the illustration but no shown one.
    Controller::AddCharacterIllustration("M2", "I3", 0, false);
    EXPECT_TRUE(Controller::GetUserCharacterIllustration("M2", "I3"));
    EXPECT_FALSE(Controller::GetUserRoleOrTheme("M2"));

    Controller::AddCharacterIllustration("", "I4", 0, true);
    Controller::AddCharacterPhoto("M1", "", 0, true);
    EXPECT_TRUE(log_->Contains("[ImagePackGameController] AddCharacterIllustration roleId or id is null."));
    EXPECT_TRUE(log_->Contains("[ImagePackGameController] Photo id:  is null."));
    EXPECT_EQ(Controller::GetAllCharacterIllustration().size(), 3u);
    EXPECT_TRUE(Controller::GetAllCharacterPhoto().empty());
}

TEST_F(CharacterPicturesTest, ThePhotoListOwnsWhatThePlayerHasOrWhatItsRuleAllowsAndPutsTheRestFirst) {
    auto role = std::make_shared<RoleSO>();
    role->RoleId = "M1";
    for (auto [id, rule] : {std::pair{"Open", 0}, std::pair{"Bought", 201}, std::pair{"Shut", 201}}) {
        CharacterPhotoItem item;
        item.CharacterPhotoId = id;
        item.UnlockId = rule;
        role->CharacterPhotos.push_back(item);
    }
    RoleAddressableManager::Instance()->AddRoleSO(role);
    Controller::AddCharacterPhoto("M1", "Bought", 0, true);

    const std::vector<CharacterPhoto> photos = Controller::GetUserCharacterPhotoList();
    ASSERT_EQ(photos.size(), 3u);
    EXPECT_EQ(photos[0].photoData->CharacterPhotoId, "Shut");
    EXPECT_FALSE(photos[0].IsOwned);
    EXPECT_EQ(photos[0].index, 2);
    ASSERT_TRUE(photos[0].UnlockDetail);
    EXPECT_FALSE(photos[0].UnlockDetail->IsUnlock);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(photos[i].IsOwned) << photos[i].photoData->CharacterPhotoId;
        EXPECT_EQ(photos[i].RoleId, "M1");
    }
    // The catalogue recorded "Open" as the record arrived, its rule being met; "Shut" stays unrecorded.
    EXPECT_TRUE(Controller::GetUserCharacterPhoto("M1", "Open"));
    EXPECT_FALSE(Controller::GetUserCharacterPhoto("M1", "Shut"));
}

}  // namespace
}  // namespace game
