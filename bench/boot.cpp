// Boot time of the program itself: process start to "MainScene", headless, against the local services
// (run in this process on a free port), with a cold configuration cache (a new data folder every run) and
// a warm one (the folder of an earlier run: configuration files, catalogues and bundles cached). The
// phases are read from the program's log lines as it writes them, so the data work (process start-up,
// the start-up content, the configuration, the content update) stands apart from the boot scene's fixed
// ramps (its progress bar animations, which stay as they are). The packages' boot step runs while the
// boot stage's ramp follows it, so it is counted with that ramp.
#include "engine/resources/Resources.h"
#include "services/src/ServicesServer.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path GameProgram() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "app" / "zephrin";
}

// The log lines that end each phase, in the order the boot writes them.
constexpr std::string_view kMarks[] = {
    "[Zephrin] version",               // the process runs our code
    "[Loading] Opening ramp started",  // start-up content read, the boot scene built
    "[Loading] Opening ramp done",     // the bar's opening ramp
    "[ConfigurationManager] Configuration initialization completed successfully",  // saves, configuration
    "[AssetsUpdater] Starting asset update process",  // the boot stage's ramp (the packages' boot step
                                                      // within)
    "[HotUpdateManager] All Preload bundles",         // catalogues updated, Preload downloaded
    "[MainScene] scene ready",
};
constexpr int kMarkCount = static_cast<int>(std::size(kMarks));

struct BootTimes {
    double at[kMarkCount] = {};  // seconds since the process was started
    bool complete = false;
};

// Starts the program, reads its output until "MainScene" is ready, then stops it.
BootTimes RunBoot(const std::string& servicesUrl, const fs::path& dataDir) {
    BootTimes times;
    int out[2];
    if (pipe(out) != 0) return times;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = GameProgram().string();
    const std::string data = dataDir.string();
    const char* argv[] = {program.c_str(), "--headless", "--seconds",         "30",   "--data-dir",
                          data.c_str(),    "--services", servicesUrl.c_str(), nullptr};
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return times;
    }
    std::FILE* stream = fdopen(out[0], "r");
    char line[4096];
    int next = 0;
    while (next < kMarkCount && std::fgets(line, sizeof line, stream)) {
        if (std::string_view(line).find(kMarks[next]) == std::string_view::npos) continue;
        times.at[next++] = std::chrono::duration<double>(Clock::now() - start).count();
    }
    times.complete = next == kMarkCount;
    kill(pid, SIGTERM);
    while (std::fgets(line, sizeof line, stream)) {
    }
    std::fclose(stream);
    int status = 0;
    waitpid(pid, &status, 0);
    return times;
}

void Report(benchmark::State& state, const std::vector<BootTimes>& runs) {
    double sum[kMarkCount + 1] = {};
    for (const BootTimes& t : runs)
        for (int i = 0; i < kMarkCount; ++i) sum[i] += t.at[i] - (i ? t.at[i - 1] : 0.0);
    const double n = static_cast<double>(runs.size());
    auto ms = [&](int i) { return sum[i] / n * 1000.0; };
    const double processStart = ms(0), startupContent = ms(1), openingRamp = ms(2), configuration = ms(3),
                 bootStageRamp = ms(4), contentUpdate = ms(5), closingRampAndHome = ms(6);
    state.counters["total_ms"] = processStart + startupContent + openingRamp + configuration + bootStageRamp +
                                 contentUpdate + closingRampAndHome;
    state.counters["data_ms"] = processStart + startupContent + configuration + contentUpdate;
    state.counters["ramps_ms"] = openingRamp + bootStageRamp + closingRampAndHome;
    state.counters["1_process_ms"] = processStart;
    state.counters["2_startup_content_ms"] = startupContent;
    state.counters["3_opening_ramp_ms"] = openingRamp;
    state.counters["4_configuration_ms"] = configuration;
    state.counters["5_boot_stage_ramp_ms"] = bootStageRamp;
    state.counters["6_content_update_ms"] = contentUpdate;
    state.counters["7_closing_ramp_home_ms"] = closingRampAndHome;
}

void Boot(benchmark::State& state, bool warm) {
    if (!fs::exists(GameProgram())) {
        state.SkipWithError("app/zephrin is not built");
        return;
    }
    services::ServicesServer server(
        services::ServicesOptions{services::ServicesSettings{}, engine::Resources::ContentDir()});
    if (!server.Start(0)) {
        state.SkipWithError("the local services did not start");
        return;
    }
    const fs::path root = fs::temp_directory_path() / ("zephrin-bench-boot-" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path warmDir = root / "warm";
    if (warm) RunBoot(server.BaseUrl(), warmDir);  // fills the caches; not measured
    std::vector<BootTimes> runs;
    int run = 0;
    for (auto _ : state) {
        const fs::path dir = warm ? warmDir : root / ("cold-" + std::to_string(run++));
        BootTimes t = RunBoot(server.BaseUrl(), dir);
        if (!t.complete) {
            state.SkipWithError("the boot did not reach MainScene");
            break;
        }
        state.SetIterationTime(t.at[kMarkCount - 1]);
        runs.push_back(t);
    }
    server.Stop();
    fs::remove_all(root);
    if (!runs.empty()) Report(state, runs);
}

void BM_BootToMainSceneColdCache(benchmark::State& state) {
    Boot(state, false);
}
void BM_BootToMainSceneWarmCache(benchmark::State& state) {
    Boot(state, true);
}
BENCHMARK(BM_BootToMainSceneColdCache)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootToMainSceneWarmCache)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
