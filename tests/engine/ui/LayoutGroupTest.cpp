/*
 * Builds small UI trees on a test canvas, lets layout run, and compares the resulting rectangles
 * with hand-computed numbers. Child supplies the inputs, a box whose LayoutElement carries
 * preferred and flexible sizes, and Place reads the outcome back in top-left coordinates. The
 * groups under test position such children, while the fitters change the size of the object they
 * sit on. Layout has to run between a change and its check, through a forced canvas update, a
 * direct rebuild or stepped frames. Later checks in a test often build on the state left by
 * earlier ones.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

namespace engine::testui {
namespace {

class LayoutGroupTest : public UiTest {
  protected:
    // The 10 x 10 box is only a starting size; expected values come from the LayoutElement, so a
    // child still 10 wide or high shows that its group never laid it out.
    RectTransform* Child(Transform* parent, float prefW, float prefH, float flexW = -1, float flexH = -1) {
        RectTransform* r = MakeBox("Item", parent, {0, 0}, {10, 10});
        auto* le = r->gameObject()->AddComponent<LayoutElement>();
        le->SetPreferredWidth(prefW);
        le->SetPreferredHeight(prefH);
        le->SetFlexibleWidth(flexW);
        le->SetFlexibleHeight(flexH);
        return r;
    }
    // The child's rectangle in its parent's space: (x from the left, y from the top, width, height).
    static glm::vec4 Place(RectTransform* child) {
        auto* parent = dynamic_cast<RectTransform*>(child->parent());
        Rect pr = parent->rect();
        glm::vec3 tl = parent->InverseTransformPoint(child->GetWorldCorners()[1]);
        return {tl.x - pr.x, pr.yMax() - tl.y, child->rect().width, child->rect().height};
    }
};

// The padding reads left, right, top, bottom. The width left is 200 - 10 - 10 = 180, which the
// children fill although they prefer less. The tops follow from the heights above them: 20, then
// 20 + 40 + 5 = 65, then 65 + 60 + 5 = 130.
TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = MakeBox("List", canvas->transform(), {0, 0}, {200, 500});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 20, 0});
    group->SetSpacing(5);
    // The content needs 160 of the 500, and with expansion off the other 340 stays empty below c,
    // so each child keeps its preferred height.
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(list, 50, 40);
    RectTransform* b = Child(list, 80, 60);
    RectTransform* hidden = Child(list, 80, 60);
    // Deactivated between b and c so that a group counting it would show up at once: c would move
    // down by its 60 and one more spacing of 5.
    hidden->gameObject()->SetActive(false);
    RectTransform* c = Child(list, 20, 30);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Place(a), glm::vec4(10, 20, 180, 40));
    EXPECT_EQ(Place(b), glm::vec4(10, 65, 180, 60));
    EXPECT_EQ(Place(c), glm::vec4(10, 130, 180, 30));
    // The group reports what it needs: padding + children + spacing.
    EXPECT_FLOAT_EQ(group->preferredHeight(), 20 + 40 + 5 + 60 + 5 + 30);
    // Across the stacking direction the widest child counts, not the sum: b's 80 plus 10 of
    // padding on either side.
    EXPECT_FLOAT_EQ(group->preferredWidth(), 20 + 80);
}

// A flexible width of 0 keeps the first child at its preferred 60, while the other two add a share
// of the surplus to their preferred 40. The tolerances are there because thirds of 140 have no
// exact float value.
TEST_F(LayoutGroupTest, HorizontalGroupSharesSurplusByFlexibleWidth) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = MakeBox("Row", canvas->transform(), {0, 0}, {300, 50});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    group->SetSpacing(10);
    RectTransform* fixed = Child(row, 60, 50, 0);
    RectTransform* one = Child(row, 40, 50, 1);
    RectTransform* two = Child(row, 40, 50, 2);
    Canvas::ForceUpdateCanvases();
    // Surplus 300 - (60 + 40 + 40 + 20) = 140, shared 1:2.
    EXPECT_NEAR(Place(fixed).z, 60, 1e-3f);
    EXPECT_NEAR(Place(one).z, 40 + 140.0f / 3, 1e-3f);
    EXPECT_NEAR(Place(two).z, 40 + 280.0f / 3, 1e-3f);
    // The last child's right edge has to meet the row's right edge, which proves that widths and
    // gaps together use up the surplus: 60 + 86.67 + 133.33 + 20 = 300.
    EXPECT_NEAR(Place(two).x + Place(two).z, 300, 1e-3f);
}

TEST_F(LayoutGroupTest, AlignmentPlacesChildrenThatDoNotFill) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = MakeBox("Row", canvas->transform(), {0, 0}, {300, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Both expansions are off so that the child stays 100 x 40 and leaves free space for the
    // alignment to distribute: 200 across and 60 down. Centring halves these to 100 and 30; the
    // lower right corner takes them whole.
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    RectTransform* a = Child(row, 100, 40);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Place(a), glm::vec4(100, 30, 100, 40));
    // Only the alignment changes here, so the second update must notice it without any child
    // having changed.
    group->SetChildAlignment(TextAnchor::LowerRight);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Place(a), glm::vec4(200, 60, 100, 40));
}

// Columns repeat every 100 + 10 and rows every 80 + 5, starting at the padding (5, 10). Cell 2 is
// therefore at x = 5 + 2 * 110 = 225, and cell 3 wraps to y = 10 + 85 = 95.
TEST_F(LayoutGroupTest, GridFillsRowsFromTheStartCorner) {
    Canvas* canvas = MakeCanvas();
    RectTransform* grid = MakeBox("Grid", canvas->transform(), {0, 0}, {340, 400});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 80});
    g->SetSpacing({10, 5});
    g->SetPadding({5, 5, 10, 10});
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(3);
    std::vector<RectTransform*> cells;
    // Seven cells in three columns need three rows, the last holding one cell, and the preferred
    // height counts that row in full. The boxes have no LayoutElement and start at 1 x 1, so their
    // final size comes from the group's cell size.
    for (int i = 0; i < 7; ++i) cells.push_back(MakeBox("Cell", grid, {0, 0}, {1, 1}));
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Place(cells[0]), glm::vec4(5, 10, 100, 80));
    EXPECT_EQ(Place(cells[2]), glm::vec4(225, 10, 100, 80));
    EXPECT_EQ(Place(cells[3]), glm::vec4(5, 95, 100, 80));
    EXPECT_EQ(Place(cells[6]), glm::vec4(5, 180, 100, 80));
    EXPECT_FLOAT_EQ(g->preferredHeight(), 10 + 10 + 3 * 80 + 2 * 5);
    // From the right corner the first cell takes the place cell 2 had, x = 225. The three columns
    // and padding use 330 of the 340, and the spare 10 stays on the right: measured from the
    // grid's own right edge the cell would be at 235.
    g->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Place(cells[0]), glm::vec4(225, 10, 100, 80));
}

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsAListAndATextToTheirPreferredSize) {
    Canvas* canvas = MakeCanvas();
    // The list starts with no height at all, so the 166 checked below, five children and four
    // gaps, can only come from the fitter.
    RectTransform* list =
        MakeRect("List", canvas->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 0});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(4);
    auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 5; ++i) Child(list, 100, 30);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(list->rect().height, 5 * 30 + 4 * 4);

    RectTransform* label = MakeBox("Label", canvas->transform(), {0, 0}, {150, 10});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(24);
    text->SetText("A longer sentence that must wrap onto several lines");
    auto* tf = label->gameObject()->AddComponent<ContentSizeFitter>();
    tf->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(label->rect().height, text->preferredHeight(), 1e-3f);
    // The width is still fixed at 150, so the sentence has to wrap; a height above 72 means more
    // than three font sizes of text, which a single line would not reach.
    EXPECT_GT(label->rect().height, 3 * 24);
    // Growing sideways by the text's one-line width.
    tf->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The shorter text must shrink the label as well: its width was 150 until now and has to fall
    // below 100.
    text->SetText("Short");
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(label->rect().width, text->preferredWidth(), 1e-3f);
    EXPECT_LT(label->rect().width, 100);
}

TEST_F(LayoutGroupTest, AFitterSizesItsGroupBeforeTheGroupPlacesTheChildrenInOnePass) {
    Canvas* canvas = MakeCanvas();
    // Anchored across the top of the 360 wide canvas with a zero size delta, the list is 360 wide
    // and 0 high before layout.
    RectTransform* list = MakeRect("List", canvas->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    // The group comes first on the object, the fitter after it: the fitter still runs first.
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    list->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* a = Child(list, 50, 40);
    RectTransform* b = Child(list, 50, 60);
    // A single call must give both the list's height, 40 + 60 = 100, and the children's places. If
    // the group placed them before the fitter ran, it would be dividing a height of 0.
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(list->rect().height, 100);
    EXPECT_EQ(Place(a), glm::vec4(0, 0, 360, 40));
    EXPECT_EQ(Place(b), glm::vec4(0, 40, 360, 60));
}

// Frames are stepped here instead of forcing the canvases, so the ordinary frame has to pick up
// each change. The changes accumulate: a stays 70 high and the spacing stays 10 once set.
TEST_F(LayoutGroupTest, ASteadyTreeSkipsItsLayoutAndAChangedInputBringsItBack) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = MakeBox("List", canvas->transform(), {0, 0}, {200, 500});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(list, 50, 40);
    RectTransform* b = Child(list, 50, 40);
    StepFrames(2);
    // An assertion rather than an expectation, because the later positions mean nothing unless the
    // tree first settled with b right under a's 40.
    ASSERT_EQ(Place(b).y, 40);
    // Each kind of layout input, changed while the tree was steady, shows in the next frame.
    a->GetComponent<LayoutElement>()->SetPreferredHeight(70);
    StepFrames(1);
    EXPECT_EQ(Place(b).y, 70) << "a layout element's value";
    group->SetSpacing(10);
    StepFrames(1);
    EXPECT_EQ(Place(b).y, 80) << "the group's spacing";
    a->gameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(Place(b).y, 0) << "an inactive child leaves the group";
    a->gameObject()->SetActive(true);
    // With b first, a starts below b's 40 and the spacing of 10, hence 50. Reactivating a and
    // reordering happen in the same frame and both must count.
    b->SetSiblingIndex(0);
    StepFrames(1);
    EXPECT_EQ(Place(b).y, 0) << "the sibling order";
    EXPECT_EQ(Place(a).y, 50);
}

// The ratio is width over height, so a width of 100 gives a height of 50. In the 300 x 200 parent,
// fitting inside is limited by the width: 300 x 150, as the full height would need 400. Enveloping
// is limited by the height: 400 x 200, as a width of 300 would cover only 150.
TEST_F(LayoutGroupTest, AspectRatioFitterModes) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeBox("Parent", canvas->transform(), {0, 0}, {300, 200});
    RectTransform* pic = MakeBox("Pic", parent, {0, 0}, {100, 100});
    auto* f = pic->gameObject()->AddComponent<AspectRatioFitter>();
    f->SetAspectRatio(2);
    f->SetAspectMode(AspectRatioFitter::AspectMode::WidthControlsHeight);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(pic->rect().size(), glm::vec2(100, 50));
    f->SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(pic->rect().size(), glm::vec2(300, 150));
    f->SetAspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(pic->rect().size(), glm::vec2(400, 200));
}

}  // namespace
}  // namespace engine::testui
