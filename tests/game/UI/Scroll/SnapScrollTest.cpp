/*
 * Exercises the AutoSnapScroll carousel, the looping InfiniteScrollSnap list, GridHeightAuto and
 * RawImageFitter on small UI trees built in code. For the carousel, Build makes the tree, Drag
 * plays a gesture by calling the drag handlers directly, and Settle lets the animation finish.
 * Checks then compare the reported index with the item that really lies in the centre, and with
 * the events the fixture has recorded. Cache slots and EventManager events are static, so the
 * fixture resets the ones it uses around each test.
 */
#include "game/UI/Scroll/AutoSnapScroll.h"
#include "game/UI/Scroll/GridHeightAuto.h"
#include "game/UI/Scroll/InfiniteScrollSnap.h"
#include "game/UI/Widgets/RawImageFitter.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"

#include "engine/core/Templates.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::RectTransform;
using engine::testui::MakeBox;
using engine::testui::MakeRect;
using game::AutoSnapScroll;
using game::CarouselType;

// A 300 x 400 view holding items of 200 x 200 (horizontal) or 150 x 200 (vertical) in a layout group,
// padded so that the first and the last item can sit in the view's centre.
class SnapScrollTest : public engine::testui::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        game::Cache::ResetForTests();
        // The listener captures this fixture, so TearDown has to clear the event before the
        // fixture is gone.
        game::EventManager::OnSnapEvent.Subscribe([this](int i) { snapEvents_.push_back(i); });
    }
    void TearDown() override {
        game::EventManager::OnSnapEvent.Clear();
        game::Cache::ResetForTests();
        UiTest::TearDown();
    }

    // Returns a carousel that has already started, restored its index and settled. Events raised
    // on the way may be in changes_ and snapEvents_, so tests clear these before the step they
    // measure.
    AutoSnapScroll* Build(int items, bool horizontal = true, CarouselType type = CarouselType::ImagePack) {
        engine::Canvas* canvas = MakeCanvas();
        AutoSnapScroll* snap = nullptr;
        {
            engine::ConstructionScope scope;
            view_ = MakeBox("View", canvas->transform(), {0, 0}, {300, 400});
            scroll_ = view_->gameObject()->AddComponent<engine::ScrollRect>();
            const glm::vec2 item = horizontal ? glm::vec2(200, 200) : glm::vec2(150, 200);
            const float spacing = horizontal ? 20 : 30;
            const float along = horizontal ? item.x : item.y;
            const float pad = ((horizontal ? 300 : 400) - along) / 2;
            // Five horizontal items give a pad of (300 - 200) / 2 = 50 and a length of 100 + 5 *
            // 200 + 4 * 20 = 1180. For an empty list, max keeps the spacing part at 0 where it
            // would otherwise be -20.
            const float length =
                pad * 2 + along * static_cast<float>(items) + spacing * std::max(0, items - 1);
            // Horizontal content is fixed at its left edge, so going forwards makes its x smaller.
            // Vertical content hangs from the top, so going forwards makes its y larger. The signs
            // passed to Drag follow from this.
            if (horizontal)
                content_ = MakeRect("Content", view_, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {length, 0});
            else
                content_ = MakeRect("Content", view_, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, length});
            engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
            if (horizontal)
                group = content_->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
            else
                group = content_->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
            group->SetSpacing(spacing);
            group->SetPadding(horizontal ? engine::RectOffset{pad, pad, 0, 0}
                                         : engine::RectOffset{0, 0, pad, pad});
            group->SetChildAlignment(engine::TextAnchor::MiddleCenter);
            // With size control and expansion off, the group places the items but leaves their
            // sizes alone, so the extents the tests calculate with hold.
            group->SetChildControlWidth(false);
            group->SetChildControlHeight(false);
            group->SetChildForceExpandWidth(false);
            group->SetChildForceExpandHeight(false);
            for (int i = 0; i < items; ++i)
                MakeBox(("Item" + std::to_string(i)).c_str(), content_, {0, 0}, item);
            scroll_->SetContent(content_);
            scroll_->SetHorizontal(horizontal);
            scroll_->SetVertical(!horizontal);
            snap = view_->gameObject()->AddComponent<AutoSnapScroll>();
            snap->isHorizontal = horizontal;
            snap->carouselType = type;
            // Attached inside the scope, before the carousel wakes, so that a change raised during
            // its start is recorded too.
            snap->onChange.AddListener([this](int i) { changes_.push_back(i); });
        }
        // The layout has to be applied before the first frame, since the carousel needs the items
        // in their final places when it starts.
        engine::Canvas::ForceUpdateCanvases();
        StepFrames(2);  // start, then the restore one frame later
        Settle();
        return snap;
    }
    // The item centred in the view, by distance of centres along the axis.
    int Centred(bool horizontal = true) const {
        // Compares centres in world space, so pivots and the scroll offset need no separate
        // handling. Half a unit allows for rounding and is far below the distance between two
        // items, so one item at most can match. The result is -1 when the view rests between items
        // or the content is empty.
        const glm::vec3 vc = view_->TransformPoint(glm::vec3(view_->rect().center(), 0));
        for (int i = 0; i < content_->childCount(); ++i) {
            auto* item = RectTransform::Of(content_->GetChild(i));
            const glm::vec3 c = item->TransformPoint(glm::vec3(item->rect().center(), 0));
            if (std::abs(horizontal ? c.x - vc.x : c.y - vc.y) < 0.5f) return i;
        }
        return -1;
    }
    // A drag by `d` along the axis, released at `velocity`.
    void Drag(AutoSnapScroll* snap, float d, float velocity, bool horizontal = true) {
        // The order matters: the begin handler sees the old position, and the offset and speed are
        // in place before the end handler decides where to snap. Setting the speed later would
        // turn a swipe into a plain drag.
        engine::PointerEventData e;
        snap->OnBeginDrag(e);
        glm::vec2 p = content_->anchoredPosition();
        (horizontal ? p.x : p.y) += d;
        content_->SetAnchoredPosition(p);
        scroll_->SetVelocity(horizontal ? glm::vec2(velocity, 0) : glm::vec2(0, velocity));
        snap->OnEndDrag(e);
    }
    void Settle() {
        // Outlasts the snap animation; the canvas update then brings the rectangles up to date for
        // Centred.
        StepSeconds(0.6);
        engine::Canvas::ForceUpdateCanvases();
    }

    RectTransform* view_ = nullptr;
    RectTransform* content_ = nullptr;
    engine::ScrollRect* scroll_ = nullptr;
    std::vector<int> changes_;
    std::vector<int> snapEvents_;
};

TEST_F(SnapScrollTest, OneItemKeepsIndexZeroAndEverySnapIsAPlacement) {
    AutoSnapScroll* snap = Build(1);
    changes_.clear();
    snap->Next();
    snap->Previous();
    // 150 is more than a quarter of the 220 extent and 2000 is a fast swipe, so either drag would
    // leave the item if there were another one to go to.
    Drag(snap, -150, 0);
    Drag(snap, 10, 2000);
    // Each raised at once, without a running animation.
    EXPECT_EQ(changes_, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(snap->isSnapping());
    EXPECT_EQ(Centred(), 0);
}

TEST_F(SnapScrollTest, SwipesPastEitherEndWrapWithoutAnimation) {
    struct Case {
        int from;
        float velocity;  // a swipe left (negative) moves forwards
        int expected;
    };
    for (const Case& c : {Case{4, -2000, 0}, Case{0, 2000, 4}}) {
        SCOPED_TRACE(c.from);
        AutoSnapScroll* snap = Build(5);
        // Places the start item at once, so the drag can follow without a Settle.
        snap->SnapToIndex(c.from, true);
        changes_.clear();
        // With no distance, the release speed alone decides. From item 4 a swipe to the left goes
        // on to 0, and from item 0 a swipe to the right goes back to 4.
        Drag(snap, 0, c.velocity);
        EXPECT_FALSE(snap->isSnapping());
        EXPECT_EQ(snap->GetCurrentIndex(), c.expected);
        EXPECT_EQ(changes_, std::vector<int>{c.expected});
        engine::Canvas::ForceUpdateCanvases();
        EXPECT_EQ(Centred(), c.expected);
        // The next pass builds a new carousel and points view_ at it, so the old one has to be
        // destroyed while view_ still refers to it.
        engine::Object::DestroyImmediate(view_->gameObject());
    }
}

TEST_F(SnapScrollTest, DragRuleByDistanceAndByReleaseSpeed) {
    struct Case {
        const char* name;
        float distance, velocity;
        int expected;
    };
    // Item extent 220 (200 + spacing 20): a quarter is 55.
    const Case cases[] = {
        {"short drag goes back", -54, 0, 2},
        {"quarter drag left moves on", -55, 0, 3},
        {"drag right moves back", 60, 0, 1},
        {"fast left swipe, tiny distance", -5, -801, 3},
        {"fast right swipe against distance", -60, 900, 1},
        {"800 is not fast", -5, -800, 2},
    };
    AutoSnapScroll* snap = Build(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One carousel serves all cases, so each starts again from the middle item, which has
        // neighbours on both sides and keeps wrapping out of the picture.
        snap->SnapToIndex(2, true);
        changes_.clear();
        // A drag of -54 falls short of 55 and returns to 2, while exactly -55 moves on to 3. A
        // speed above 800 outranks the distance: -60 alone would lead to 3, but a release at 900
        // leads to 1. At exactly 800 the distance decides again, and 5 is too short.
        Drag(snap, c.distance, c.velocity);
        EXPECT_TRUE(snap->isSnapping());  // animated, also back to the same item
        Settle();
        EXPECT_FALSE(snap->isSnapping());
        EXPECT_EQ(snap->GetCurrentIndex(), c.expected);
        EXPECT_EQ(Centred(), c.expected);
        // Going back to item 2 is animated but raises no change, whereas the placements on a
        // single item raise one even for the same index.
        EXPECT_EQ(changes_, c.expected == 2 ? std::vector<int>{} : std::vector<int>{c.expected});
    }
}

TEST_F(SnapScrollTest, ClickToSnapPastTheEndClampsAndEachKindKeepsItsSlot) {
    struct Case {
        CarouselType type;
        // The static cache slot from which a carousel of this kind restores its index.
        int* slot;
        // Whether a snap also stores its new index in the slot.
        bool written;
    };
    const Case cases[] = {
        {CarouselType::ImagePack, &game::Cache::current_snap_ImgPack_index, false},
        {CarouselType::ImagePackChapter, &game::Cache::current_snap_ImgPackChapter_index, true},
        {CarouselType::ImagePackChapterRes, &game::Cache::current_snap_ImgPackChapterRes_index, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        game::Cache::ResetForTests();
        *c.slot = 2;
        int chapterNotices = 0;
        game::EventManager::OnCurrentImgPackChapterIndexChangeEvent.Subscribe([&] { ++chapterNotices; });
        AutoSnapScroll* snap = Build(5, true, c.type);
        // Restored from the slot one frame after start.
        EXPECT_EQ(snap->GetCurrentIndex(), 2);
        // Restoring the index may already have raised events, so the records start afresh before
        // the click.
        snapEvents_.clear();
        changes_.clear();
        chapterNotices = 0;
        // Five items end at index 4, so 9 is cut down to 4 and the original number survives only
        // in the log.
        game::EventManager::ClickToSnapEvent(9);
        // Listeners hear the index that is shown, not one past their lists.
        EXPECT_EQ(snapEvents_, std::vector<int>{4});
        // The ImagePack slot is read at the start but not written by the snap, so it keeps 2,
        // while the two chapter kinds store 4.
        EXPECT_EQ(*c.slot, c.written ? 4 : 2);
        EXPECT_EQ(chapterNotices, c.type == CarouselType::ImagePackChapter ? 1 : 0);
        EXPECT_TRUE(log_->Contains("index 9 out of 0..4"));
        Settle();
        EXPECT_EQ(snap->GetCurrentIndex(), 4);
        EXPECT_EQ(changes_, std::vector<int>{4});
        // The listener refers to chapterNotices, which ends with this pass, so it must not stay
        // subscribed.
        game::EventManager::OnCurrentImgPackChapterIndexChangeEvent.Clear();
        // A carousel left alive would answer the next pass's click as well and add its own entries
        // to the records.
        engine::Object::DestroyImmediate(view_->gameObject());
        // Without this, the next pass would find the warning of this one and pass the log check
        // for the wrong reason.
        log_->Clear();
    }
}

TEST_F(SnapScrollTest, VerticalCarouselMeasuresDragsByWidthPlusSpacing) {
    AutoSnapScroll* snap = Build(4, false);
    // 150 wide + 30 spacing, not the 200 height: 48 is above a quarter of 180 but below one of 230.
    EXPECT_FLOAT_EQ(snap->itemWidth(), 180);
    Drag(snap, 48, 0, false);  // content up: forwards
    Settle();
    EXPECT_EQ(snap->GetCurrentIndex(), 1);
    EXPECT_EQ(Centred(false), 1);
    // Vertical signs run the other way from horizontal ones: forwards is up and positive, so a
    // speed of -900 leads back from 1 to 0.
    Drag(snap, 0, -900, false);
    Settle();
    EXPECT_EQ(snap->GetCurrentIndex(), 0);
}

TEST_F(SnapScrollTest, EmptyContentStaysInertAndWarnsOnTheRestore) {
    AutoSnapScroll* snap = Build(0);
    // The error says that the content has no children, and the warning that the item list is empty
    // and no snap can be made. Build has already waited for both the start and the restore, so one
    // of each is due.
    EXPECT_EQ(log_->Count("[InfiniteScroll] Content下没有子物体！", engine::LogLevel::Error), 1);
    EXPECT_EQ(log_->Count("items列表为空，无法执行吸附", engine::LogLevel::Warning), 1);
    EXPECT_FALSE(snap->isInitialized());
    game::EventManager::ClickToSnapEvent(1);
    // A carousel that is not initialized passes no index on to the listeners, so they do not hear
    // of an item that does not exist.
    EXPECT_TRUE(snapEvents_.empty());
    EXPECT_TRUE(changes_.empty());
}

TEST_F(SnapScrollTest, InertiaSnapsToTheNearestItemOnlyBelowThreeTenthsOfTheThreshold) {
    // The fast-swipe threshold is 800 and three tenths of it are 240, so 300 has to keep coasting
    // and 200 has to snap.
    for (float speed : {300.0f, 200.0f}) {
        SCOPED_TRACE(speed);
        AutoSnapScroll* snap = Build(5);
        // From item 1 the content is then moved by -2 * 220 - 30 = -470, which is 30 past item 3.
        // That is less than half an extent, 110, so item 3 is the nearest.
        snap->SnapToIndex(1, true);
        // Coasting near item 3.
        content_->SetAnchoredPosition(content_->anchoredPosition() + glm::vec2(-2 * 220 - 30, 0));
        engine::Canvas::ForceUpdateCanvases();
        scroll_->SetVelocity({-speed, 0});
        // No drag handler is called here, so a snap can come only from the carousel's own work
        // during the frame.
        StepFrames(1);
        EXPECT_EQ(snap->isSnapping(), speed < 240);
        if (speed < 240) {
            Settle();
            EXPECT_EQ(snap->GetCurrentIndex(), 3);
        }
        engine::Object::DestroyImmediate(view_->gameObject());
    }
}

TEST_F(SnapScrollTest, LoopingListShiftsByACycleInvisiblyAndReachesEachItem) {
    engine::Canvas* canvas = MakeCanvas();
    game::InfiniteScrollSnap* loop = nullptr;
    RectTransform* content = nullptr;
    {
        engine::ConstructionScope scope;
        RectTransform* view = MakeBox("View", canvas->transform(), {0, 0}, {300, 300});
        auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        // The loop moves the content past its edges, and any other movement type would pull it
        // back or clamp it.
        scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        content = MakeRect("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {880, 0});
        // There is no layout group, so the items are placed by hand at 0, 220, 440 and 660. With
        // the gap after the last one, a full cycle is 4 * 220 = 880, the content's width.
        for (int i = 0; i < 4; ++i) {
            RectTransform* item = MakeRect(std::string(1, static_cast<char>('A' + i)).c_str(), content,
                                           {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {i * 220.0f, 0}, {200, 200});
            (void)item;
        }
        scroll->SetContent(content);
        loop = view->gameObject()->AddComponent<game::InfiniteScrollSnap>();
        loop->scrollView = scroll;
    }
    StepFrames(1);
    // Four items plus two copies: the last item's copy goes in front and the first one's behind,
    // giving D A B C D A. The real A is therefore child 1 and the real D child 4.
    ASSERT_EQ(content->childCount(), 6);
    // Looks the child up again on each call, because a wrap changes the nearest child's index but
    // not its name.
    auto shown = [&] { return content->GetChild(loop->NearestChild())->gameObject()->name(); };
    auto shownAt = [&] {
        auto* r = RectTransform::Of(content->GetChild(loop->NearestChild()));
        return r->TransformPoint(glm::vec3(r->rect().center(), 0)).x;
    };
    EXPECT_EQ(shown(), "A");
    // Scroll back onto the copy of the last item: the wrap swaps it for the item itself, in place.
    content->SetAnchoredPosition(content->anchoredPosition() + glm::vec2(230, 0));
    EXPECT_EQ(loop->NearestChild(), 0);
    EXPECT_EQ(shown(), "D");
    // The shift of 230 is one extent plus 10, so the copy is the nearest child but not centred.
    // The wrap has to keep that offset of 10 while it moves from child 0 to child 4, or the user
    // would see a jump.
    const float before = shownAt();
    loop->Wrap();
    EXPECT_EQ(loop->NearestChild(), 4);
    EXPECT_EQ(shown(), "D");
    EXPECT_NEAR(shownAt(), before, 1e-3f);
    // Visits the items out of order, so that snaps in both directions and to the last item are
    // covered.
    for (int i : {2, 0, 3}) {
        loop->SnapToItem(i);
        StepSeconds(1.5);
        EXPECT_EQ(shown(), std::string(1, static_cast<char>('A' + i)));
        EXPECT_FALSE(loop->isSnapping());
    }
}

TEST_F(SnapScrollTest, LoopingListNeedsAScrollViewAndTwoItems) {
    engine::Canvas* canvas = MakeCanvas();
    {
        engine::ConstructionScope scope;
        RectTransform* view = MakeBox("View", canvas->transform(), {0, 0}, {300, 300});
        auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        RectTransform* content = MakeRect("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {220, 0});
        MakeBox("Only", content, {0, 0}, {200, 200});
        scroll->SetContent(content);
        view->gameObject()->AddComponent<game::InfiniteScrollSnap>()->scrollView = scroll;
        // Its scrollView stays null, the second way in which a list can lack what it needs.
        engine::GameObject::Create("Unset")->AddComponent<game::InfiniteScrollSnap>();
        (void)content;
    }
    StepFrames(1);
    // The single item accounts for the first error and the unset scroll view for the second, so
    // each list reports its own problem once.
    EXPECT_EQ(log_->Count("Content下至少需要2个子物体！", engine::LogLevel::Error), 1);
    EXPECT_EQ(log_->Count("[InfiniteScrollSnap]", engine::LogLevel::Error), 1);
}

TEST_F(SnapScrollTest, GridHeightAutoHoldsItsActiveChildren) {
    struct Case {
        const char* name;
        bool sideways;
        int active, inactive;
        engine::GridLayoutGroup::Constraint constraint;
        glm::vec2 expected;  // size delta
    };
    // Cells 100 x 50, spacing (10, 20), padding l 5 r 7 t 11 b 13, rectangle 340 x 200.
    using C = engine::GridLayoutGroup::Constraint;
    // Downwards the height is rows * 50 + (rows - 1) * 20 + 24 + 20, so three rows give 234 and
    // two give 164. With no rows the -20 and the extra 20 cancel out, leaving 24. Sideways the
    // width is columns * 100 + (columns - 1) * 10 + 12 with no extra spacing, so three columns
    // give 332 and none give 2.
    const Case cases[] = {
        {"empty downwards: top + bottom (+ the extra spacing)", false, 0, 0, C::Flexible, {340, 11 + 13}},
        {"empty sideways: left + right - spacing", true, 0, 0, C::Flexible, {5 + 7 - 10, 200}},
        // (340 - 12) / 110 = 2.98: 2 columns; 5 active: 3 rows; the inactive one does not count.
        {"flexible downwards", false, 5, 1, C::Flexible, {340, 150 + 40 + 24 + 20}},
        {"fixed 4 columns", false, 5, 0, C::FixedColumnCount, {340, 100 + 20 + 24 + 20}},
        // (200 - 24) / 70 = 2.5: 2 rows; 5 active: 3 columns.
        {"flexible sideways", true, 5, 0, C::Flexible, {300 + 20 + 12, 200}},
    };
    engine::Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rect = nullptr;
        {
            // Set up before it wakes: it fits itself when enabled.
            engine::ConstructionScope scope;
            rect = MakeBox("Grid", canvas->transform(), {0, 0}, {340, 200});
            auto* grid = rect->gameObject()->AddComponent<engine::GridLayoutGroup>();
            grid->SetCellSize({100, 50});
            grid->SetSpacing({10, 20});
            grid->SetPadding({5, 7, 11, 13});
            grid->SetConstraint(c.constraint);
            // Set in all cases but of use only to the fixed column count; a flexible grid works
            // its count out from the rectangle.
            grid->SetConstraintCount(4);
            for (int i = 0; i < c.active + c.inactive; ++i)
                MakeBox("Cell", rect, {0, 0}, {100, 50})->gameObject()->SetActive(i < c.active);
            rect->gameObject()->AddComponent<game::GridHeightAuto>()->isHorizontal = c.sideways;
        }
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, c.expected.x);
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, c.expected.y);
        // Asked again, the same size.
        rect->gameObject()->GetComponent<game::GridHeightAuto>()->RefreshHeight(c.sideways);
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, c.expected.x);
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, c.expected.y);
        engine::Object::DestroyImmediate(rect->gameObject());
    }
}

// The texture's ratio is 300 / 200 = 1.5 and the image's own is 90 / 30 = 3, so the expected ratio
// tells which of the two was used. In manual mode the scene's aspect mode has to survive as well.
TEST_F(SnapScrollTest, RawImageFitterFollowsTheTextureExceptInManualMode) {
    using Fit = game::RawImageFitter::FitMode;
    using Aspect = engine::AspectRatioFitter::AspectMode;
    struct Case {
        Fit mode;
        Aspect expectedMode;
        float expectedRatio;
    };
    // A 300 x 200 texture on a 90 x 30 image whose fitter the scene set to fit inside.
    const Case cases[] = {{Fit::AutoFill, Aspect::EnvelopeParent, 1.5f},
                          {Fit::WidthControlsHeight, Aspect::WidthControlsHeight, 1.5f},
                          {Fit::HeightControlsWidth, Aspect::HeightControlsWidth, 1.5f},
                          {Fit::Manual, Aspect::FitInParent, 3.0f}};
    engine::Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RectTransform* frame = nullptr;
        engine::AspectRatioFitter* fitter = nullptr;
        {
            // Set up before it wakes: it fits itself when made.
            engine::ConstructionScope scope;
            frame = MakeBox("Frame", canvas->transform(), {0, 0}, {400, 400});
            RectTransform* image = MakeBox("Image", frame, {0, 0}, {90, 30});
            image->gameObject()->AddComponent<engine::RawImage>()->SetTexture(
                std::make_shared<engine::Texture2D>(300, 200));
            fitter = image->gameObject()->AddComponent<engine::AspectRatioFitter>();
            // This mode differs from the ones the three automatic fits set, so a fitter left
            // untouched can be told from one that was written to.
            fitter->SetAspectMode(Aspect::FitInParent);
            frame->gameObject()->AddComponent<game::RawImageFitter>()->fitMode = c.mode;
        }
        // The fitter has already run when it was made; this direct call has to arrive at the same
        // result, and in manual mode it must still change nothing.
        frame->gameObject()->GetComponent<game::RawImageFitter>()->AutoCalcAspectRatio();
        EXPECT_EQ(fitter->aspectMode(), c.expectedMode);
        EXPECT_FLOAT_EQ(fitter->aspectRatio(), c.expectedRatio);
        engine::Object::DestroyImmediate(frame->gameObject());
    }
}

}  // namespace
