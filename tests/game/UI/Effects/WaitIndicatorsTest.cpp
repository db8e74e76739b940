// The tap-to-continue label's fade-in and breathing, and the loading lights.
#include "game/UI/Effects/LoadEffect.h"
#include "game/UI/Buttons/TapToNextButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace game {
namespace {

// Each test sets its component up on an inactive object and then activates it, because activation
// is what starts the effect and the fields must be set by then.
class WaitIndicatorsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
    }
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(WaitIndicatorsTest, AClearLabelFadesInToFullThenBreathesDownToItsFloor) {
    engine::Text* label = engine::UIFactory::CreateLabel(canvas_->transform(), "Tap to continue", 30,
                                                         engine::Color::white().WithAlpha(0));
    label->gameObject()->SetActive(false);
    // A plain button: a colour-tint transition would paint the label itself.
    label->gameObject()->AddComponent<engine::Button>()->SetTransition(engine::Selectable::Transition::None);
    auto* tap = label->gameObject()->AddComponent<TapToNextButton>();
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->color().a, 0.0f);
    // The fade-in takes a little less than this, so the label is sampled just after reaching its
    // end alpha and before the breathing has taken it down noticeably.
    StepSeconds(0.62);
    EXPECT_NEAR(label->color().a, 1.0f, 0.02f) << "the end alpha of a clear label is 1";
    // The two start at the opposite ends of the range, so the first sample replaces both. The 300
    // frames have to cover a breath down to the floor and back, or low would stay above 0.45, the
    // floor in force when breathMinAlpha is left alone.
    float low = 1, high = 0;
    for (int i = 0; i < 300; ++i) {
        StepFrames(1);
        low = std::min(low, label->color().a);
        high = std::max(high, label->color().a);
    }
    EXPECT_NEAR(low, 0.45f, 0.02f);
    EXPECT_NEAR(high, 1.0f, 0.02f);

    // A tap while it breathes starts again from nothing.
    label->gameObject()->GetComponent<engine::Button>()->onClick().Invoke();
    // The click handler restarts the fade within Invoke, so the alpha is 0 before any time passes.
    EXPECT_EQ(label->color().a, 0.0f);
    StepSeconds(0.62);
    EXPECT_NEAR(label->color().a, 1.0f, 0.02f) << "a replay fades in to the label's own alpha";
    label->gameObject()->SetActive(false);
    // The restored value is the alpha from before the first play, 0, and not the 1 that the label
    // had faded in to.
    EXPECT_EQ(label->color().a, 0.0f) << "the colour it had before playing comes back";
    EXPECT_EQ(tap->targetGraphic(), label);
}

TEST_F(WaitIndicatorsTest, AFloorAboveTheEndAlphaDoesNotBreathe) {
    engine::Text* label = engine::UIFactory::CreateLabel(canvas_->transform(), "Tap", 30,
                                                         engine::Color::white().WithAlpha(0.4f));
    label->gameObject()->SetActive(false);
    auto* tap = label->gameObject()->AddComponent<TapToNextButton>();
    // With an end alpha of 0.4, breathing towards 0.9 would brighten the label instead of dimming
    // it. It is expected to fade in to 0.4 and hold there, which the sample after 3 s confirms.
    tap->breathMinAlpha = 0.9f;
    label->gameObject()->SetActive(true);
    StepSeconds(3.0);
    EXPECT_NEAR(label->color().a, 0.4f, 0.01f);
}

// With a duration of 1 the turns begin at 0 s for A, 1 s for the target, 2 s for B and 3 s for C.
// The target uses up its turn without being lit, so a second passes with no new light.
TEST_F(WaitIndicatorsTest, LightsStartASecondApartWhileThePreviousStillFadesAndTargetIsNeverLit) {
    engine::RectTransform* root = engine::UIFactory::CreateRect("Loader", canvas_->transform());
    engine::RectTransform* lights = engine::UIFactory::CreateRect("load", root);
    std::vector<engine::Image*> images;
    for (const char* name : {"A", "target", "B", "C"}) {
        engine::Image* image = engine::UIFactory::CreateImage(name, lights, "UI/Circle", {20, 20});
        images.push_back(image);
    }
    root->gameObject()->SetActive(false);
    auto* effect = root->gameObject()->AddComponent<LoadEffect>();
    effect->load = lights;
    effect->duration = 1;
    root->gameObject()->SetActive(true);
    EXPECT_TRUE(images[0]->gameObject()->activeSelf()) << "the first light starts at once";
    EXPECT_FALSE(images[1]->gameObject()->activeSelf());
    EXPECT_FALSE(images[2]->gameObject()->activeSelf());
    StepSeconds(1.0);
    EXPECT_NEAR(images[0]->color().a, 1.0f, 0.05f);
    EXPECT_FALSE(images[1]->gameObject()->activeSelf()) << "\"target\" is never lit";
    // The extra 0.02 s carries the clock to 2.02 s, safely past the start of B's turn at 2 s, and
    // the next step takes it to 3.02 s, past the start of C's.
    StepSeconds(1.02);
    EXPECT_TRUE(images[2]->gameObject()->activeSelf()) << "the next light, after the target's turn";
    StepSeconds(1.0);
    EXPECT_TRUE(images[3]->gameObject()->activeSelf());
    // B began a second ago, so it is just past its peak: still bright while C is already on.
    EXPECT_GT(images[2]->color().a, 0.5f) << "while the one before still fades";
    EXPECT_FALSE(images[1]->gameObject()->activeSelf());
    EXPECT_EQ(images[1]->color().a, 1.0f) << "the target keeps its colour";
}

}  // namespace
}  // namespace game
