/*
 * Checks how a rectangle follows from its anchors, pivot, position and size delta, and how screen
 * points, canvas scaling and the safe area relate to it. Most tests put a rectangle under a parent
 * of known size, then read its corners back in the parent's space. World corners run from the
 * lower left (0) through the upper left (1) to the upper right (2). The screen tests rely on the
 * 360 x 640 test screen, except where they set another size themselves.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

namespace engine::testui {
namespace {

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    Canvas* canvas = MakeCanvas();
    // With anchors and pivot at (0, 0) the parent's local origin is its own lower-left corner, so
    // local points can be compared directly with the expected minimum.
    RectTransform* parent =
        MakeRect("Parent", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 300});
    // The size is the parent's size times the anchor span, plus the size delta. The minimum is the
    // anchor point plus the position, less the pivot times the size. Centred: (200, 150) - (50,
    // 25) = (150, 125). Stretched with -40: 400 - 40 = 360 wide, starting at 200 - 180 = 20.
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, pos, size;
        glm::vec2 expectMin;  // lower-left corner in the parent's space
        glm::vec2 expectSize;
    };
    const Case cases[] = {
        // Centred, fixed size.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 125}, {100, 50}},
        // Top-right corner, pivot at its top-right, pulled in by 10.
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}, {310, 250}, {80, 40}},
        // Stretched over the parent with 20 of margin on each side.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {360, 260}},
        // Stretched horizontally, anchored to the bottom, pivot at the bottom.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {0, 5}, {400, 60}},
        // Left edge at a quarter, pivot bottom-left, moved right by 12.
        {{0.25f, 0}, {0.25f, 0}, {0, 0}, {12, 0}, {30, 30}, {112, 0}, {30, 30}},
    };
    for (const auto& c : cases) {
        RectTransform* r = MakeRect("Child", parent, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        Canvas::ForceUpdateCanvases();
        EXPECT_EQ(r->rect().size(), c.expectSize);
        auto corners = r->GetWorldCorners();
        glm::vec3 localMin = parent->InverseTransformPoint(corners[0]);
        EXPECT_NEAR(localMin.x, c.expectMin.x, 1e-3f) << c.anchorMin.x << "," << c.anchorMax.x;
        EXPECT_NEAR(localMin.y, c.expectMin.y, 1e-3f);
        // Reading the position back must return what was set, which shows that the update did not
        // rewrite it.
        EXPECT_NEAR(r->anchoredPosition().x, c.pos.x, 1e-3f);
        EXPECT_NEAR(r->anchoredPosition().y, c.pos.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionAndStretches) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent =
        MakeRect("Parent", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    RectTransform* topRight = MakeRect("TR", parent, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20});
    RectTransform* stretch = MakeRect("S", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
    Canvas::ForceUpdateCanvases();
    // The parent's anchors coincide, so the size delta is its size: 200 x 200 becomes 300 x 100,
    // one side growing and the other shrinking. The corner child keeps its 5 of margin, at 300 - 5
    // and 100 - 5, and the stretched one stays 10 smaller than the parent each way.
    parent->SetSizeDelta({300, 100});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(topRight->anchoredPosition(), glm::vec2(-5, -5));
    glm::vec3 tr = parent->InverseTransformPoint(topRight->GetWorldCorners()[2]);
    EXPECT_NEAR(tr.x, 295, 1e-3f);
    EXPECT_NEAR(tr.y, 95, 1e-3f);
    EXPECT_EQ(stretch->rect().size(), glm::vec2(290, 90));
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsets) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent =
        MakeRect("Parent", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100});
    RectTransform* r = MakeRect("R", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The offsets are distances of the lower-left and upper-right corners from their anchors, so
    // an inset at the top or right is negative. The size becomes 200 - 10 - 30 by 100 - 20 - 5. No
    // canvas update follows: the rectangle must be right as soon as the setters return.
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -5});
    EXPECT_EQ(r->rect().size(), glm::vec2(160, 75));
    EXPECT_EQ(r->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(r->offsetMax(), glm::vec2(-30, -5));
    // This replaces the vertical stretch by a fixed height: the top edge lies 15 below the
    // parent's, at y = 85, and the height is 40 whatever the earlier offsets were.
    r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 40);
    glm::vec3 top = parent->InverseTransformPoint(r->GetWorldCorners()[1]);
    EXPECT_NEAR(top.y, 100 - 15, 1e-3f);
    EXPECT_NEAR(r->rect().height, 40, 1e-3f);
}

TEST_F(RectTransformTest, ScreenPointToLocalPointOnAnOverlayCanvas) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeBox("Box", canvas->transform(), {50, -100}, {100, 100});
    Canvas::ForceUpdateCanvases();
    // The overlay canvas covers the 360x640 screen; the box centre is at (180 + 50, 320 - 100).
    glm::vec2 local;
    // Asserted, because local has no value until a call succeeds. The result is relative to the
    // pivot in the box's centre, so (270, 250) gives (270 - 230, 250 - 220) = (40, 30).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {230, 220}, nullptr, local));
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {270, 250}, nullptr, local));
    EXPECT_NEAR(local.x, 40, 1e-3f);
    EXPECT_NEAR(local.y, 30, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {270, 250}));
    // The box spans 180 to 280 across, so x = 290 misses it by 10 while y is still inside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {290, 250}));
}

// The scale is the width ratio to the power (1 - match) times the height ratio to the power match.
// At 720 x 640 the ratios are 1 and 0.5, so a match of 0.5 gives the square root of 0.5. In the
// last case both ratios are 2 and the match makes no difference.
TEST_F(RectTransformTest, CanvasScalerMatchesWidthHeightOrABlend) {
    struct Case {
        int w, h;
        float match;
        float expectScale;
    };
    // Reference 720x1280.
    const Case cases[] = {
        {360, 640, 0, 0.5f},            // half size either way
        {720, 640, 0, 1.0f},            // width matches exactly
        {720, 640, 1, 0.5f},            // height is half
        {720, 640, 0.5f, 0.70710678f},  // geometric middle of 1 and 0.5
        {1440, 2560, 0.3f, 2.0f},
    };
    Canvas* canvas = MakeCanvas(0, true);
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        scaler->SetMatchWidthOrHeight(c.match);
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.expectScale, 1e-4f) << c.w << "x" << c.h << " " << c.match;
        // The canvas rectangle is in units before scaling, so multiplying by the scale has to give
        // back the screen: at 360 x 640 and 0.5 it is 720 x 1280.
        glm::vec2 size = canvas->rectTransform()->rect().size();
        EXPECT_NEAR(size.x * c.expectScale, c.w, 0.01f);
        EXPECT_NEAR(size.y * c.expectScale, c.h, 0.01f);
    }
    // Constant pixel size ignores the screen.
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(2);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
}

TEST_F(RectTransformTest, SafeAreaFitsTheRectangleInsideTheNotch) {
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("Safe", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* safe = r->gameObject()->AddComponent<SafeArea>();
    // The area starts 40 above the bottom and is 560 high, so it ends at 600 and leaves 40 free at
    // the top of the 640 screen. It is set after the component was added, hence the explicit
    // Refresh.
    Screen::SetSafeArea(Rect(0, 40, 360, 560));
    safe->Refresh();
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(r->rect().height, 560, 1e-3f);
    EXPECT_NEAR(r->GetWorldCorners()[0].y, 40, 1e-3f);
    EXPECT_NEAR(r->GetWorldCorners()[1].y, 600, 1e-3f);
}

}  // namespace
}  // namespace engine::testui
