// The game program: parses the flags, sets up the log and the runtime, boots the first scene and runs
// the loop in a window or headless.
#include "engine/app/Runner.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/storage/DataFolderLock.h"
#include "game/GameMain.h"
#include "platform/analytics/AnalyticsSink.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// main calls this for --help and after an unknown flag, whose error line goes to stderr while this
// text goes to standard output. A new flag needs its line here as well as its branch in main.
void PrintUsage() {
    std::puts(
        "usage: zephrin [--headless] [--fast] [--data-dir DIR] [--services URL] [--frames N] [--seconds S]\n"
        "               [--screenshot FILE] [--tap X,Y@S]... [--drag X,Y:X2,Y2@S]... [--log-level "
        "debug|info|warning|error]\n"
        "               [--taps-after TEXT] [--taps-in-turn] [--tap-on TEXT]... [--quit-on TEXT]\n"
        "               [--level PACK] [--taps N] [--autoplay] [--autoplay-give-up] [--challenge]\n"
        "               [--challenge-seconds S]\n"
        "               [--dev-scene NAME] [--dev-tools]\n"
        "  --headless         no window; frames of 1/60 s paced to the clock\n"
        "  --fast             headless frames back to back (for runs that need no network)\n"
        "  --data-dir DIR     where save data, caches, preferences and the log live\n"
        "  --services URL     base address of the game's services (default: the local services)\n"
        "  --frames N         stop after N frames\n"
        "  --seconds S        stop after S seconds\n"
        "  --screenshot FILE  write a PNG of the last frame (windowed)\n"
        "  --screenshot-on TEXT[@S]  take that screenshot S seconds after the first log line holding TEXT\n"
        "  --drag X,Y:X2,Y2@S press at X,Y after S seconds, move to X2,Y2 over a few frames, release there\n"
        "  --tap X,Y@S        tap the window at pixel X,Y (from the top left) after S seconds (windowed;\n"
        "                     repeatable, in time order)\n"
        "  --taps-after TEXT  the taps' and drags' seconds count from the first log line holding TEXT\n"
        "  --taps-in-turn     each tap's or drag's seconds count from the one before it, in game time\n"
        "  --tap-on TEXT      the next tap or drag waits for a log line holding TEXT after the one before\n"
        "                     it, its seconds counting from that line (the taps are taken in turn)\n"
        "  --quit-on TEXT     end the run at the first log line holding TEXT once every tap was made\n"
        "  --log-level LEVEL  lowest level written to the log\n"
        "  --level PACK       after the boot, play the level of this image pack (\"Guide\": the tutorial's)\n"
        "                     if it is known, open to this player and not complete; otherwise the home "
        "opens\n"
        "  --taps N           touch N gifts of the level once it is ready, one every 0.6 s\n"
        "  --autoplay         play the --level to its end (a developers' solver); logs \"[Autoplay] result\n"
        "                     WIN\" or \"[Autoplay] result FAIL <reason>\" and exits, with 0 only on a win;\n"
        "                     with --seconds it stays on the reached screen until they run out; without\n"
        "                     --level it starts at the home and follows the tutorial's lessons into a level\n"
        "  --autoplay-give-up with --autoplay: play like a player who gave up on the score (no combos, no\n"
        "                     lucky star), so weak gifts run the box out; on the gift-level\n"
        "                     fail page follow its lesson and free draw, then end \"FAIL no gifts left\"\n"
        "  --challenge        after the boot, enter the black-hole challenge (on the --level pack, else the\n"
        "                     start button's); with --autoplay it plays, gives up after the play time, is\n"
        "                     paid at the settlement and logs \"[Autoplay] result CHALLENGE score N coins "
        "M\"\n"
        "  --challenge-seconds S  with --challenge --autoplay: seconds of play before giving up (default "
        "30)\n"
        "  --dev-scene NAME   open a developer scene (GiftPreview, GiftCollisionReview, DockAreaCheck) in\n"
        "                     place of the boot, in builds with the developer tools\n"
        "  --dev-tools        the developer panel (code pad on the loading screen, F2), the frame-rate "
        "label\n"
        "                     and the sign-in's click test, in builds with the developer tools (windowed)");
}

}  // namespace

// The exit status tells scripts what happened: 2 for a bad command line, 3 when the data folder
// cannot be had, 1 for a failed boot, otherwise the loop's own code or the one the game asked for.
// The flags are read in full before anything is started, so the returns inside the parsing have
// nothing to shut down.
int main(int argc, char** argv) {
    engine::RunOptions run;
    engine::RuntimeOptions runtime;
    game::GameOptions gameOptions;
    std::string logLevel = "info";
    std::string nextTapAfterLog;  // --tap-on's text, for the tap or drag that follows it

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the flag and moves i onto it through the captured reference, so
        // the loop's own ++i then steps past both. With "--frames 10" at i = 1 it returns argv[2]
        // and leaves i at 2, and the loop goes on at 3. The argument is taken as it is, even when
        // it starts with dashes.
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
        else if (a == "--screenshot-on") {
            // TEXT or TEXT@SECONDS
            std::string v = value("--screenshot-on");
            if (const auto at = v.rfind('@'); at != std::string::npos) {
                run.screenshotOnLogDelay = std::atof(v.c_str() + at + 1);
                v.resize(at);
            }
            run.screenshotOnLog = v;
        } else if (a == "--tap") {
            const std::string v = value("--tap");
            engine::ScriptedTap tap;
            char extra = 0;
            if (std::sscanf(v.c_str(), "%d,%d@%lf%c", &tap.x, &tap.y, &tap.seconds, &extra) != 3 ||
                tap.seconds < 0) {
                std::fprintf(stderr, "zephrin: --tap wants X,Y@SECONDS, not %s\n", v.c_str());
                return 2;
            }
            // Hands the waiting --tap-on text to this tap and leaves the variable empty, so the
            // text binds to one tap only. A tap with no --tap-on before it gets an empty afterLog.
            tap.afterLog = std::exchange(nextTapAfterLog, {});
            run.taps.push_back(tap);
        } else if (a == "--drag") {
            const std::string v = value("--drag");
            engine::ScriptedTap drag;
            drag.drag = true;
            char extra = 0;
            if (std::sscanf(v.c_str(), "%d,%d:%d,%d@%lf%c", &drag.x, &drag.y, &drag.toX, &drag.toY,
                            &drag.seconds, &extra) != 5 ||
                drag.seconds < 0) {
                std::fprintf(stderr, "zephrin: --drag wants X,Y:X2,Y2@SECONDS, not %s\n", v.c_str());
                return 2;
            }
            drag.afterLog = std::exchange(nextTapAfterLog, {});
            run.taps.push_back(drag);
        } else if (a == "--taps-after")
            run.tapsAfterLog = value("--taps-after");
        else if (a == "--taps-in-turn")
            run.tapsInTurn = true;
        else if (a == "--tap-on") {
            // A second --tap-on before any tap replaces the first text. The wait is for a line
            // logged after the previous tap, which needs the taps to run one after another, so the
            // flag switches that on by itself.
            nextTapAfterLog = value("--tap-on");
            run.tapsInTurn = true;
        } else if (a == "--quit-on")
            run.quitOnLog = value("--quit-on");
        else if (a == "--log-level")
            logLevel = value("--log-level");
        else if (a == "--level")
            gameOptions.levelPack = value("--level");
        else if (a == "--taps")
            gameOptions.levelTaps = std::atoi(value("--taps").c_str());
        else if (a == "--autoplay")
            gameOptions.autoplay = true;
        else if (a == "--autoplay-give-up")
            gameOptions.autoplayGiveUp = true;
        else if (a == "--challenge")
            gameOptions.challenge = true;
        else if (a == "--challenge-seconds")
            gameOptions.challengeSeconds =
                static_cast<float>(std::atof(value("--challenge-seconds").c_str()));
        else if (a == "--dev-scene")
            gameOptions.devScene = value("--dev-scene");
        else if (a == "--dev-tools")
            gameOptions.devTools = true;
        else if (a == "--help" || a == "-h") {
            PrintUsage();
            return 0;
        } else {
            std::fprintf(stderr, "zephrin: unknown flag %s\n", a.c_str());
            PrintUsage();
            return 2;
        }
    }

    // Checked after the loop, so when --log-level is repeated the last one counts. ParseLogLevel
    // writes its answer into level and reports an unknown name by returning false.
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
    // Comes before the lock and the log file, since both take their folder from
    // Application::dataRoot(), which is asked once the runtime has its options.
    engine::Runtime::Initialize(runtime);
    // Before anything reads or writes the folder: a second copy on it exits at once.
    engine::DataFolderLock folderLock(engine::Application::dataRoot());
    // folderLock is a local of main, so it lives until main returns, past the shutdown calls at
    // the end. IsTaken means another process has the folder; a lock neither taken nor held failed
    // for some other reason, given by problem().
    if (folderLock.IsTaken()) {
        // A holder that is not known leaves this part out of the message; one given as 4242 adds "
        // (process 4242)".
        std::string holder = folderLock.holder().empty() ? "" : " (process " + folderLock.holder() + ")";
        std::fprintf(stderr,
                     "zephrin: another copy of the game%s is running on the data folder %s; quitting\n",
                     holder.c_str(), engine::Application::dataRoot().c_str());
        return 3;
    }
    // Unguarded, a second copy could run beside this one and each would overwrite the other's saves.
    if (!folderLock.IsHeld()) {
        std::fprintf(stderr, "zephrin: the data folder lock %s cannot be taken (%s); quitting\n",
                     folderLock.path().c_str(), folderLock.problem().c_str());
        return 3;
    }
    // Opened only once the lock is held, so a second copy that has to quit does not touch the log
    // of the running one.
    auto fileSink = std::make_shared<engine::FileSink>(
        (std::filesystem::path(engine::Application::dataRoot()) / "zephrin.log").string());
    if (fileSink->IsOpen()) engine::Debug::AddSink(fileSink);
    // bench/boot.cpp looks for "[Zephrin] version" in the program's output as the first of its
    // marks, which it takes in order. Changing the wording here would leave that benchmark waiting
    // on its first mark.
    engine::Debug::Log("[Zephrin] version " + engine::Application::version() + ", data in " +
                       engine::Application::dataRoot());

    engine::AudioEngine::Initialize();  // silent when headless or without a sound card
    // Every analytics event is kept under the data root and sent to the services from there.
    platform::AnalyticsSink::OpenShared(engine::Application::dataRoot());

    // This and the next two settings depend on the finished run options and have to be made before
    // game::Install receives gameOptions.
    gameOptions.autoplayWindowed = !run.headless;
    gameOptions.autoplayStayOnResult = run.seconds >= 0;
    // Nobody can tap Retry in a headless run: it ends on the failure screen.
    gameOptions.quitOnBootFailure = run.headless;
    // Install comes before FirstScene and Boot, so the scene starts with the game's options in
    // place. The hooks it returns are handed to the Runner below.
    engine::WindowHooks hooks = game::Install(gameOptions);
    engine::Runtime::Boot(game::FirstScene());
    int code = engine::Runner::Run(run, hooks);
    // After the quit's last events: at most 2 s for the services to take them.
    platform::AnalyticsSink::CloseShared(2.0);
    // Scripts tell a failed boot from a good one by the status.
    if (std::optional<std::string> failure = game::BootFailure()) {
        std::fprintf(stderr, "zephrin: the boot failed: %s\n", failure->c_str());
        if (code == 0) code = 1;
    }
    // The first non-zero status wins: the loop's code, then 1 for a failed boot, then what the
    // game requested. After a failed boot the code is already non-zero, so a requested 0 or 5
    // changes nothing.
    if (std::optional<int> requested = game::RequestedExitCode(); requested && code == 0) code = *requested;
    engine::Runtime::Shutdown();
    engine::AudioEngine::Shutdown();
    // Logged after both shutdowns and with the final code, so a log without this line belongs to a
    // run that did not get to its end.
    engine::Debug::Log("[Zephrin] exit " + std::to_string(code));
    return code;
}
