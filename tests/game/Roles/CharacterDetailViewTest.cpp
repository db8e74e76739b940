// The rarity skin of a role's profile plate: the set each rarity takes (R, SR, and SSR for every other),
// the age and job fields sharing one background, the sparkles' material, the effect layers at their
// pictures' size, and the role showcase's plate skinned by the role it shows.
#include "game/ImagePacks/CharacterPageScreens.h"
#include "game/ImagePacks/RoleOrThemeShowBigImageView.h"
#include "game/ImagePacks/RoleOrThemeShowView.h"
#include "game/Roles/CharacterDetailView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Sets rarities on a profile plate and compares the sprites its fields then hold with the
// library's own pictures. The first test builds a bare plate and walks five rarities over it, so
// that each pass also has to replace the pictures of the one before. The second builds a whole
// showcase cell and reaches the skin through the profile view, whose SetData must pass the role's
// rarity on. Both hang what they build under the canvas made in SetUp.
class CharacterDetailViewTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::ConstructionScope scope;
        canvas_ = engine::UIFactory::CreateCanvas("MainCanvas");
    }
    // Joins kind and set into a picture path, so Of("Big", "SR") asks for
    // "Image/CharMainRes/detail/BigSR". The result is compared by address, which means a field
    // must hold the library's shared sprite and not a copy.
    static engine::Sprite* Of(const std::string& kind, const char* set) {
        return engine::SpriteLibrary::GetShared("Image/CharMainRes/detail/" + kind + set).get();
    }
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(CharacterDetailViewTest, CharacterDetailViewSkinsEveryFieldByTheRaritysSet) {
    engine::Image* plate = nullptr;
    CharacterDetailView* skin = nullptr;
    {
        // The scope closes before the frame below is stepped, so the plate is complete when the
        // runtime first runs it.
        engine::ConstructionScope scope;
        plate = engine::UIFactory::CreateImage("Plate", canvas_->transform(), "UI/Panel", {640, 250});
        skin = BuildCharacterDetailSkin(plate);
    }
    StepFrames(1);
    struct Case {
        Rarity rarity;
        const char* set;
        const char* name;
    };
    // The set and the name differ for N and UR: the pictures come from SSR, while the log line
    // still names the rarity that was asked for.
    const Case cases[] = {{Rarity::R, "R", "R"},
                          {Rarity::SR, "SR", "SR"},
                          {Rarity::SSR, "SSR", "SSR"},
                          {Rarity::N, "SSR", "N"},
                          {Rarity::UR, "SSR", "UR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on each pass, so the count of 1 at the end speaks of this SetSkin call alone.
        log_->Clear();
        skin->SetSkin(c.rarity);
        EXPECT_EQ(plate->sprite(), Of("Big", c.set));
        EXPECT_EQ(skin->NameBackgroundImage->sprite(), Of("Name", c.set));
        EXPECT_EQ(skin->AgeBackgroundImage->sprite(), Of("AgeJob", c.set)) << "age and job share one set";
        EXPECT_EQ(skin->JobBackgroundImage->sprite(), Of("AgeJob", c.set));
        EXPECT_EQ(skin->GiftBackgroundImage->sprite(), Of("Gift", c.set));
        EXPECT_EQ(skin->HeartBackgroundImage->sprite(), Of("Heart", c.set));
        EXPECT_EQ(skin->EffectImage->sprite(), Of("Effect", c.set));
        EXPECT_EQ(skin->EffectImage1->sprite(), Of("Effect1", c.set));
        // The effect layers take their pictures' own size.
        const glm::vec2 glow = engine::RectTransform::Of(skin->EffectImage->transform())->sizeDelta();
        // The picture's width is read from the sprite itself, so new art of another size needs no
        // change here.
        EXPECT_FLOAT_EQ(glow.x, Of("Effect", c.set)->rect().width);
        const auto* sparkles =
            skin->panelRarityParticle->gameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
        ASSERT_NE(sparkles, nullptr);
        // The material is chosen by the set, so N and UR expect the SSR one. The set is wrapped in
        // std::string because comparing two const char pointers would compare addresses, not
        // letters.
        const auto& expected = std::string(c.set) == "R"    ? skin->panelRarityRMaterial
                               : std::string(c.set) == "SR" ? skin->panelRaritySRMaterial
                                                            : skin->panelRaritySSRMaterial;
        EXPECT_EQ(sparkles->renderer.material, expected);
        EXPECT_EQ(log_->Count(std::string("[CharacterDetailView] SetSkin called with rarity: ") + c.name), 1);
    }
}

// On the role showcase the plate is the profile of an owned role, skinned when it shows the role.
TEST_F(CharacterDetailViewTest, CharacterDetailViewTheShowcaseProfileIsSkinnedByItsRole) {
    engine::GameObject* cell = nullptr;
    {
        engine::ConstructionScope scope;
        cell = BuildRoleShowcaseCell(canvas_->transform(), {720, 1100});
    }
    // The path runs from the cell to its profile view and on to the skin, and each link is
    // asserted before the next one is read through it.
    auto* showcase = cell->GetComponent<RoleOrThemeShowBigImageView>();
    ASSERT_NE(showcase, nullptr);
    RoleOrThemeShowView* profile = showcase->roleOrThemeSimpleShowView.get();
    ASSERT_NE(profile, nullptr);
    CharacterDetailView* skin = profile->characterDetailView.get();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->gameObject(), profile->gameObject()) << "the skin is the profile plate's own";
    // The same view is given SR and then R, so a skin applied just once, at the first role, would
    // fail on the second pass.
    for (auto [rarity, set] : {std::pair{Rarity::SR, "SR"}, std::pair{Rarity::R, "R"}}) {
        RoleOrThemeModel role;
        role.Id = "X";
        role.Rarity = rarity;
        profile->SetData(role);
        EXPECT_EQ(skin->BigBackgroundImage->sprite(), Of("Big", set));
        EXPECT_EQ(skin->NameBackgroundImage->sprite(), Of("Name", set));
    }
}

}  // namespace
}  // namespace game
