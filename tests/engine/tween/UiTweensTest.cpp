/*
 * Checks UI and material tweens against a fixed clock: each test starts tweens on a component or
 * material, steps frames of 0.05 s and compares values midway or after the end. Durations are best
 * read in frames, so 0.35 s is 7 steps. Running tweens are found again through their target
 * pointer, which is how the tests query or kill them without keeping a handle.
 */
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class UiTweensTest : public testing_support::RuntimeTest {
  protected:
    void Step(int frames) { StepFrames(frames, 0.05f); }
    GameObject* Box(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        return go;
    }
};

TEST_F(UiTweensTest, AnchoredSlideKilledMidwayAndSentBack) {
    auto* rt = Box("Bar")->GetComponent<RectTransform>();
    rt->SetAnchoredPosition({0, 200});
    auto slide = DOAnchorPosY(rt, -200.0f, 0.35f).SetEase(Ease::OutBack);
    Step(3);
    EXPECT_TRUE(Tweens::IsTweening(rt));
    // Hiding kills the slide and goes back from where the bar is.
    float where = rt->anchoredPosition().y;
    slide.Kill();
    // InBack starts slowly and first pulls back a little, which keeps one step under 30 units. At
    // even speed, one of seven steps over 400 units would already move about 57.
    DOAnchorPosY(rt, 200.0f, 0.35f).SetEase(Ease::InBack);
    Step(1);
    EXPECT_LT(std::abs(rt->anchoredPosition().y - where), 30.0f);
    Step(10);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 200.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 0.0f);
    DOAnchorPos(rt, {10, 20}, 0.1f);
    // Position and size are separate tweens on one target and run side by side; 0.1 s takes two
    // steps, and the third leaves room for rounding.
    DOSizeDelta(rt, {300, 40}, 0.1f);
    Step(3);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10, 20));
    EXPECT_EQ(rt->sizeDelta(), glm::vec2(300, 40));
}

TEST_F(UiTweensTest, FadesColoursAndFills) {
    GameObject* go = Box("Panel");
    auto* image = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    image->SetType(Image::Type::Filled);
    image->SetColor(Color(1, 0, 0, 1));
    group->SetAlpha(0);
    DOFade(group, 1.0f, 0.3f).SetEase(Ease::OutQuad);
    DOFade(image, 0.5f, 0.2f);
    DOFillAmount(image, 0.25f, 0.2f);
    // 0.1 s is a third of the group's fade, so its alpha must lie strictly between the ends.
    Step(2);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    Step(6);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_FLOAT_EQ(image->color().r, 1.0f);  // a fade keeps the colour
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    DOColor(image, Color(0, 0, 1, 1), 0.1f);
    Step(3);
    EXPECT_EQ(image->color(), Color(0, 0, 1, 1));
}

TEST_F(UiTweensTest, ScrambledCounterRestartsFromTheCurrentText) {
    auto* label = Box("Coins")->AddComponent<Text>();
    label->SetText("100");
    DOText(label, "150", 0.45f, true, ScrambleMode::Numerals).SetEase(Ease::OutQuad).SetDelay(0.85f);
    Step(20);  // 1.0 s: rolling
    // The digits are scrambled 0.15 s into the 0.45 s roll, so only the length is checked; both
    // end texts have three characters.
    EXPECT_EQ(label->text().size(), 3u);
    // A second change kills the first and starts again from what the label shows now.
    EXPECT_EQ(Tweens::Kill(label), 1);
    std::string shown = label->text();
    DOText(label, "5,150", 2.0f, true, ScrambleMode::Numerals).SetEase(Ease::OutQuad).SetDelay(0.85f);
    Step(10);
    EXPECT_EQ(label->text(), shown);  // waiting out the delay
    // 60 steps make 3.0 s, past the 0.85 s delay plus 2.0 s of rolling.
    Step(50);
    EXPECT_EQ(label->text(), "5,150");
    DOCounter(label, 5150, 5200, 0.2f, true);
    Step(5);
    EXPECT_EQ(label->text(), "5,200");
}

}  // namespace

#include "engine/tween/MaterialTweens.h"

namespace {

TEST_F(UiTweensTest, MaterialValuesByName) {
    auto material = engine::Material::Create(std::string());
    engine::DOFloat(material.get(), "_Progress", 2.0f, 0.2f).SetEase(engine::Ease::Linear);
    engine::DOColor(material.get(), "_Tint", engine::Color(0, 1, 0, 1), 0.2f);
    Step(2);
    // Half the time on a linear ease gives half of 2.0, which holds only if the value started at
    // 0.
    EXPECT_NEAR(material->GetFloat("_Progress"), 1.0f, 1e-3f);
    Step(3);
    EXPECT_FLOAT_EQ(material->GetFloat("_Progress"), 2.0f);
    EXPECT_EQ(material->GetColor("_Tint"), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(engine::Tweens::Kill(material.get()), 0);  // both ended
}

}  // namespace
