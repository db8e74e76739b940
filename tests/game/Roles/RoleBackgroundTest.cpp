// The role backgrounds: which illustration's background each role gives, the roles skipped, and the
// newest run winning over an older one and over a disable.
#include "tests/game/Roles/RoleContentFixture.h"

#include "game/Core/AddressableAssetOwnerScope.h"
#include "game/Roles/RoleBGManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIFactory.h"

namespace game {
namespace {

using testing_roles::RoleContentTest;
using testing_roles::RoleJson;

class RoleBackgroundTest : public RoleContentTest {
  protected:
    void SetUp() override {
        RoleContentTest::SetUp();
        Boot();  // the player owns M1, not M2
        // M1 shows I2 once the catalogue gave it (the only free one); M2 is not owned; NOBG's first
        // illustration has no background; EMPTY has none.
        WriteContent({{"so/M1", RoleJson("M1", {{"I1", 201, "bg/M1_1"}, {"I2", 0, "bg/M1_2"}}, {})},
                      {"so/M2", RoleJson("M2", {{"I1", 201, "bg/M2_1"}, {"I2", 201, "bg/M2_2"}}, {})},
                      {"so/NOBG", RoleJson("NOBG", {{"I1", 201, ""}, {"I2", 201, "bg/NOBG_2"}}, {})},
                      {"so/EMPTY", RoleJson("EMPTY", {}, {})}},
                     {"bg/M1_1", "bg/M1_2", "bg/M2_1", "bg/M2_2", "bg/NOBG_2"});
        ASSERT_TRUE(LoadCatalogue()->IsLoaded());
        ASSERT_EQ(ImagePackGameController::GetUserRoleOrTheme("M1")->CharacterIllustrationId, "I2");
        engine::GameObject* screen = engine::GameObject::Create("RolePage");
        bg_ = screen->AddComponent<RoleBGManager>();
        bg_->BottomBG = engine::UIFactory::CreateImage("Bottom", screen->transform(), "");
        bg_->TopBG = engine::UIFactory::CreateImage("Top", screen->transform(), "");
        mark_ = engine::SpriteLibrary::GetShared("Image/lockIcon/heart");
    }
    // The sprite made for the key, while the component's slot of its role holds a lease.
    std::shared_ptr<engine::Sprite> Held(const std::string& key) const {
        auto* scope = bg_->gameObject()->GetComponent<AddressableAssetOwnerScope>();
        if (!scope) return nullptr;
        const std::string role = key.substr(3, key.rfind('_') - 3);
        const auto* slot = scope->Slot(std::string(RoleBGManager::SlotPrefix) + role);
        auto made = made_.find(key);
        return slot && slot->Lease && made != made_.end() ? made->second : nullptr;
    }

    RoleBGManager* bg_ = nullptr;
    std::shared_ptr<engine::Sprite> mark_;
};

TEST_F(RoleBackgroundTest, AnEmptyListClearsBothLayersAndNoListChangesNothing) {
    bg_->SetRoleBG(mark_, mark_);
    EXPECT_EQ(bg_->BottomBG->sprite(), mark_.get());
    auto none = bg_->SetBgImage(std::nullopt);
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_EQ(bg_->TopBG->sprite(), mark_.get());
    auto empty = bg_->SetBgImage(std::vector<std::string>{});
    ASSERT_TRUE(empty.IsCompleted());
    EXPECT_EQ(bg_->BottomBG->sprite(), nullptr);
    EXPECT_EQ(bg_->TopBG->sprite(), nullptr);
    EXPECT_TRUE(bg_->roleBGs.empty());
    bg_->SetRoleBG(nullptr, mark_);  // a null sprite clears its layer
    EXPECT_EQ(bg_->BottomBG->sprite(), nullptr);
    EXPECT_EQ(bg_->TopBG->sprite(), mark_.get());
}

TEST_F(RoleBackgroundTest, EachRoleGivesTheBackgroundOfItsShownOrFirstIllustrationAndMissingDataIsSkipped) {
    auto run = bg_->SetBgImage(std::vector<std::string>{"M2", "NOBG", "GONE", "M1", "EMPTY"});
    for (const char* key : {"bg/M2_1", "bg/M1_2"}) {
        EXPECT_FALSE(run.IsCompleted());
        Open(key);
    }
    ASSERT_TRUE(run.IsCompleted());
    ASSERT_EQ(bg_->roleBGs.size(), 2u);
    EXPECT_EQ(bg_->roleBGs[0], Held("bg/M2_1"));
    EXPECT_EQ(bg_->roleBGs[1], Held("bg/M1_2"));
    EXPECT_EQ(spriteLoads_.count("bg/M1_1"), 0u);
    EXPECT_EQ(spriteLoads_.count("bg/NOBG_2"), 0u);
    EXPECT_EQ(spriteLoads_.count("bg/M2_2"), 0u);
    // Nothing is put into the layers by the run itself.
    EXPECT_EQ(bg_->BottomBG->sprite(), nullptr);

    // A shown illustration that the record no longer has skips the role; a failed load adds nothing.
    ImagePackGameController::UpdateUserRoleOrThemeCharacterIllustrationId("M1", "I9");
    ASSERT_EQ(ImagePackGameController::GetUserRoleOrTheme("M1")->CharacterIllustrationId, "I9");
    failing_.insert("bg/M2_1");
    gates_.clear();
    auto again = bg_->SetBgImage(std::vector<std::string>{"M1", "M2"});
    Open("bg/M2_1");
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(bg_->roleBGs.empty());
}

TEST_F(RoleBackgroundTest, ASecondRunOrADisableMidRunLeavesOnlyCurrentSprites) {
    auto older = bg_->SetBgImage(std::vector<std::string>{"M2", "M1"});
    StepFrames(2);
    auto newer = bg_->SetBgImage(std::vector<std::string>{"M1"});
    Open("bg/M2_1");  // the older run's load ends after it was superseded
    EXPECT_TRUE(older.IsCompleted());
    EXPECT_TRUE(bg_->roleBGs.empty());
    EXPECT_EQ(engine::ContentSystem::ReferenceCount("bg/M2_1"), 0) << "a superseded result is let go";
    Open("bg/M1_2");
    ASSERT_TRUE(newer.IsCompleted());
    ASSERT_EQ(bg_->roleBGs.size(), 1u);
    EXPECT_EQ(bg_->roleBGs[0], Held("bg/M1_2"));

    gates_.clear();
    auto cut = bg_->SetBgImage(std::vector<std::string>{"M2", "M1"});
    EXPECT_TRUE(bg_->roleBGs.empty());
    bg_->SetRoleBG(mark_, mark_);
    StepFrames(2);
    bg_->gameObject()->SetActive(false);
    EXPECT_TRUE(bg_->roleBGs.empty());
    EXPECT_EQ(bg_->BottomBG->sprite(), nullptr);
    EXPECT_EQ(bg_->TopBG->sprite(), nullptr);
    Open("bg/M2_1");
    Open("bg/M1_2");
    EXPECT_TRUE(cut.IsCompleted());
    EXPECT_TRUE(bg_->roleBGs.empty()) << "none after the disable";
    EXPECT_EQ(engine::ContentSystem::ReferenceCount("bg/M2_1"), 0);
    EXPECT_EQ(engine::ContentSystem::ReferenceCount("bg/M1_2"), 0);

    // Destroyed with a lease held: everything goes.
    bg_->gameObject()->SetActive(true);
    auto last = bg_->SetBgImage(std::vector<std::string>{"M1"});
    Open("bg/M1_2");
    ASSERT_EQ(bg_->roleBGs.size(), 1u);
    engine::Object::Destroy(bg_->gameObject());
    StepFrames(1);
    EXPECT_EQ(engine::ContentSystem::ReferenceCount("bg/M1_2"), 0);
}

}  // namespace
}  // namespace game
