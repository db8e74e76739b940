/*
 * Drives a list that keeps cell objects only for the items near its view and reuses them while
 * scrolling. The fixture's data source records which data each object was last given, and the
 * tests compare that record with the list's live cells after scrolls, jumps, drags and reloads.
 * Positions are distances from the list's start, while content y runs the other way. Settings such
 * as spacing, loop and snapping are changed on a list that is already filled, so the tests call
 * Reload before relying on them.
 */
#include "engine/ui/RecyclingList.h"

#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <unordered_map>

namespace engine::testui {
namespace {

// A 300 x 500 vertical list: with cells of 100 five are in view.
class RecyclingListTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        es_ = MakeEventSystem();
        view_ = MakeBox("View", canvas->transform(), {0, 0}, {300, 500});
        view_->gameObject()->AddComponent<Image>();
        scroll_ = view_->gameObject()->AddComponent<ScrollRect>();
        scroll_->SetHorizontal(false);
        // Anchored to the view's top edge with its pivot there and a height of 0: the length has
        // to come from the list and its data.
        RectTransform* content = MakeRect("Content", view_, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        scroll_->SetContent(content);
        list_ = view_->gameObject()->AddComponent<RecyclingList>();
        // The data source asks for cells by these names, so the templates must be registered
        // before Use. They are 10 x 10, which lets the size checks tell whether the list resized
        // its cells.
        for (const char* name : {"small", "big"})
            list_->AddTemplate(name, MakeBox(name, canvas->transform(), {0, 0}, {10, 10})->gameObject());
        Use(10000, [](int) { return 100.0f; });
        StepFrames(1);
    }
    // Replaces the data source by one of count items whose length depends on the data index. Items
    // shorter than 100 use the small template, the others the big one. Each delivery overwrites
    // the object's entry in shown_, so a recycled object counts for its newest data, while views_
    // gathers the distinct objects handed out. The callback keeps a pointer to the fixture but its
    // own copy of size.
    void Use(int count, std::function<float(int)> size) {
        list_->SetDataSource({[count] { return count; }, size,
                              [this, size](RecyclingList& list, int data, int) {
                                  GameObject* cell = list.DequeueCell(size(data) < 100 ? "small" : "big");
                                  shown_[cell] = data;
                                  views_.insert(cell);
                                  return cell;
                              }});
    }
    // Every live cell shows its own data and sits where its cell starts.
    void ExpectCellsConsistent() {
        // Only live cells are compared; pooled objects still have old entries in shown_. The y is
        // negated because cells lie below the content's top edge: a cell starting at 300 has y =
        // -300.
        for (auto [cell, view] : list_->ActiveCells()) {
            EXPECT_EQ(shown_[view], list_->DataIndexOfCell(cell)) << cell;
            EXPECT_FLOAT_EQ(-view->GetComponent<RectTransform>()->anchoredPosition().y,
                            list_->CellStart(cell));
        }
    }
    // First and last live cell index. It relies on ActiveCells being ordered by cell index and
    // needs at least one live cell, as it reads both ends unchecked.
    std::pair<int, int> LiveRange() {
        auto cells = list_->ActiveCells();
        return {cells.begin()->first, cells.rbegin()->first};
    }

    EventSystem* es_ = nullptr;
    RectTransform* view_ = nullptr;
    ScrollRect* scroll_ = nullptr;
    RecyclingList* list_ = nullptr;
    std::unordered_map<GameObject*, int> shown_;
    std::set<GameObject*> views_;
};

TEST_F(RecyclingListTest, TenThousandItemsKeepOnlyTheViewAndLookAheadAlive) {
    list_->Reload(0);
    // 500 in view + 100 look-ahead below: cells 0..6.
    EXPECT_EQ(LiveRange(), std::make_pair(0, 6));
    const int firstBatch = list_->createdCellCount();
    // Steps of 7 share no factor with the cell length of 100, so the scroll passes through each
    // whole offset within a cell, including those where cells are cut at both ends.
    for (float p = 0; p <= 3000; p += 7) {
        list_->SetPosition(p);
        // At most the view and a look-ahead on both sides, each side with one partial cell.
        EXPECT_LE(list_->activeCellCount(), 9) << p;
    }
    ExpectCellsConsistent();
    EXPECT_LE(list_->createdCellCount(), 9);
    const int made = list_->createdCellCount();
    list_->JumpToDataIndex(7000);
    EXPECT_FLOAT_EQ(list_->position(), 700000);
    // The kept span is 699,900 to 700,600. Cell 6998 ends exactly at its start and is left out,
    // while cell 7006 begins exactly at its end and is kept.
    EXPECT_EQ(LiveRange(), std::make_pair(6999, 7006));
    ExpectCellsConsistent();
    // The far jump reused the pooled cells: nothing new was made, nothing destroyed.
    EXPECT_EQ(list_->createdCellCount(), made);
    EXPECT_GE(made, firstBatch);
    // views_ has been collecting since SetUp, so equality means that each object made was handed
    // out. The next line then accounts for all of them as either live or pooled.
    EXPECT_EQ(static_cast<int>(views_.size()), made);
    EXPECT_EQ(list_->activeCellCount() + list_->pooledCellCount(), made);
}

TEST_F(RecyclingListTest, JumpsPlaceTheCellAndReportItsIndex) {
    struct Case {
        int data;
        float viewportOffset, cellOffset;
        bool useSpacing;
        float expected;
    };
    list_->spacing = 20;  // pitch 120
    list_->Reload(0);
    // The target is the cell's start plus cellOffset times its length, less viewportOffset times
    // the view's 500, then clamped. With useSpacing the length is 120 instead of 100, so centring
    // item 10 gives 1200 + 60 - 250 = 1010. The end has no spacing after the last cell, hence the
    // - 20.
    const Case cases[] = {
        {10, 0, 0, true, 1200},                         // at the top
        {10, 0.5f, 0.5f, false, 1200 - 200},            // centred: 1200 + 50 - 250
        {10, 0.5f, 0.5f, true, 1200 - 190},             // the spacing counts into the cell
        {0, 0.5f, 0.5f, true, 0},                       // clamped at the start
        {9999, 0, 0, true, 10000 * 120.0f - 20 - 500},  // clamped at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        list_->JumpToDataIndex(c.data, c.viewportOffset, c.cellOffset, c.useSpacing);
        EXPECT_FLOAT_EQ(list_->position(), c.expected);
        ExpectCellsConsistent();
    }
    EXPECT_EQ(list_->GetCellIndexAtPosition(1200), 10);
    // The gap after a cell belongs to that cell: cell 10 covers 1200 to 1300, the gap runs to
    // 1320, and only there does cell 11 begin.
    EXPECT_EQ(list_->GetCellIndexAtPosition(1319), 10);
    EXPECT_EQ(list_->GetCellIndexAtPosition(1320), 11);
    // A real drag moves the list by the finger's distance.
    list_->JumpToDataIndex(100);
    es_->ProcessPointer(0, {180, 320}, true, false);
    for (int i = 1; i <= 10; ++i) {
        es_->ProcessPointer(0, {180, 320 + 30.0f * i}, false, false);
        StepFrames(1);
    }
    es_->ProcessPointer(0, {180, 620}, false, true);
    scroll_->StopMovement();
    // Item 100 starts at 12,000 and the finger moves up by 300 in all. The bounds allow the list
    // to fall short of that by less than 100, but never to overshoot it.
    EXPECT_GT(list_->position(), 12000 + 200);
    EXPECT_LE(list_->position(), 12000 + 300);
    ExpectCellsConsistent();
}

TEST_F(RecyclingListTest, EasedJumpCompletesOnceAndStopsWhenTold) {
    list_->Reload(0);
    int completions = 0;
    // The target is 50 * 100 = 5000, so halfway through the 0.5 s the list must lie strictly
    // between the ends. Stopping there must freeze the position and drop the completion callback,
    // even after a further second.
    list_->JumpToDataIndex(50, 0, 0, true, 0.5f, {}, [&] { ++completions; });
    StepSeconds(0.25);
    EXPECT_GT(list_->position(), 0);
    EXPECT_LT(list_->position(), 5000);
    list_->StopTween();
    const float stopped = list_->position();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(list_->position(), stopped);
    EXPECT_EQ(completions, 0);
    // The second jump starts from where the first was stopped and passes its own linear easing.
    // The step of 1 s outlasts the tween, so a callback repeated on later frames would raise the
    // count above 1.
    list_->JumpToDataIndex(
        50, 0, 0, true, 0.5f, [](float t) { return t; }, [&] { ++completions; });
    StepSeconds(1);
    EXPECT_FLOAT_EQ(list_->position(), 5000);
    EXPECT_EQ(completions, 1);
}

TEST_F(RecyclingListTest, LoopCellsBelowZeroShowTheDataFromTheEnd) {
    list_->loop = true;
    Use(10, [](int) { return 100.0f; });
    list_->Reload(0);
    // The kept span is -350 to 350: cell -4 covers -400 to -300 and cell 3 starts at 300.
    list_->SetPosition(-250);
    EXPECT_EQ(LiveRange(), std::make_pair(-4, 3));
    struct Case {
        int cell, data;
    };
    // The data index is the remainder brought into 0 to 9. A plain % would not do for negative
    // cells: -11 % 10 is -1 in C++, and adding 10 gives the 9 expected here.
    for (Case c : {Case{-1, 9}, Case{-4, 6}, Case{-10, 0}, Case{-11, 9}, Case{23, 3}})
        EXPECT_EQ(list_->DataIndexOfCell(c.cell), c.data) << c.cell;
    EXPECT_FLOAT_EQ(list_->CellStart(-1), -100);
    ExpectCellsConsistent();
}

TEST_F(RecyclingListTest, LoopJumpsTakeTheClosestWay) {
    list_->loop = true;
    list_->Reload(0);
    struct Case {
        float from;
        int data;
        float expected;
    };
    // One round is 10,000 * 100 = 1,000,000 long, and of all the cells showing the wanted data the
    // nearest must be chosen. From -5,000,000, which is cell -50,000 and data 0, data 3 is three
    // cells on: -4,999,700.
    const Case cases[] = {
        {999800, 1, 1000100},  // 9,998 -> 1: three cells on, not 9,997 back
        {0, 9998, -200},       // from the first cell, two back
        {1000100, 9999, 999900},
        {-5000000, 3, -4999700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        list_->SetPosition(c.from);
        list_->JumpToDataIndex(c.data);
        EXPECT_FLOAT_EQ(list_->position(), c.expected);
        EXPECT_EQ(list_->DataIndexOfCell(list_->GetCellIndexAtPosition(list_->position())), c.data);
        ExpectCellsConsistent();
    }
}

TEST_F(RecyclingListTest, AFlingSettlesOnOneCellWithOneSnappedNotice) {
    list_->snapping = true;
    list_->Reload(0);
    list_->JumpToDataIndex(200);
    // The listeners write to these locals by reference, so they must stay alive for as long as
    // frames are stepped.
    std::vector<std::pair<int, int>> snapped;
    GameObject* snappedView = nullptr;
    list_->onSnapped.AddListener([&](RecyclingList&, int cell, int data, GameObject* view) {
        snapped.emplace_back(cell, data);
        snappedView = view;
    });
    int scrolled = 0;
    list_->onScrolled.AddListener([&](RecyclingList& l, glm::vec2, float position) {
        ++scrolled;
        EXPECT_FLOAT_EQ(position, l.position());
    });
    es_->ProcessPointer(0, {180, 200}, true, false);
    // 50 per frame at 60 frames a second is about 3000 a second, well above the 1000 required at
    // release, so the list coasts before it settles.
    for (int i = 1; i <= 6; ++i) {
        es_->ProcessPointer(0, {180, 200 + 50.0f * i}, false, false);
        StepFrames(1);
    }
    es_->ProcessPointer(0, {180, 500}, false, true);
    EXPECT_GT(list_->velocity(), 1000);
    StepSeconds(4);
    ASSERT_EQ(snapped.size(), 1u);
    EXPECT_GT(scrolled, 10);
    // The cell under the view's centre, centred.
    const float centre = list_->position() + 250;
    // Cells are 100 long without spacing, so a remainder of 50 puts the view's centre in the
    // middle of a cell.
    EXPECT_NEAR(std::fmod(centre, 100.0f), 50, 0.01f);
    EXPECT_EQ(snapped[0].first, list_->GetCellIndexAtPosition(centre));
    // Without looping, cell and data index are the same number. The reported object must also be
    // the one still live for that cell.
    EXPECT_EQ(snapped[0].second, snapped[0].first);
    EXPECT_EQ(snappedView, list_->ActiveCells().at(snapped[0].first));
}

TEST_F(RecyclingListTest, ReloadAtEitherEnd) {
    for (float factor : {0.0f, 1.0f}) {
        SCOPED_TRACE(factor);
        list_->Reload(factor);
        // The factor runs over the scrollable length, the total of 1,000,000 less the view's 500.
        // At 0 the first live cell must be item 0, and at 1 the last must be item 9999.
        EXPECT_FLOAT_EQ(list_->position(), factor * (1000000 - 500));
        auto [first, last] = LiveRange();
        EXPECT_EQ(factor == 0 ? first : last, factor == 0 ? 0 : 9999);
        ExpectCellsConsistent();
    }
}

TEST_F(RecyclingListTest, MixedSizesUseTheirTemplatesAndPositions) {
    list_->spacing = 10;
    // Even items are 50 long and odd ones 150, so a pair with its two gaps takes 220. Cell 5
    // follows two pairs and one short cell: 2 * 220 + 60 = 500.
    Use(1000, [](int i) { return i % 2 ? 150.0f : 50.0f; });
    list_->Reload(0);
    // Starts 0, 60, 220, 280, 440, ...
    EXPECT_FLOAT_EQ(list_->CellStart(2), 220);
    EXPECT_FLOAT_EQ(list_->CellStart(5), 500);
    EXPECT_EQ(list_->GetCellIndexAtPosition(230), 2);
    // Cell 1 ends at 210 and the gap up to 220 still counts as part of it.
    EXPECT_EQ(list_->GetCellIndexAtPosition(219), 1);
    // The jumps go far ahead and back again, so cells return from the pool for other items. The
    // name check shows that an object is reused only for its own template, and the height check
    // that the list sizes it from the data.
    for (float p : {0.0f, 333.0f, 12345.0f, 999.0f}) {
        list_->SetPosition(p);
        ExpectCellsConsistent();
        for (auto [cell, view] : list_->ActiveCells()) {
            EXPECT_EQ(view->name(), cell % 2 ? "big" : "small");
            EXPECT_FLOAT_EQ(view->GetComponent<RectTransform>()->rect().height, cell % 2 ? 150 : 50);
        }
    }
}

}  // namespace
}  // namespace engine::testui
