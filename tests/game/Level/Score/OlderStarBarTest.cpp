// The star item that opens with its lights and the two older star bars, on small hand-made HUD pieces
// stepped frame by frame.
#include "game/ImagePacks/UserLevelDataModel.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Score/GameProcessPfb.h"
#include "game/Level/Score/GameProcessStarPfb.h"
#include "game/Level/Score/StarProgressbar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace game {
namespace {

// ---- the star item ---------------------------------------------------------------------------------------

class StarItemTest : public testing_support::RuntimeTest {
  protected:
    // The four star fields are wired after AddComponent but while the construction scope is still
    // open. The first test then finds the closed sprite and zero-scaled lights without stepping a
    // frame, so keep the wiring inside the scope.
    void SetUp() override {
        RuntimeTest::SetUp();
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
        engine::ConstructionScope scope;
        engine::RectTransform* rect = engine::UIFactory::CreateRect(
            "Star", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 30}, {80, 80});
        // A scale other than one lets the tests tell a restored pose (0.8) from the scale of one
        // that Init writes into initialScale.
        rect->SetLocalScale(glm::vec3(0.8f));
        back_ = engine::UIFactory::CreateImage("Back", rect, "UI/Glow", {120, 120});
        image_ = engine::UIFactory::CreateImage("Image", rect, "UI/White", {80, 80});
        front_ = engine::UIFactory::CreateImage("Front", rect, "UI/Glow", {120, 120});
        star_ = rect->gameObject()->AddComponent<GameProcessStarPfb>();
        star_->image = image_;
        star_->lightImageback = back_;
        star_->lightImageFront = front_;
        // The checks compare sprites by pointer, so these have to be the shared library objects
        // and not separate copies. The image starts on UI/White, which is also the closed sprite.
        open_ = engine::SpriteLibrary::GetShared("UI/Glow");
        closed_ = engine::SpriteLibrary::GetShared("UI/White");
        star_->openImageSp = open_;
        star_->closeImageSp = closed_;
    }
    engine::Canvas* canvas_ = nullptr;
    GameProcessStarPfb* star_ = nullptr;
    engine::Image *image_ = nullptr, *back_ = nullptr, *front_ = nullptr;
    std::shared_ptr<engine::Sprite> open_, closed_;
};

TEST_F(StarItemTest, StarItemOpenAnswersAtOnceAndClosedFlaresAndRestoresItsPose) {
    // At creation: closed, lights out.
    EXPECT_EQ(image_->sprite(), closed_.get());
    // A light that is out has zero scale; its game object is not expected to be inactive or
    // transparent.
    EXPECT_EQ(back_->transform()->localScale(), glm::vec3(0));
    const glm::vec3 pose = star_->transform()->localPosition();

    // An optional separates a callback that has not come yet from one that reported 0, which is a
    // valid answer for an open star.
    std::optional<float> reported;
    star_->LightImageScaleUp([&](float s) { reported = s; });
    EXPECT_FALSE(reported.has_value());
    // The checkpoints add up from the call: shaking at 0.25 s, lights large but sprite still
    // closed at 1.05 s, sprite swapped at 1.55 s, callback done by 2.15 s. Moving one step shifts
    // all the later ones.
    StepSeconds(0.25);
    EXPECT_GT(glm::distance(star_->transform()->localPosition(), pose), 0.01f) << "it shakes first";
    StepSeconds(0.8);
    EXPECT_GT(front_->transform()->localScale().x, 0.5f) << "the lights flare";
    EXPECT_EQ(image_->sprite(), closed_.get());
    StepSeconds(0.5);
    EXPECT_EQ(image_->sprite(), open_.get());
    StepSeconds(0.6);
    ASSERT_TRUE(reported.has_value());
    EXPECT_FLOAT_EQ(*reported, 1.5f);
    EXPECT_LT(glm::distance(star_->transform()->localPosition(), pose), 1e-4f);
    EXPECT_LT(glm::distance(star_->transform()->localScale(), glm::vec3(0.8f)), 1e-4f);
    // After the flare both lights are back at zero scale with full alpha, so a later flare starts
    // from the same state as the first.
    for (engine::Image* light : {back_, front_}) {
        EXPECT_EQ(light->transform()->localScale(), glm::vec3(0));
        EXPECT_FLOAT_EQ(light->color().a, 1.0f);
    }

    // Open already: 0 at once, nothing moves.
    std::optional<float> again;
    star_->LightImageScaleUp([&](float s) { again = s; });
    ASSERT_TRUE(again.has_value());
    EXPECT_FLOAT_EQ(*again, 0.0f);
    EXPECT_FALSE(star_->sequence().IsActive());
    // Init takes the pose as it is, at scale one.
    star_->Init();
    EXPECT_EQ(star_->initialScale, glm::vec3(1));
    // The star is still open here, because Init left the sprite alone as far as this test goes;
    // the reset is what has to bring the closed sprite back.
    star_->ResetToInitialState();
    EXPECT_EQ(image_->sprite(), closed_.get());
}

TEST_F(StarItemTest, StarItemWithoutLightsStillOpensOnTime) {
    // The lights are optional. They are taken away after creation, so the opening sequence itself
    // has to cope with the null fields and keep its length.
    star_->lightImageback = nullptr;
    star_->lightImageFront = nullptr;
    std::optional<float> reported;
    star_->LightImageScaleUp([&](float s) { reported = s; });
    // The callback falls between 1.9 and 2.1 s after the call, yet the value it hands over is 1.5.
    // The reported number is therefore not the time at which it arrives.
    StepSeconds(1.9);
    EXPECT_FALSE(reported.has_value());
    StepSeconds(0.2);
    ASSERT_TRUE(reported.has_value());
    EXPECT_FLOAT_EQ(*reported, 1.5f);
    EXPECT_EQ(image_->sprite(), open_.get());
}

// ---- the older star bar ----------------------------------------------------------------------------------

constexpr const char* kPlainStar = "Test/OlderBarStar";

class OlderStarBarTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The bar gets its star by this name through bar_->star, so the template has to be
        // registered before SetLevel builds the stars.
        engine::Templates::Register(kPlainStar, [] {
            engine::GameObject* go = engine::GameObject::Create("Star");
            go->AddComponent<engine::RectTransform>()->SetSizeDelta({30, 30});
            return go;
        });
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
        engine::RectTransform* root = engine::UIFactory::CreateRect(
            "Bar", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 40});
        engine::RectTransform* frame = engine::UIFactory::CreateRect(
            "Frame", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 40});
        // The fill sits one level down under Frame and is never assigned to the bar. The test
        // later expects bar_->fill to be this image, so the bar has to find it in its own
        // hierarchy.
        fill_ = engine::UIFactory::CreateImage("Fill", frame, "UI/White", {600, 40});
        fill_->SetType(engine::Image::Type::Filled);
        // A leftover of an earlier bar, cleared by the set-up.
        engine::GameObject::Create("Old", fill_->transform());
        bar_ = root->gameObject()->AddComponent<GameProcessPfb>();
        bar_->star = kPlainStar;
    }
    engine::Canvas* canvas_ = nullptr;
    engine::Image* fill_ = nullptr;
    GameProcessPfb* bar_ = nullptr;
};

TEST_F(OlderStarBarTest, OlderStarBarPlacesStarsFromTheMiddleAndCountsTheCrossedOnes) {
    UserLevelDataModel model;
    model.TotalResCount = 3;
    bar_->SetLevel(model);
    bar_->SetLevel(model);  // rebuilt, not doubled
    // The frames let the rebuild settle before children are counted. Three must remain: without
    // the clearing there would be seven, the leftover plus two sets of three.
    StepFrames(2);
    ASSERT_EQ(bar_->fill.get(), fill_);
    ASSERT_EQ(fill_->transform()->childCount(), 3);
    const float w = 600;
    // Star i stands at w * (i + 1) / 3 - w / 2, measured from the middle of the fill. With w = 600
    // that gives -100, 100 and 300, so the last star sits on the right edge.
    const float xs[] = {-w / 6, w / 6, w / 2};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(fill_->transform()->GetChild(i)->localPosition().x, xs[i], 1e-3f) << i;
    // The floats are compared exactly, which holds as long as the bar computes each amount as (i +
    // 1) / count in single precision.
    EXPECT_EQ(bar_->starFillAmounts, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f}));
    EXPECT_TRUE(log_->Contains("starFillAmounts[2] = 1, x = 300"));
    StepSeconds(0.6);
    EXPECT_NEAR(fill_->transform()->GetChild(0)->localScale().x, 1.0f, 1e-3f);

    struct Row {
        float amount;
        bool full;
        int index;
    };
    // Each row asks from the fill's present position, below the first star at 1/3. An amount of
    // 1.0 passes all three stars but still yields index 0, because the first crossed star is the
    // one returned.
    for (const Row& row : {Row{0.2f, false, -1}, Row{0.34f, true, 0}, Row{1.0f, true, 0}}) {
        // The 7 is neither a star index nor the miss value, so the check also proves that the out
        // parameter is written as -1 when nothing is crossed.
        int index = 7;
        EXPECT_EQ(bar_->IfSetStarFull(row.amount, index), row.full) << row.amount;
        EXPECT_EQ(index, row.index) << row.amount;
    }
    std::vector<int> crossed;
    // The callback receives how many stars this move crossed, not an index. Going to 0.7 passes
    // 1/3 and 2/3, so it gets 2; going on from 0.7 to 0.75 passes none, and the callback still
    // comes, with 0.
    bar_->SetFillAmount(0.7f, [&](int n) { crossed.push_back(n); });
    StepSeconds(0.6);
    EXPECT_NEAR(fill_->fillAmount(), 0.7f, 1e-4f);
    bar_->SetFillAmount(0.75f, [&](int n) { crossed.push_back(n); });
    StepSeconds(0.6);
    EXPECT_EQ(crossed, (std::vector<int>{2, 0}));
    int index = 7;
    EXPECT_FALSE(bar_->IfSetStarFull(0.75f, index)) << "nothing crossed from where it stands";
    EXPECT_EQ(index, -1);
}

// ---- the older in-level bar ------------------------------------------------------------------------------

class OlderLevelBarTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
        engine::RectTransform* root = engine::UIFactory::CreateRect(
            "StarBar", canvas_->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
        // No field hands this ComboManager to the bar, yet the tests steer the bar through combo_.
        // It has to exist in the scene for the bar to find.
        engine::GameObject* comboGo = engine::GameObject::Create("Combo", canvas_->transform());
        comboGo->AddComponent<engine::RectTransform>();
        combo_ = comboGo->AddComponent<ComboManager>();
        bar_ = root->gameObject()->AddComponent<StarProgressbar>();
        bar_->fill = engine::UIFactory::CreateImage("Fill", root, "UI/White", {400, 40});
        bar_->fill->SetType(engine::Image::Type::Filled);
        bar_->fill->SetFillAmount(0);
        bar_->starHLEffectImage = engine::UIFactory::CreateImage("Flash", root, "UI/Glow", {60, 60});
        bar_->starHandle = engine::UIFactory::CreateRect("Handle", root)->gameObject();
        // One star object for each combo level from 0 to 3; the level is the index into this
        // array.
        for (int i = 0; i < 4; ++i)
            bar_->comboLevelStars[static_cast<size_t>(i)] =
                engine::UIFactory::CreateImage("ComboStar" + std::to_string(i), root, "UI/Glow", {40, 40})
                    ->gameObject();
        engine::GameObject* slider = engine::GameObject::Create("Scrollbar", root);
        slider->AddComponent<engine::RectTransform>();
        bar_->scrollbar = slider->AddComponent<engine::Slider>();
        slider->AddComponent<engine::UIEffect>();
        StepFrames(2);
    }
    engine::Canvas* canvas_ = nullptr;
    ComboManager* combo_ = nullptr;
    StarProgressbar* bar_ = nullptr;
};

TEST_F(OlderLevelBarTest, OlderStarBarComboCountsPickTheStarAndTheVolume) {
    struct Row {
        int combo;
        int star;
        float volume;
    };
    // The level rises at 3, 6 and 9, and the volume is 0.75 + 0.05 * level: a combo of 6 is level
    // 2 and gives 0.85.
    for (const Row& row : {Row{0, 0, 0.75f}, Row{3, 1, 0.8f}, Row{6, 2, 0.85f}, Row{9, 3, 0.9f}}) {
        SCOPED_TRACE(row.combo);
        combo_->SetComboNum(row.combo);
        // Besides returning whether a star is shown and its level, panduan switches the star
        // objects: the chosen one becomes active and nowstar, the other three inactive.
        const auto [shown, level] = bar_->panduan(1001);
        EXPECT_TRUE(shown);
        EXPECT_EQ(level, row.star);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(bar_->comboLevelStars[static_cast<size_t>(i)]->activeSelf(), i == row.star) << i;
        EXPECT_EQ(bar_->nowstar.get(), bar_->comboLevelStars[static_cast<size_t>(row.star)].get());
        EXPECT_FLOAT_EQ(StarProgressbar::StarVolumeScale(row.combo), row.volume);
    }
    // These are the last counts below each threshold, which together with the rows above pin both
    // sides of every step.
    EXPECT_EQ(StarProgressbar::ComboLevelOf(2), 0);
    EXPECT_EQ(StarProgressbar::ComboLevelOf(5), 1);
    EXPECT_EQ(StarProgressbar::ComboLevelOf(8), 2);
}

TEST_F(OlderLevelBarTest, OlderStarBarEliminationMovesNoFillAndTheMarkerRidesIt) {
    combo_->SetComboNum(2);
    // The count goes from 2 to 3 within the call, which crosses into level 1, but the displayed
    // star follows later. The checks at 2.5 s and 2.7 s bracket that delay.
    bar_->EliminateEvent(1001, 3);
    EXPECT_EQ(combo_->ComboNum(), 3);
    StepSeconds(2.5);
    EXPECT_TRUE(bar_->comboLevelStars[0]->activeSelf()) << "the star moves only after 2600 ms";
    StepSeconds(0.2);
    EXPECT_TRUE(bar_->comboLevelStars[1]->activeSelf());
    EXPECT_FLOAT_EQ(bar_->fill->fillAmount(), 0.0f) << "no experience";
    // The fill is written directly, and one frame is enough for the handle and the scrollbar to
    // follow. For a width of 400 the handle stands at 400 * 0.25 - 200 = -100 from the middle.
    bar_->fill->SetFillAmount(0.25f);
    StepFrames(1);
    EXPECT_NEAR(bar_->starHandle->transform()->localPosition().x, 400 * 0.25f - 200, 1e-3f);
    EXPECT_FLOAT_EQ(bar_->scrollbar->value(), 0.25f);
}

TEST_F(OlderLevelBarTest, OlderStarBarFlashAndOneGlowPulseAtATime) {
    // The panduan call below is made for its side effect of choosing nowstar, here star 1 for a
    // combo of 3, so its result is dropped.
    combo_->SetComboNum(3);
    (void)bar_->panduan(0);
    bar_->OnStarEffectAttracted();
    bar_->OnStarEffectAttracted();  // a second arrival during the pulse starts no second one
    StepSeconds(0.12);
    EXPECT_GT(bar_->starHLEffectImage->color().a, 0.9f);
    EXPECT_NEAR(bar_->GlowValue(), 0.6f, 1e-3f);
    EXPECT_TRUE(bar_->isBarHighlight);
    // The highlight flag is already down at 0.92 s, while glow and flash are checked for zero only
    // at 1.32 s. The flag does not stand for the end of the fade.
    StepSeconds(0.8);
    EXPECT_FALSE(bar_->isBarHighlight);
    StepSeconds(0.4);
    EXPECT_NEAR(bar_->GlowValue(), 0.0f, 1e-3f);
    EXPECT_NEAR(bar_->starHLEffectImage->color().a, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace game
