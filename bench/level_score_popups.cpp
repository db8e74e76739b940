// The cost of a level frame with three score popups at their busiest (each replayed through its three
// badge hits, so every frame holds hits, full particle bursts, rainbow arcs, impacts and inflation)
// against the same frame without popups, measured in one run: the level harness's "GameScene" with the
// built-in content, one frame = Runtime::Step(1/60) + the render pipeline, headless with the null
// renderer and, when a display is there, drawn by the GL back end (Mesa under Xvfb) with the swap.
// The lucky star's boost (badge, ribbons, gift glows) runs in both measured sets; the bare level frame
// before the boost is printed too. Prints the median, 95th percentile and worst frame time of each
// against the 16.7 ms frame.
#include "tests/support/level/LevelHarness.h"

#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Score/GiftScoreParticles.h"
#include "game/Level/Score/GiftScorePopup.h"
#include "game/Level/Score/GiftScorePresenter.h"

#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kFrames = 600;
constexpr int kBlock = 50;

class PopupRun : public testing_support::LevelTest {
  public:
    void TestBody() override {}
    bool Begin() {
        SetUp();
        testing_support::LevelOptions options;
        options.totalModels = 90;
        StartLevel(options);
        if (RunToEnd(3000) != game::InitialGameLoadState::Ready) return false;
        Step(60);
        return true;
    }
    void End() { TearDown(); }
};

// Favourite x2, combo x1.5 at level 3, lucky x3: three effective hits, the last a mega lucky burst.
game::LuckyStarScore BusyScore() {
    return game::LuckyStarScore(7, 10, 3, 2, 60, 0, 1.5f, 3, 3);
}

struct Figures {
    double median = 0, p95 = 0, worst = 0;
};

Figures Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Figures f;
    f.median = ms[ms.size() / 2];
    f.p95 = ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * 0.95))];
    f.worst = ms.back();
    return f;
}

// Keeps every popup between its first hit and its last burst (0.2 .. 0.9 s), staggered.
void KeepBusy(game::GiftScorePresenter& presenter, int frame) {
    for (size_t i = 0; i < presenter.Popups.size(); ++i) {
        game::GiftScorePopup* popup = presenter.Popups[i].get();
        if (!popup) continue;
        if (!popup->Playing() || popup->Elapsed() > 0.9f) {
            popup->Play(BusyScore(), &presenter);
            popup->Advance(0.2f + 0.23f * static_cast<float>((static_cast<int>(i) + frame) % 3));
        }
    }
}

// Starts the lucky star's boost (activation on real time, then the boost badge and its ribbons).
bool StartBoost(engine::Renderer& renderer, int width, int height) {
    game::AngelStarManager* star = game::AngelStarManager::Instance();
    if (!star) return false;
    star->BeginActivation();
    for (int i = 0; i < 90 && !star->IsBoosting(); ++i) {
        engine::Runtime::Step(1.0f / 60.0f);
        engine::RenderPipeline::RenderFrame(renderer, width, height);
    }
    return star->IsBoosting();
}

void Measure(const char* backend, engine::Renderer& renderer, int width, int height, SDL_Window* window) {
    game::GiftScorePresenter* presenter = game::GamePanel::Instance()->ScoreFeedback.get();
    std::vector<double> bare;
    presenter->Clear();
    for (int i = 0; i < kFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        engine::Runtime::Step(1.0f / 60.0f);
        engine::RenderPipeline::RenderFrame(renderer, width, height);
        if (window) SDL_GL_SwapWindow(window);
        bare.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const bool boost = StartBoost(renderer, width, height);
    std::vector<double> with, without;
    int particleSamples = 0;
    long long particles = 0;
    for (int block = 0; block < kFrames / kBlock * 2; ++block) {
        const bool popups = block % 2 == 1;
        if (!popups) presenter->Clear();
        for (int i = 0; i < kBlock; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (popups) KeepBusy(*presenter, i);
            engine::Runtime::Step(1.0f / 60.0f);
            engine::RenderPipeline::RenderFrame(renderer, width, height);
            if (window) SDL_GL_SwapWindow(window);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            (popups ? with : without).push_back(ms);
            if (popups)
                for (const auto& p : presenter->Popups) {
                    particles += p->Particles->VisibleCount();
                    ++particleSamples;
                }
        }
    }
    presenter->Clear();
    const Figures a = Summarise(without), b = Summarise(with), z = Summarise(bare);
    std::printf(
        "%s backend, %d frames each, frame budget 16.7 ms, lucky-star boost with ribbons %s in both\n",
        backend, kFrames, boost ? "running" : "NOT running");
    std::printf("  bare level (no boost):     median %.3f ms, p95 %.3f ms, worst %.3f ms\n", z.median, z.p95,
                z.worst);
    std::printf("  without popups (baseline): median %.3f ms, p95 %.3f ms, worst %.3f ms\n", a.median, a.p95,
                a.worst);
    std::printf("  three busy popups:         median %.3f ms, p95 %.3f ms, worst %.3f ms\n", b.median, b.p95,
                b.worst);
    std::printf("  popups' share: median +%.3f ms, p95 +%.3f ms; %.1f live particles per popup on average\n",
                b.median - a.median, b.p95 - a.p95,
                particleSamples ? static_cast<double>(particles) / particleSamples : 0.0);
}

}  // namespace

int main() {
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::Highest);
    {
        PopupRun run;
        if (!run.Begin()) {
            std::fprintf(stderr, "the level did not start\n");
            return 1;
        }
        engine::NullRenderer null;
        Measure("null (headless)", null, 720, 1280, nullptr);
        run.End();
    }
    if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("GL backend: no display, skipped\n");
        return 0;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 405, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    std::unique_ptr<engine::Renderer> renderer = gl ? engine::CreateGLRenderer(window) : nullptr;
    if (!renderer) {
        std::printf("GL backend: no GL 3.3 context, skipped\n");
        return 0;
    }
    SDL_GL_SetSwapInterval(0);
    {
        PopupRun run;
        if (run.Begin()) Measure("GL (Mesa, Xvfb)", *renderer, 405, 720, window);
        run.End();
    }
    renderer.reset();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
