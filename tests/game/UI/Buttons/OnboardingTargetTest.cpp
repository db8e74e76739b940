// Lesson targets: found by key (and context, element id) among the enabled markers in the order they
// were enabled, and only when a player could really tap them: on the newest screen, visible,
// interactable, on screen and unmasked.
#include "game/UI/Buttons/OnboardingTarget.h"
#include "tests/game/Economy/RewardScreensFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::OnboardingTarget;

// The fixture adds a canvas of its own for loose markers; the test with two screens hangs its
// markers under pages_ from the base class instead.
class OnboardingTargetTest : public reward_testing::RewardScreensTest {
  protected:
    void SetUp() override {
        // The base class sets up first, since the canvas is created in the environment it
        // prepares.
        RewardScreensTest::SetUp();
        canvas_ = engine::UIFactory::CreateCanvas("TargetCanvas", 10);
    }
    // An image marked with a key at a screen point (the canvas draws in screen pixels).
    OnboardingTarget* Mark(const std::string& key, engine::Transform* parent = nullptr,
                           glm::vec2 at = {200, 300}, std::string context = {}, int elementId = -1) {
        // The key doubles as the image's name. Without a parent the marker goes straight onto the
        // canvas, and an elementId of -1 stands for no particular element.
        engine::Image* image =
            engine::UIFactory::CreateImage(key, parent ? parent : canvas_->transform(), "UI/White", {40, 40});
        // This sets the world position, not one relative to the parent, so `at` means the same
        // screen point under whatever parent is given. The mask cases rely on it.
        image->transform()->SetPosition({at.x, at.y, 0});
        return OnboardingTarget::Bind(image, key, std::move(context), elementId);
    }
    engine::Canvas* canvas_ = nullptr;
};

// The order is that of enabling, not of creation: `first` wins at the start, and loses to `second`
// once it has been switched off and on, although it was created earlier.
TEST_F(OnboardingTargetTest, OnboardingTargetTheFirstEnabledUsableTargetOfAKeyWins) {
    OnboardingTarget* first = Mark("start");
    OnboardingTarget* second = Mark("start");
    EXPECT_EQ(OnboardingTarget::Find("start"), first);
    // Enabled again later, it goes to the end of the list.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(OnboardingTarget::Find("start"), second);
    first->gameObject()->SetActive(true);
    EXPECT_EQ(OnboardingTarget::Find("start"), second);
    EXPECT_EQ(OnboardingTarget::Find("nothing"), nullptr);
    // Destroyed markers leave the list.
    engine::Object::DestroyImmediate(second->gameObject());
    // Still enabled and now the only one left with this key, so it is found again.
    EXPECT_EQ(OnboardingTarget::Find("start"), first);
    // Binding again overwrites the fields.
    OnboardingTarget::Bind(first, "carousel");
    EXPECT_EQ(OnboardingTarget::Find("carousel"), first);
    EXPECT_EQ(OnboardingTarget::Find("start"), nullptr);
}

// The three markers share one point on the screen, so only the key, context and id can tell them
// apart.
TEST_F(OnboardingTargetTest, OnboardingTargetMatchesContextAndElementIdOnlyWhenAsked) {
    OnboardingTarget* p2 = Mark("start", nullptr, {200, 300}, "P002");
    OnboardingTarget* p3 = Mark("start", nullptr, {200, 300}, "P003");
    OnboardingTarget* gift = Mark("upgrade-gift", nullptr, {200, 300}, {}, 1004);
    EXPECT_EQ(OnboardingTarget::Find("start"), p2) << "no context: any";
    EXPECT_EQ(OnboardingTarget::Find("start", std::string("P003")), p3);
    // A context that no marker carries gives null; the search does not fall back to a marker with
    // the same key and another context.
    EXPECT_EQ(OnboardingTarget::Find("start", std::string("P004")), nullptr);
    EXPECT_EQ(OnboardingTarget::Find("upgrade-gift", std::nullopt, 1004), gift);
    EXPECT_EQ(OnboardingTarget::Find("upgrade-gift", std::nullopt, 1001), nullptr);
    // An id of -1 in the search matches any element, here the one bound with 1004, just as leaving
    // it out does.
    EXPECT_EQ(OnboardingTarget::Find("upgrade-gift", std::nullopt, -1), gift);
}

// Each case makes one marker with the key "t" and states whether Find should return it. The cases
// mostly come in pairs that differ in one thing, so that a failure points at the rule behind it.
TEST_F(OnboardingTargetTest, OnboardingTargetIsNotFoundWhenHiddenFadedMaskedDisabledOrOffScreen) {
    struct Case {
        const char* name;
        std::function<OnboardingTarget*()> make;
        bool found;
    };
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The lambdas only describe the objects; nothing is built until the loop calls make(), so
    // there is never more than one marker with the key "t" at a time.
    const Case cases[] = {
        {"plain", [&] { return Mark("t"); }, true},
        {"scaled to zero on one axis",
         [&] {
             OnboardingTarget* t = Mark("t");
             // Zero on the y axis alone is enough, since an image without height covers no area.
             t->transform()->SetLocalScale({1, 0, 1});
             return t;
         },
         false},
        {"in a group of alpha 0.04",
         [&] {
             engine::Image* holder =
                 engine::UIFactory::CreateImage("Faded", canvas_->transform(), "UI/White", {10, 10});
             // With the next case this brackets the limit: 0.04 is too faint and 0.05 is just
             // enough, so the limit itself counts as visible.
             holder->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.04f);
             return Mark("t", holder->transform());
         },
         false},
        {"in a group of alpha 0.05",
         [&] {
             engine::Image* holder =
                 engine::UIFactory::CreateImage("Faint", canvas_->transform(), "UI/White", {10, 10});
             holder->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.05f);
             return Mark("t", holder->transform());
         },
         true},
        {"scrolled outside a mask",
         [&] {
             engine::Image* view =
                 engine::UIFactory::CreateImage("View", canvas_->transform(), "UI/White", {100, 100});
             // The view stands 400 to the right of the marker and 300 above it, far more than its
             // size of 100. The marker is its child and so is clipped away, though its own point
             // is on the screen.
             view->transform()->SetPosition({600, 600, 0});
             view->gameObject()->AddComponent<engine::RectMask2D>();
             return Mark("t", view->transform(), {200, 300});
         },
         false},
        {"inside a mask",
         [&] {
             engine::Image* view =
                 engine::UIFactory::CreateImage("View", canvas_->transform(), "UI/White", {100, 100});
             // The same view moved onto the marker's point, which shows that a mask alone does not
             // hide a target.
             view->transform()->SetPosition({200, 300, 0});
             view->gameObject()->AddComponent<engine::RectMask2D>();
             return Mark("t", view->transform(), {200, 300});
         },
         true},
        {"a disabled button",
         [&] {
             engine::Button* b =
                 engine::UIFactory::CreateButton("B", canvas_->transform(), "UI/White", "", {40, 40}, {0, 0});
             b->transform()->SetPosition({200, 300, 0});
             // The one difference from the working button below, so the result depends on this
             // flag and not on the place or size.
             b->SetInteractable(false);
             return OnboardingTarget::Bind(b, "t");
         },
         false},
        {"a working button",
         [&] {
             engine::Button* b =
                 engine::UIFactory::CreateButton("B", canvas_->transform(), "UI/White", "", {40, 40}, {0, 0});
             b->transform()->SetPosition({200, 300, 0});
             return OnboardingTarget::Bind(b, "t");
         },
         true},
        {"centre on the right edge",
         [&] {
             // The centre must lie from 0 up to, but not including, the width, and likewise for
             // the height. A centre at x = w is therefore out although half of the image still
             // shows, while (0, 0) is in.
             return Mark("t", nullptr, {w, 300});
         },
         false},
        {"centre on the top edge",
         [&] {
             return Mark("t", nullptr, {200, h});
         },
         false},
        {"centre on the left and bottom edges",
         [&] {
             return Mark("t", nullptr, {0, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingTarget* t = c.make();
        ASSERT_NE(t, nullptr);
        // Compared with t itself, so a null result counts as not found and any other marker would
        // fail the cases that expect true.
        EXPECT_EQ(OnboardingTarget::Find("t") == t, c.found);
        // Each case alone: its marker leaves the list.
        engine::Object::DestroyImmediate(t->gameObject());
    }
}

// Being covered goes before the order of enabling: `below` was enabled first, yet it is passed
// over as long as a newer active screen stands after its own under pages_.
TEST_F(OnboardingTargetTest, OnboardingTargetOnAScreenCoveredByANewerOneIsNotFound) {
    // Two screens of the layer manager, the newer one last.
    engine::GameObject* older = engine::GameObject::Create("OlderScreen", pages_->transform());
    OnboardingTarget* below = Mark("page-close", older->transform());
    EXPECT_EQ(OnboardingTarget::Find("page-close"), below);
    // The newer screen is still empty here, so its mere presence covers the older one.
    engine::GameObject* newer = engine::GameObject::Create("NewerScreen", pages_->transform());
    EXPECT_EQ(OnboardingTarget::Find("page-close"), nullptr) << "visible through it, but covered";
    OnboardingTarget* top = Mark("page-close", newer->transform());
    EXPECT_EQ(OnboardingTarget::Find("page-close"), top);
    // Only switched off, not destroyed: an inactive screen no longer covers the one beneath it.
    newer->SetActive(false);
    EXPECT_EQ(OnboardingTarget::Find("page-close"), below);
}

}  // namespace
