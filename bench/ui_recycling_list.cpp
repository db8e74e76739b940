// Steady scrolling of a recycling list of 10,000 rows against one of 100, in the same run: the whole frame
// (Runtime::Step and RenderFrame on the null renderer) while the list moves 6 units a frame, with the
// mean and the worst frame, the live cells, and the time of a reload.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace engine;

// Attaches the new object to its parent first, then sets the anchors and the size, and returns the
// transform so that calls can be nested or chained.
RectTransform* Rect(const char* name, Transform* parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(amin, amax);
    rt->SetSizeDelta(size);
    return rt;
}

// Starts the Runtime and leaves it running with one canvas, one scroll view and a filled list. The
// caller has to call Runtime::Shutdown, and both benchmarks do so only after their last use of the
// returned pointer.
RecyclingList* Build(int rows) {
    RuntimeOptions options;
    options.dataDir = "/tmp/zephrin-bench-recycling";
    options.headless = true;
    Runtime::Initialize(options);
    Screen::SetSize(720, 1280);
    GameObject* canvasGo = GameObject::Create("Canvas");
    auto* root = canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>()->SetReferenceResolution({720, 1280});
    RectTransform* view = Rect("View", root, {0, 0}, {1, 1}, {0, 0});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetContent(Rect("Content", view, {0, 1}, {1, 1}, {0, 0}));
    auto* list = view->gameObject()->AddComponent<RecyclingList>();
    list->spacing = 8;
    // A row as the screens have them: a card, an icon and a label.
    RectTransform* row = Rect("Row", root, {0, 1}, {1, 1}, {0, 100});
    row->gameObject()->AddComponent<Image>()->SetSprite(SpriteLibrary::GetShared("UI/Card"));
    Rect("Icon", row, {0, 0.5f}, {0, 0.5f}, {68, 68})
        ->gameObject()
        ->AddComponent<Image>()
        ->SetSprite(SpriteLibrary::GetShared("UI/Coin"));
    Rect("Label", row, {0, 0}, {1, 1}, {-140, 0})->gameObject()->AddComponent<Text>()->SetFontSize(30);
    // The key "row" has to match the one the cell callback passes to DequeueCell.
    list->AddTemplate("row", row->gameObject());
    // The row count is captured by value because the callbacks are kept after Build returns. Rows
    // 0, 4, 8 and so on are 130 high and the others 100, so 100 rows add up to 25 × 130 + 75 × 100
    // = 10,750 before spacing.
    list->SetDataSource({[rows] { return rows; }, [](int i) { return i % 4 == 0 ? 130.0f : 100.0f; },
                         [](RecyclingList& l, int data, int) {
                             GameObject* cell = l.DequeueCell("row");
                             // The label is written on every request, since a recycled cell may
                             // still show another row's text. Index 0 reads "Row 1".
                             if (auto* t = cell->GetComponentInChildren<Text>())
                                 t->SetText(fmt::format("Row {}", data + 1));
                             return cell;
                         }});
    Runtime::Step(1.0f / 60.0f);
    list->Reload(0);
    return list;
}

void BM_RecyclingListScroll(benchmark::State& state) {
    RecyclingList* list = Build(static_cast<int>(state.range(0)));
    NullRenderer r;
    // One frame is drawn before the loop, so that first-frame work stays out of the timings.
    RenderPipeline::RenderFrame(r, 720, 1280);
    // The turning point lies 10 units before the end of the scroll range, and is 0 when the rows
    // don't fill the viewport.
    const float end = std::max(0.0f, list->totalLength() - list->viewportSize() - 10);
    double worst = 0, total = 0;
    int frames = 0, live = 0;
    for (auto _ : state) {
        // Each frame is timed by hand because the worst single frame is wanted as well as the
        // average.
        const auto t0 = std::chrono::steady_clock::now();
        float p = list->position() + 6;
        // Past the turning point the list jumps back to the top, so a long run also times that
        // jump and it can be the worst frame.
        list->SetPosition(p > end ? 0 : p);
        Runtime::Step(1.0f / 60.0f);
        RenderPipeline::RenderFrame(r, 720, 1280);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, ms);
        total += ms;
        ++frames;
        // The peak is kept, as the number of cells in view can change with the mixed row heights.
        live = std::max(live, list->activeCellCount());
    }
    // Guards the division for a run that made no iterations.
    state.counters["mean_ms"] = frames ? total / frames : 0;
    state.counters["worst_ms"] = worst;
    state.counters["live_cells"] = live;
    state.counters["made_cells"] = list->createdCellCount();
    Runtime::Shutdown();
}
BENCHMARK(BM_RecyclingListScroll)->Arg(100)->Arg(10000)->ArgNames({"rows"})->Unit(benchmark::kMicrosecond);

void BM_RecyclingListReload(benchmark::State& state) {
    RecyclingList* list = Build(static_cast<int>(state.range(0)));
    float factor = 0;
    for (auto _ : state) {
        list->Reload(factor);
        // Alternates the argument 0, 1, 0, 1, so that two reloads in a row never get the same
        // value.
        factor = factor > 0.5f ? 0 : 1;
    }
    state.counters["live_cells"] = list->activeCellCount();
    Runtime::Shutdown();
}
BENCHMARK(BM_RecyclingListReload)->Arg(100)->Arg(10000)->ArgNames({"rows"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
