// Frame cost of the home carousel and its role pop-over, headless with the null renderer on a
// phone-sized canvas: the frames of a jump between pages that each play a 720x1280 video (the old page
// pauses, the new one waits for its video and plays it), and the frames of a pop-over entry refresh over
// 100 role packs (it fills five packs a frame). Each benchmark first times idle frames of the same run
// (the carousel settled, nothing changing) and reports them as `idle_us`, the median and worst frame of
// its own work as `median_us` and `worst_us`, and the median's ratio to idle as `x_idle`.
#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/VPlayer.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Gifts/GameCommonController.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/ImagePackInStoreManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/ImagePacks/UserImagePackManager.h"
#include "game/ImagePacks/ImagePackGameHomeView.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/ImagePacks/ImagePackGamesSmallView.h"
#include "game/ImagePacks/ImagePackGamesTabView.h"
#include "game/ImagePacks/ImagePackScreens.h"
#include "game/Roles/UnlockView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/video/TestClip.h"
#include "tests/support/level/ChapterPackagesBoot.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kIdleFrames = 120;
constexpr float kDt = 1.0f / 30.0f;

std::string Video() {
    const fs::path file = fs::temp_directory_path() / "zephrin-bench-home-carousel.mp4";
    if (!fs::exists(file)) {
        testing_support::TestClipSpec spec;
        spec.width = 720;
        spec.height = 1280;
        spec.fps = 30;
        spec.frames = 60;
        spec.colour = [](int frame, int x, int y) {
            return testing_support::Rgb{static_cast<std::uint8_t>((x / 4 + frame * 6) & 0xff),
                                        static_cast<std::uint8_t>((y / 8) & 0xff),
                                        static_cast<std::uint8_t>(((x + y) / 16 + frame * 3) & 0xff)};
        };
        testing_support::WriteTestClip(file.string(), spec);
    }
    return file.string();
}

// n free roles, each with a main pack of two chapters.
void LoadCatalogue(int n) {
    std::string packs, roles, packages;
    for (int i = 0; i < n; ++i) {
        const std::string id = fmt::format("R{:03}", i);
        const char* sep = i ? "," : "";
        packs += fmt::format(
            R"({}{{"Id":"{}","Sort":{},"RoleOrThemeId":"{}","LevelConfigId":1,"SubLevelRes":[3,3],"SubLevelExp":[5,5],"SubLevelUnlock":[0,0]}})",
            sep, id, i + 1, id);
        roles += fmt::format(R"({}{{"Id":"{}","IsOnlyShow":false,"PkgType":1}})", sep, id);
        packages += fmt::format(
            R"({}{{"Id":"{}","PkgType":"role","Count":{{"ChapterCount":2}},"Chapters":[{{"Id":1,"Count":3,"CoverMedia":{{"Value":"/media/{}1.png","ResourceFrom":"url"}}}},{{"Id":2,"Count":3}}]}})",
            sep, id, id);
    }
    // The managers keep what an earlier scene of this run loaded.
    game::GameCommonController::ResetForTests();
    game::ImagePackGameManager::Instance().ResetForTests();
    game::UserImagePackGameManager::Instance().ResetCacheForTests();
    game::ImagePackInStoreManager::Instance().ResetForTests();
    game::UserImagePackManager::Instance().ResetForTests();
    auto load = [](auto& loader, const std::string& json) {
        // A loader loads once; each scene of this run starts with a fresh one.
        loader = std::remove_reference_t<decltype(loader)>{};
        Storage::Prefs().SetString(loader.StorageKey(), json);
        auto task = loader.InitializeAsync(std::nullopt);
        Runtime::PumpUntil([&] { return task.IsCompleted(); }, 30);
    };
    load(game::AppConfig::Data().GameCommonConfig, R"({"unlockConfig":[{"Id":0,"Type":0}]})");
    load(game::AppConfig::Data().ChapterPackagesConfig, R"({"Packages":[)" + packages + "]}");
    load(game::AppConfig::Data().ImagePackGameConfig,
         R"({"imagePackGame":[)" + packs + R"(],"roleOrTheme":[)" + roles + "]}");
    testing_support::BootChapterPackages();
}

game::ImagePackGameStartGameBtnView* StartButton(Transform* page) {
    Button* start = UIFactory::CreateButton("PlayButton", page, "", "", {300, 128}, {-50, -318});
    auto* view = start->gameObject()->AddComponent<game::ImagePackGameStartGameBtnView>();
    view->startGameBtn = start;
    view->btnLabel = UIFactory::CreateLabel(start->transform(), "", 30, Color::white());
    view->btnHintLabel = UIFactory::CreateLabel(start->transform(), "", 20, Color::white());
    view->difficultyText = UIFactory::CreateLabel(page, "", 20, Color::white());
    view->stars = GameObject::Create("Stars", start->transform());
    view->viewGiftBtn = UIFactory::CreateButton("GiftOptions", page, "", "", {100, 100}, {162, -318});
    view->unlockView = GameObject::Create("UnlockView", page)->AddComponent<game::UnlockView>();
    return view;
}

struct Scene {
    NullRenderer renderer;
    game::ImagePackGamesTabView* carousel = nullptr;
    game::ImagePackGamesSmallView* popover = nullptr;

    explicit Scene(int packs) {
        RuntimeOptions options;
        options.dataDir = "/tmp/zephrin-bench-home-carousel-data";
        fs::remove_all(options.dataDir);
        options.headless = true;
        Runtime::Initialize(options);
        Screen::SetSize(360, 640);
        LoadCatalogue(packs);
        {
            ConstructionScope scope;
            UIFactory::EnsureEventSystem();
            Canvas* canvas = UIFactory::CreateCanvas("MainCanvas");
            RectTransform* tab =
                UIFactory::CreateStretched("HomeTabView", canvas->transform(), {0, 150, 0, 210});
            carousel = game::BuildHomeCarousel(tab, 92, &StartButton);
            popover = game::BuildRolePopover(tab, -118, 322);
        }
        for (int i = 0; i < 10; ++i) Frame();
    }
    ~Scene() { Runtime::Shutdown(); }
    void Frame() {
        Runtime::Step(kDt);
        RenderPipeline::RenderFrame(renderer, 360, 640);
    }
    double IdleMicroseconds() {
        for (int i = 0; i < 10; ++i) Frame();
        const auto start = Clock::now();
        for (int i = 0; i < kIdleFrames; ++i) Frame();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kIdleFrames;
    }
    // Every live page plays the video.
    void VideoPages(const std::string& video) {
        for (auto [cell, view] : carousel->scroller->ActiveCells())
            if (auto* page = view->GetComponent<game::ImagePackGameHomeView>())
                if (page->imageFrame && page->imageFrame->vPlayer()->currentPrepareUrl().empty())
                    page->imageFrame->SetFileVideo(video);
    }
};

void Report(benchmark::State& state, double idle, std::vector<double>& frames) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    state.counters["idle_us"] = idle;
    state.counters["median_us"] = median;
    state.counters["worst_us"] = frames.back();
    state.counters["x_idle"] = idle > 0 ? median / idle : 0;
}

// A jump to the next page (0.5 s) and the focus that follows, every page playing a video.
void BM_HomeCarouselSnapBetweenVideoPages(benchmark::State& state) {
    const std::string video = Video();
    Scene scene(8);
    scene.VideoPages(video);
    for (int i = 0; i < 60; ++i) scene.Frame();
    const double idle = scene.IdleMicroseconds();
    std::vector<double> frames;
    int target = 0;
    for (auto _ : state) {
        target = (target + 1) % 8;
        game::EventManager::ClickToSnapEvent(target);
        for (int f = 0; f < 24; ++f) {
            const auto start = Clock::now();
            scene.Frame();
            frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        state.PauseTiming();
        scene.VideoPages(video);
        state.ResumeTiming();
    }
    Report(state, idle, frames);
}
BENCHMARK(BM_HomeCarouselSnapBetweenVideoPages)->Unit(benchmark::kMillisecond)->Iterations(16);

// The pop-over's entry refresh over 100 role packs, frame by frame until it ends.
void BM_HomeCarouselPopoverRefresh100(benchmark::State& state) {
    Scene scene(100);
    scene.popover->RefreshElementsView();
    for (int i = 0; i < 40; ++i) scene.Frame();
    const double idle = scene.IdleMicroseconds();
    std::vector<double> frames;
    for (auto _ : state) {
        scene.popover->RefreshElementsView();
        for (int f = 0; f < 40 && (f == 0 || scene.popover->IsRefreshing()); ++f) {
            const auto start = Clock::now();
            scene.Frame();
            frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    state.counters["entries"] = static_cast<double>(scene.popover->scrollRect2->content()->childCount());
    Report(state, idle, frames);
}
BENCHMARK(BM_HomeCarouselPopoverRefresh100)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
