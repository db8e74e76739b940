// The game program: parses the flags, sets up the log and the runtime, boots the first scene and runs
// the loop in a window or headless.
#include "engine/app/Runner.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/async/Async.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/log/Debug.h"
#include "engine/storage/DataFolderLock.h"
#include "game/GameMain.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct ScriptedTap {
    float x = 0;
    float y = 0;
    double at = 0;
};

// Presses at the point for one frame, as a mouse click would.
engine::Task<void> RunTaps(std::vector<ScriptedTap> taps, int windowHeight) {
    double now = 0;
    for (const ScriptedTap& tap : taps) {
        auto wait = engine::Delay(std::max(0.0, tap.at - now), engine::Clock::Realtime);
        co_await wait;
        now = tap.at;
        // Screen pixels count from the lower left of the drawable.
        const float height = engine::Screen::height() > 0 ? static_cast<float>(engine::Screen::height())
                                                          : static_cast<float>(windowHeight);
        const float scale = height / static_cast<float>(windowHeight);
        const glm::vec2 point{tap.x * scale, height - tap.y * scale};
        engine::Input::SetMousePosition(point);
        engine::Input::SetMouseButton(0, true);
        auto frame = engine::NextFrame();
        co_await frame;
        auto second = engine::NextFrame();
        co_await second;
        engine::Input::SetMouseButton(0, false);
        engine::Debug::Log("[Zephrin] scripted tap at " + std::to_string(point.x) + "," +
                           std::to_string(point.y) + " of " + std::to_string(engine::Screen::width()) + "x" +
                           std::to_string(engine::Screen::height()));
    }
}

void PrintUsage() {
    std::puts(
        "usage: zephrin [--headless] [--fast] [--data-dir DIR] [--services URL] [--frames N] [--seconds S]\n"
        "               [--screenshot FILE] [--log-level debug|info|warning|error] [--level PACK]\n"
        "               [--taps N] [--tap X,Y@S]\n"
        "  --headless         no window; frames of 1/60 s paced to the clock\n"
        "  --fast             headless frames back to back (for runs that need no network)\n"
        "  --data-dir DIR     where save data, caches, preferences and the log live\n"
        "  --services URL     base address of the game's services (default: the local services)\n"
        "  --frames N         stop after N frames\n"
        "  --seconds S        stop after S seconds\n"
        "  --screenshot FILE  write a PNG of the last frame (windowed)\n"
        "  --log-level LEVEL  lowest level written to the log\n"
        "  --level PACK       after the boot, play the level of this image pack (\"Guide\": the tutorial's)\n"
        "  --taps N           touch N gifts of the level once it is ready, one every 0.6 s\n"
        "  --tap X,Y@S        tap the window pixel X,Y (from the top left) S seconds after the start;\n"
        "                     repeatable, for scripted looks at screens deeper than the home");
}

}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions run;
    engine::RuntimeOptions runtime;
    game::GameOptions gameOptions;
    std::string logLevel = "info";
    std::vector<ScriptedTap> taps;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* flag) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zephrin: %s needs a value\n", flag);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless")
            run.headless = true;
        else if (a == "--fast")
            run.fast = true;
        else if (a == "--data-dir")
            runtime.dataDir = value("--data-dir");
        else if (a == "--services")
            gameOptions.servicesUrl = value("--services");
        else if (a == "--frames")
            run.frames = std::atoll(value("--frames").c_str());
        else if (a == "--seconds")
            run.seconds = std::atof(value("--seconds").c_str());
        else if (a == "--screenshot")
            run.screenshotPath = value("--screenshot");
        else if (a == "--tap") {
            ScriptedTap tap;
            const std::string spec = value("--tap");
            if (std::sscanf(spec.c_str(), "%f,%f@%lf", &tap.x, &tap.y, &tap.at) != 3) {
                std::fprintf(stderr, "zephrin: --tap wants X,Y@SECONDS, not %s\n", spec.c_str());
                return 2;
            }
            taps.push_back(tap);
        } else if (a == "--log-level")
            logLevel = value("--log-level");
        else if (a == "--level")
            gameOptions.levelPack = value("--level");
        else if (a == "--taps")
            gameOptions.levelTaps = std::atoi(value("--taps").c_str());
        else if (a == "--help" || a == "-h") {
            PrintUsage();
            return 0;
        } else {
            std::fprintf(stderr, "zephrin: unknown flag %s\n", a.c_str());
            PrintUsage();
            return 2;
        }
    }

    engine::LogLevel level = engine::LogLevel::Info;
    if (!engine::ParseLogLevel(logLevel, level)) {
        std::fprintf(stderr, "zephrin: unknown log level %s\n", logLevel.c_str());
        return 2;
    }
    engine::Debug::SetMinLevel(level);
    engine::Debug::AddSink(std::make_shared<engine::ConsoleSink>());

    runtime.realClock = true;
    runtime.headless = run.headless;
#ifdef ZEPHRIN_VERSION
    runtime.version = ZEPHRIN_VERSION;
#endif
    engine::Runtime::Initialize(runtime);
    // Before anything reads or writes the folder: a second copy on it exits at once.
    engine::DataFolderLock folderLock(engine::Application::dataRoot());
    if (folderLock.IsTaken()) {
        std::string holder = folderLock.holder().empty() ? "" : " (process " + folderLock.holder() + ")";
        std::fprintf(stderr,
                     "zephrin: another copy of the game%s is running on the data folder %s; quitting\n",
                     holder.c_str(), engine::Application::dataRoot().c_str());
        return 3;
    }
    if (!folderLock.problem().empty())
        engine::Debug::LogWarning("[Zephrin] running without the data folder lock: " + folderLock.problem());
    auto fileSink = std::make_shared<engine::FileSink>(
        (std::filesystem::path(engine::Application::dataRoot()) / "zephrin.log").string());
    if (fileSink->IsOpen()) engine::Debug::AddSink(fileSink);
    engine::Debug::Log("[Zephrin] version " + engine::Application::version() + ", data in " +
                       engine::Application::dataRoot());

    engine::AudioEngine::Initialize();  // silent when headless or without a sound card

    // Nobody can tap Retry in a headless run: it ends on the failure screen.
    gameOptions.quitOnBootFailure = run.headless;
    engine::WindowHooks hooks = game::Install(gameOptions);
    engine::Runtime::Boot(game::FirstScene());
    std::sort(taps.begin(), taps.end(),
              [](const ScriptedTap& a, const ScriptedTap& b) { return a.at < b.at; });
    engine::Task<void> scripted = RunTaps(std::move(taps), run.height);
    int code = engine::Runner::Run(run, hooks);
    // Scripts tell a failed boot from a good one by the status.
    if (std::optional<std::string> failure = game::BootFailure()) {
        std::fprintf(stderr, "zephrin: the boot failed: %s\n", failure->c_str());
        if (code == 0) code = 1;
    }
    engine::Runtime::Shutdown();
    engine::AudioEngine::Shutdown();
    engine::Debug::Log("[Zephrin] exit " + std::to_string(code));
    return code;
}
