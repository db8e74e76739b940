// Frame cost of a screen of 2,000 UI elements (500 list rows of a card, an icon, a label and a button, in a
// scroll view with a vertical layout group): canvas update (rectangles, layout, meshes, draw list) plus
// batching, headless with the null renderer and, when a display is there, drawn by the GL back end.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kRows = 500;  // 4 elements each

RectTransform* Rect(const char* name, Transform* parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 pos,
                    glm::vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(amin, amax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

struct Screen2000 {
    std::vector<Text*> labels;
    RectTransform* content = nullptr;
    int elements = 0;
};

// Without the mask, every row is drawn (the worst case); with it, rows outside the view are culled.
Screen2000 Build(bool masked) {
    Screen2000 s;
    GameObject* canvasGo = GameObject::Create("Canvas");
    auto* root = canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>()->SetReferenceResolution({720, 1280});
    RectTransform* view = Rect("View", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    if (masked) view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Rect("Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 0});
    content->SetPivot({0.5f, 1});
    auto* vlg = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    vlg->SetSpacing(8);
    vlg->SetChildForceExpandHeight(false);
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    auto card = SpriteLibrary::GetShared("UI/Card");
    auto coin = SpriteLibrary::GetShared("UI/Coin");
    auto button = SpriteLibrary::GetShared("UI/ButtonSecondary");
    for (int i = 0; i < kRows; ++i) {
        RectTransform* row = Rect("Row", content, {0, 1}, {0, 1}, {0, 0}, {100, 100});
        row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(96);
        auto* bg = row->gameObject()->AddComponent<Image>();
        bg->SetSprite(card);
        bg->SetType(Image::Type::Sliced);
        auto* icon =
            Rect("Icon", row, {0, 0.5f}, {0, 0.5f}, {56, 0}, {64, 64})->gameObject()->AddComponent<Image>();
        icon->SetSprite(coin);
        RectTransform* lr = Rect("Label", row, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        lr->SetOffsetMin({100, 0});
        lr->SetOffsetMax({-160, 0});
        auto* label = lr->gameObject()->AddComponent<Text>();
        label->SetText("<b>Reward " + std::to_string(i) + "</b> <color=#FF8A3D>x" + std::to_string(i * 10) +
                       "</color>");
        label->SetFontSize(24);
        label->SetAlignment(TextAlignment::Left);
        s.labels.push_back(label);
        RectTransform* br = Rect("Button", row, {1, 0.5f}, {1, 0.5f}, {-80, 0}, {130, 64});
        auto* bimg = br->gameObject()->AddComponent<Image>();
        bimg->SetSprite(button);
        bimg->SetType(Image::Type::Sliced);
        br->gameObject()->AddComponent<Button>();
        s.elements += 4;
    }
    s.content = content;
    return s;
}

void Setup() {
    RuntimeOptions options;
    options.dataDir = "/tmp/zephrin-bench-ui";
    options.headless = true;
    Runtime::Initialize(options);
    Screen::SetSize(720, 1280);
}

// A whole frame of a steady screen: Runtime::Step (the canvas brings rectangles, layout, meshes and its
// draw list up to date in LateUpdate) and RenderFrame (which updates again and batches) with the null
// renderer.
void BM_UiFrame2000Headless(benchmark::State& state) {
    Setup();
    Screen2000 s = Build(state.range(0) != 0);
    NullRenderer r;
    RenderPipeline::RenderFrame(r, 720, 1280);
    for (auto _ : state) {
        Runtime::Step(1.0f / 60.0f);
        RenderPipeline::RenderFrame(r, 720, 1280);
    }
    state.counters["elements"] = s.elements;
    state.counters["drawCalls"] = r.lastFrameStats().drawCalls;
    state.counters["vertices"] = static_cast<double>(r.lastFrameStats().vertices);
    Runtime::Shutdown();
}
BENCHMARK(BM_UiFrame2000Headless)->Arg(0)->Arg(1)->ArgNames({"masked"})->Unit(benchmark::kMicrosecond);

// The parts: one canvas update (rectangles, layout, meshes, draw list) and one batching pass.
void BM_UiCanvasUpdate2000(benchmark::State& state) {
    Setup();
    Build(state.range(0) != 0);
    Canvas::ForceUpdateCanvases();
    for (auto _ : state) Canvas::ForceUpdateCanvases();
    Runtime::Shutdown();
}
BENCHMARK(BM_UiCanvasUpdate2000)->Arg(0)->Arg(1)->ArgNames({"masked"})->Unit(benchmark::kMicrosecond);

void BM_UiBatching2000(benchmark::State& state) {
    Setup();
    Build(state.range(0) != 0);
    Canvas::ForceUpdateCanvases();
    NullRenderer r;
    for (auto _ : state) {
        r.BeginFrame(720, 1280);
        for (Canvas* c : Canvas::drawingCanvases()) c->Render(r);
        r.EndFrame();
    }
    state.counters["drawCalls"] = r.lastFrameStats().drawCalls;
    Runtime::Shutdown();
}
BENCHMARK(BM_UiBatching2000)->Arg(0)->Arg(1)->ArgNames({"masked"})->Unit(benchmark::kMicrosecond);

// Scrolling with ten labels rewritten per frame (counters ticking): moved rectangles and rebuilt text.
void BM_UiFrame2000HeadlessScrollingAndTextChanges(benchmark::State& state) {
    Setup();
    Screen2000 s = Build(true);
    NullRenderer r;
    RenderPipeline::RenderFrame(r, 720, 1280);
    int frame = 0;
    for (auto _ : state) {
        s.content->SetAnchoredPosition({0, static_cast<float>(frame % 4000)});
        for (int k = 0; k < 10; ++k)
            s.labels[(frame * 10 + k) % s.labels.size()]->SetText("Reward " + std::to_string(frame));
        ++frame;
        RenderPipeline::RenderFrame(r, 720, 1280);
    }
    state.counters["drawCalls"] = r.lastFrameStats().drawCalls;
    Runtime::Shutdown();
}
BENCHMARK(BM_UiFrame2000HeadlessScrollingAndTextChanges)->Unit(benchmark::kMicrosecond);

// The same whole frame drawn by OpenGL (Mesa's software renderer under Xvfb), swap included.
void BM_UiFrame2000GL(benchmark::State& state) {
    if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display for the GL back end");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 360, 640, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    auto renderer = gl ? CreateGLRenderer(window) : nullptr;
    if (!renderer) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    SDL_GL_SetSwapInterval(0);
    Setup();
    Screen2000 s = Build(state.range(0) != 0);
    RenderPipeline::RenderFrame(*renderer, 360, 640);
    for (auto _ : state) {
        Runtime::Step(1.0f / 60.0f);
        RenderPipeline::RenderFrame(*renderer, 360, 640);
        SDL_GL_SwapWindow(window);
    }
    state.counters["drawCalls"] = renderer->lastFrameStats().drawCalls;
    Runtime::Shutdown();
    renderer.reset();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_UiFrame2000GL)->Arg(0)->Arg(1)->ArgNames({"masked"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
