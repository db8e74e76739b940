/*
 * Drives a scroll view with simulated pointer drags and frames, and checks where its content comes
 * to rest. The content is 2000 high in a view of 400, so 1600 of it is hidden and y runs from 0 at
 * the top to 1600 at the bottom. Fling provides the drags; the tests then step frames to watch
 * inertia, springing back and clamping.
 */
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::testui {
namespace {

class ScrollRectTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        es_ = MakeEventSystem();
        view_ = MakeBox("View", canvas->transform(), {0, 0}, {300, 400});
        view_->gameObject()->AddComponent<Image>();
        scroll_ = view_->gameObject()->AddComponent<ScrollRect>();
        // Anchor and pivot both lie on the view's top edge, so an anchored y of 0 shows the start
        // and a growing y moves the content up.
        content_ = MakeRect("Content", view_, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
        content_->gameObject()->AddComponent<Image>();
        scroll_->SetContent(content_);
        scroll_->SetHorizontal(false);
        Canvas::ForceUpdateCanvases();
    }
    // Drags from the view's centre by `dy` in steps, one frame of 1/60 s each, then lets go.
    void Fling(float dy, int steps) {
        glm::vec2 p(180, 320);
        Canvas::ForceUpdateCanvases();
        es_->ProcessPointer(0, p, true, false);
        for (int i = 1; i <= steps; ++i) {
            es_->ProcessPointer(0, p + glm::vec2(0, dy * i / steps), false, false);
            StepFrames(1);
        }
        es_->ProcessPointer(0, p + glm::vec2(0, dy), false, true);
    }
    EventSystem* es_ = nullptr;
    RectTransform* view_ = nullptr;
    RectTransform* content_ = nullptr;
    ScrollRect* scroll_ = nullptr;
};

TEST_F(ScrollRectTest, InertiaDecaysByTheDecelerationRatePerSecond) {
    // 30 per frame is 1800 a second. Decaying to 0.135 of that within a second covers roughly 780,
    // so the content stays clear of its end and no edge disturbs the decay.
    Fling(300, 10);
    float v0 = scroll_->velocity().y;
    ASSERT_GT(v0, 1000);
    float y0 = content_->anchoredPosition().y;
    StepFrames(60);  // one second
    EXPECT_NEAR(scroll_->velocity().y, v0 * 0.135f, v0 * 0.02f);
    EXPECT_GT(content_->anchoredPosition().y, y0 + 100);
    // Inertia off: the content stops where the finger left it.
    scroll_->SetInertia(false);
    // Clears what is left of the first fling, so that movement after the second one could only
    // come from inertia.
    scroll_->StopMovement();
    Fling(100, 5);
    float y1 = content_->anchoredPosition().y;
    StepFrames(30);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, y1);
}

TEST_F(ScrollRectTest, ElasticPullsBackPastTheEdgeAndClampedNeverLeaves) {
    // Pull down past the top: rubber-banded while dragging, then springs back to 0.
    Fling(-200, 10);
    float pulled = content_->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);  // resisted
    StepFrames(120);
    EXPECT_NEAR(content_->anchoredPosition().y, 0, 0.5f);
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1, 1e-3f);

    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    // Checked without stepping a frame: clamping has to hold during the drag itself, not through a
    // later return.
    Fling(-200, 10);
    EXPECT_NEAR(content_->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollRectTest, AViewScaledToNothingKeepsItsContentWhereItWas) {
    // A panel closed by scaling it to 0 and opened again: its list stays where it was.
    content_->SetAnchoredPosition({0, 300});
    StepFrames(2);
    // A zero scale has no inverse, so measuring the content in the view's space could give
    // infinite or NaN values. Neither the position nor the normalized value may pick these up.
    view_->SetLocalScale(glm::vec3(0));
    StepFrames(5);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 300);
    view_->SetLocalScale(glm::vec3(1));
    StepFrames(5);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 300);
    EXPECT_TRUE(std::isfinite(scroll_->verticalNormalizedPosition()));
}

TEST_F(ScrollRectTest, NormalizedPositionMapsTheHiddenLength) {
    // The normalized value counts from the bottom: y = (1 - value) * 1600, so 0.25 gives 1200.
    scroll_->SetVerticalNormalizedPosition(0);  // bottom
    EXPECT_NEAR(content_->anchoredPosition().y, 1600, 0.5f);
    scroll_->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content_->anchoredPosition().y, 1200, 0.5f);
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.25f, 1e-3f);
    // Starts outside the range 0 to 1, so the check fails if the listener is never called.
    glm::vec2 reported{-1, -1};
    scroll_->onValueChanged().AddListener([&](glm::vec2 v) { reported = v; });
    scroll_->SetVerticalNormalizedPosition(1);
    StepFrames(1);
    EXPECT_NEAR(reported.y, 1, 1e-3f);
}

}  // namespace
}  // namespace engine::testui
