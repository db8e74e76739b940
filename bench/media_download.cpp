// One 200 MB video downloaded from an in-process zephrin-services on loopback, as a chapter medium is:
// the process's peak memory growth over the download and the main thread's worst frame while it runs.
// Two ways in the same run: the streamed download the game uses (NetworkService::DownloadMediaFile:
// to a partial file, checked, renamed) and, as the baseline, the whole body held in memory and then
// saved (DownloadBinaryData + SaveBinaryData, how media downloads worked before). Run by hand: it
// writes some 400 MB under the temporary folder ($TMPDIR) and removes them at the end.
#include "game/Network/NetworkService.h"

#include "engine/core/Runtime.h"
#include "services/src/ServicesServer.h"
#include "tests/engine/video/TestClip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kFileBytes = 200ull * 1024 * 1024;

fs::path Root() {
    return fs::temp_directory_path() / "zephrin-bench-media-download";
}

// A playable MP4 grown to 200 MB by a "free" box after the movie, as encoders pad files.
void WriteLargeVideo(const fs::path& path) {
    testing_support::TestClipSpec spec;
    spec.frames = 10;
    testing_support::WriteTestClip(path.string(), spec);
    const std::uint64_t clip = fs::file_size(path);
    const std::uint64_t box = kFileBytes - clip;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    const unsigned char header[16] = {0,
                                      0,
                                      0,
                                      1,
                                      'f',
                                      'r',
                                      'e',
                                      'e',
                                      static_cast<unsigned char>(box >> 56),
                                      static_cast<unsigned char>(box >> 48),
                                      static_cast<unsigned char>(box >> 40),
                                      static_cast<unsigned char>(box >> 32),
                                      static_cast<unsigned char>(box >> 24),
                                      static_cast<unsigned char>(box >> 16),
                                      static_cast<unsigned char>(box >> 8),
                                      static_cast<unsigned char>(box)};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    const std::vector<char> zeros(1 << 20, 0);
    for (std::uint64_t left = box - sizeof header; left > 0;) {
        const auto n = static_cast<std::streamsize>(std::min<std::uint64_t>(left, zeros.size()));
        out.write(zeros.data(), n);
        left -= static_cast<std::uint64_t>(n);
    }
}

// "VmRSS" or "VmHWM" of this process, in MB.
double StatusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(field)) return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
    return 0.0;
}

// The peak ("VmHWM") starts again from the present size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Figures {
    double peakGrowthMb = 0;
    double worstFrameMs = 0;
    double seconds = 0;
    bool ok = false;
};

// Frames paced to 60 a second as the program runs them, each timed on the wall clock, until done.
template <class Done>
Figures Measure(const Done& done) {
    Figures figures;
    const double before = StatusMb("VmRSS");
    const auto start = Clock::now();
    while (!done()) {
        const auto frameStart = Clock::now();
        engine::Runtime::Step(1.0f / 60.0f);
        const auto frameEnd = Clock::now();
        figures.worstFrameMs = std::max(
            figures.worstFrameMs, std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
        std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        if (Clock::now() - start > std::chrono::minutes(5)) break;
    }
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.peakGrowthMb = StatusMb("VmHWM") - before;
    return figures;
}

void BM_MediaDownload200MB(benchmark::State& state) {
    const bool streamed = state.range(0) == 0;
    const fs::path media = Root() / "media";
    fs::create_directories(media);
    WriteLargeVideo(media / "large.mp4");
    services::ServicesServer server(services::ServicesOptions{{}, Root(), media});
    if (!server.Start(0)) {
        state.SkipWithError("the services did not start");
        return;
    }
    engine::RuntimeOptions options;
    options.dataDir = (Root() / "data").string();
    options.headless = true;
    engine::Runtime::Initialize(options);
    const std::string savedBase = game::NetworkService::Config::ServerBaseUrl;
    game::NetworkService::Config::ServerBaseUrl = server.BaseUrl();
    const std::string target = (Root() / "downloaded.mp4").string();
    Figures figures;
    for (auto _ : state) {
        fs::remove(target);
        // The settled process, then the download: the peak counts from here.
        for (int i = 0; i < 10; ++i) engine::Runtime::Step(1.0f / 60.0f);
        ResetPeak();
        if (streamed) {
            engine::Task<game::MediaDownloadResult> download =
                game::NetworkService::DownloadMediaFile("/media/large.mp4", target, nullptr);
            figures = Measure([&] { return download.IsCompleted(); });
            figures.ok = download.IsCompleted() && download.Result().Success;
        } else {
            engine::Task<game::NetworkResponse<std::vector<std::uint8_t>>> download =
                game::NetworkService::DownloadBinaryData("/media/large.mp4", nullptr, 600);
            engine::Task<bool> saving;
            bool started = false;
            figures = Measure([&] {
                if (!started && download.IsCompleted()) {
                    started = true;
                    if (!download.Result().Success) return true;
                    saving =
                        game::NetworkService::LocalStorage::SaveBinaryData(target, download.Result().Data);
                }
                return started && (!saving.IsValid() || saving.IsCompleted());
            });
            figures.ok = saving.IsValid() && saving.IsCompleted() && saving.Result();
        }
        if (!figures.ok || fs::file_size(target) != kFileBytes) state.SkipWithError("the download failed");
    }
    state.counters["peak_memory_growth_mb"] = figures.peakGrowthMb;
    state.counters["worst_main_frame_ms"] = figures.worstFrameMs;
    state.counters["download_s"] = figures.seconds;
    state.counters["file_mb"] = static_cast<double>(kFileBytes) / (1024.0 * 1024.0);
    game::NetworkService::Config::ServerBaseUrl = savedBase;
    game::NetworkService::ResetTransport();
    engine::Runtime::Shutdown();
    server.Stop();
    fs::remove_all(Root());
}
// 0: streamed (the game's way); 1: the whole body in memory (the baseline).
BENCHMARK(BM_MediaDownload200MB)
    ->ArgName("buffered_baseline")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
