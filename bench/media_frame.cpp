// Frame cost of the media frame (raw image, the engine's video player, VPlayer, UIEffect, the fitter and
// ImageFrame on one object of a phone-sized canvas), headless with the null renderer: the frames that show
// a new 1080x1920 photo (read and decoded on a worker; the frame takes the finished texture), and the
// frames of a 1080x1920 video playing with the blurred output off and on. Each benchmark first times idle
// frames of the same run (the frame showing a photo, nothing changing) and reports them as `idle_us`, its
// own frames as `frame_us` (for the photo: the worst frame from the request until it shows) and their
// ratio as `x_idle`. With a display, the photo is also shown by the GL back end, its upload included.
#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/ChapterPackages/VPlayer.h"
#include "game/UI/Widgets/RawImageFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEffect.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/video/TestClip.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kIdleFrames = 120;
constexpr int kPacedIdleFrames = 1000;
constexpr float kDt = 1.0f / 30.0f;  // the presets' frame rate

const fs::path& MediaDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "zephrin-bench-media-frame";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// A photo with detail everywhere (a flat one would decode unrealistically fast).
std::string Photo(int index) {
    const fs::path file = MediaDir() / ("photo" + std::to_string(index) + ".jpg");
    if (!fs::exists(file)) {
        CpuImage image;
        image.width = kWidth;
        image.height = kHeight;
        image.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
                p[0] = static_cast<std::uint8_t>((x * 7 + y * 3 + index * 40) & 0xff);
                p[1] = static_cast<std::uint8_t>(((x ^ y) + index * 90) & 0xff);
                p[2] = static_cast<std::uint8_t>((x * y / 64) & 0xff);
                p[3] = 255;
            }
        const std::vector<std::uint8_t> bytes = EncodeJpeg(image, 90);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return file.string();
}

// Two seconds at 30 frames a second, moving bands over a gradient.
std::string Video() {
    const fs::path file = MediaDir() / "video.mp4";
    if (!fs::exists(file)) {
        testing_support::TestClipSpec spec;
        spec.width = kWidth;
        spec.height = kHeight;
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

game::ImgPackageItem LocalItem(const std::string& id, const std::string& path) {
    game::ImgPackageItem item;
    item.Id = id;
    item.LocalFile = std::make_shared<game::ImgPkgLocalFile>();
    item.LocalFile->Path = path;
    return item;
}

struct Scene {
    game::ImageFrame* frame = nullptr;
    NullRenderer nullRenderer;
    Renderer* renderer = &nullRenderer;
    int width = kWidth / 2, height = kHeight / 2;
    std::shared_ptr<Texture2D> fallback = std::make_shared<Texture2D>(2, 2);

    // Draws with `gl` when given (its window's size), else with the null renderer.
    explicit Scene(Renderer* gl = nullptr, int glWidth = 0, int glHeight = 0) {
        if (gl) {
            renderer = gl;
            width = glWidth;
            height = glHeight;
        }
        RuntimeOptions options;
        options.dataDir = "/tmp/zephrin-bench-media-frame-data";
        options.headless = true;
        Runtime::Initialize(options);
        Screen::SetSize(width, height);
        GameObject* canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<RectTransform>();
        canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<CanvasScaler>()->SetReferenceResolution({720, 1280});
        GameObject* go = GameObject::Create("Image Frame", canvasGo->transform());
        auto* rect = go->AddComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        go->AddComponent<RawImage>();
        go->AddComponent<UIEffect>();
        go->AddComponent<VideoPlayer>();
        go->AddComponent<game::VPlayer>();
        go->AddComponent<game::RawImageFitter>();
        frame = go->AddComponent<game::ImageFrame>();
        frame->textureDefault = fallback;
        frame->autoPlayVideo = true;
        frame->loader = GameObject::Create("Loader", go->transform());
        Frame();
    }
    ~Scene() { Runtime::Shutdown(); }
    void Frame() {
        Runtime::Step(kDt);
        RenderPipeline::RenderFrame(*renderer, width, height);
    }
    // Frames until the frame has read the photo asked for and shows it; the worst frame's microseconds.
    // Between frames the worker gets the rest of a 30 fps frame, as it would in the game.
    double ShowPhoto(const std::string& id, const std::string& path) {
        double worst = 0;
        auto timed = [&] {
            const auto start = std::chrono::steady_clock::now();
            Frame();
            worst = std::max(
                worst,
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        };
        const auto start = std::chrono::steady_clock::now();
        frame->SetImagePackItem(LocalItem(id, path));
        timed();
        while (frame->IsReadingPicture() &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            timed();
        }
        timed();  // the frame that draws (and uploads) the new picture
        return worst;
    }
    // Microseconds of a frame showing a photo with nothing to do: the mean of back-to-back frames, and
    // the worst of frames paced as the photo's are (the machine's own noise in a worst frame).
    struct Idle {
        double mean = 0, worst = 0;
    };
    Idle IdleMicroseconds(int pacedFrames = 0) {
        ShowPhoto("idle", Photo(0));
        for (int i = 0; i < 10; ++i) Frame();
        Idle idle;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kIdleFrames; ++i) Frame();
        idle.mean =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
            kIdleFrames;
        for (int i = 0; i < pacedFrames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const auto t = std::chrono::steady_clock::now();
            Frame();
            idle.worst = std::max(
                idle.worst,
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t).count());
        }
        return idle;
    }
};

void Report(benchmark::State& state, double idle, std::chrono::steady_clock::duration spent) {
    const double frame =
        std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
    state.counters["idle_us"] = idle;
    state.counters["frame_us"] = frame;
    state.counters["x_idle"] = idle > 0 ? frame / idle : 0;
}

// Showing a new 1080x1920 photo: the worst frame from the request until it is on screen (read, decoded
// and turned on a worker; the frame makes the texture, fits and draws it).
void PhotoFrames(benchmark::State& state, Scene& scene) {
    const std::string photos[2] = {Photo(1), Photo(2)};
    const Scene::Idle idle = scene.IdleMicroseconds(kPacedIdleFrames);
    int n = 0;
    double worst = 0, sum = 0;
    for (auto _ : state) {
        const double frame = scene.ShowPhoto("photo" + std::to_string(n), photos[n % 2]);
        worst = std::max(worst, frame);
        sum += frame;
        ++n;
    }
    state.counters["idle_us"] = idle.mean;
    state.counters["idle_worst_us"] = idle.worst;
    state.counters["frame_us"] = worst;
    state.counters["mean_worst_us"] = n > 0 ? sum / n : 0;
    state.counters["x_idle"] = idle.mean > 0 ? worst / idle.mean : 0;
    const engine::Texture* shown = scene.frame->rawImage() ? scene.frame->rawImage()->texture() : nullptr;
    state.counters["shown_w"] = shown ? shown->width() : 0;
}

void BM_MediaFramePhotoDecodeFrame(benchmark::State& state) {
    Scene scene;
    PhotoFrames(state, scene);
}
BENCHMARK(BM_MediaFramePhotoDecodeFrame)->Unit(benchmark::kMillisecond);

// The same drawn by OpenGL (Mesa's software renderer under Xvfb): the frame that uploads the photo.
void BM_MediaFramePhotoDecodeFrameGL(benchmark::State& state) {
    if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display for the GL back end");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    constexpr int w = 405, h = 720;
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    std::unique_ptr<Renderer> renderer = gl ? CreateGLRenderer(window) : nullptr;
    if (!renderer) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    SDL_GL_SetSwapInterval(0);
    {
        Scene scene(renderer.get(), w, h);
        PhotoFrames(state, scene);
    }
    renderer.reset();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_MediaFramePhotoDecodeFrameGL)->Unit(benchmark::kMillisecond);

// Frames of a 1080x1920 video playing (looping), the blurred output off or on.
void BM_MediaFrameVideoPlayback(benchmark::State& state) {
    const std::string video = Video();
    Scene scene;
    const double idle = scene.IdleMicroseconds().mean;
    if (state.range(0) != 0) {
        auto blur = scene.frame->AnimateBlurEffectIn(0, 0.35f, 2);
        scene.Frame();
    }
    scene.frame->SetImagePackItem(LocalItem("video", video));
    for (int i = 0; i < 300 && !scene.frame->IsVideoPrepared(); ++i) scene.Frame();
    if (!scene.frame->IsVideoPrepared()) {
        state.SkipWithError("the video did not prepare");
        return;
    }
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        spent += std::chrono::steady_clock::now() - start;
    }
    Report(state, idle, spent);
    const auto& texture = scene.frame->vPlayer()->renderTexture();
    state.counters["output_w"] = texture ? texture->width() : 0;
    state.counters["output_h"] = texture ? texture->height() : 0;
}
BENCHMARK(BM_MediaFrameVideoPlayback)->Arg(0)->Arg(1)->ArgNames({"blur"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
