// Chapter media on the main thread: a 1080x1920 video's cover grabbed on a worker (how long the grab
// takes, and the main thread's frames while it runs against idle frames of the same run), and the
// download of five chapter items into the package storage from the media file cache against the
// loopback network (an in-process zephrin-services serving the files).
#include "game/ChapterPackages/ChapterPackagesManager.h"
#include "game/ChapterPackages/FileCacheManager.h"
#include "game/ChapterPackages/VideoThumbnailNative.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Network/NetworkService.h"

#include "engine/core/Runtime.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "engine/storage/Storage.h"
#include "services/src/ServicesServer.h"
#include "tests/engine/video/TestClip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Both benchmarks keep their files here: the clip and the covers directly in it, the runtime's
// data and the served content in folders of their own. StartRuntime empties only the data folder,
// so a clip written before it survives.
const fs::path kRoot = "/tmp/zephrin-bench-chapter-media";

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// One frame of the runtime, timed on the wall clock, then paced to 60 a second as the program runs.
double TimedStep() {
    const auto start = Clock::now();
    engine::Runtime::Step(1.0f / 60.0f);
    const auto end = Clock::now();
    // The sleep comes after end is taken, so it is not part of the result. A step of 2,000 us
    // sleeps about 14,667 us; one longer than 16,667 us does not sleep, its deadline being past.
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    return Micros(end - start);
}

struct FrameStats {
    double median = 0;
    double worst = 0;
};

// Takes its own copy because sorting reorders it. An empty list gives zeros, and an even count
// gives the upper of the two middle values: of 4 samples, the third smallest.
FrameStats Stats(std::vector<double> frames) {
    FrameStats stats;
    if (frames.empty()) return stats;
    std::sort(frames.begin(), frames.end());
    stats.median = frames[frames.size() / 2];
    stats.worst = frames.back();
    return stats;
}

// Empties the data folder before the runtime opens it, so a benchmark starts without saves or
// caches of an earlier one. The caller has to end with Runtime::Shutdown.
void StartRuntime() {
    engine::RuntimeOptions options;
    options.dataDir = (kRoot / "data").string();
    fs::remove_all(options.dataDir);
    options.headless = true;
    engine::Runtime::Initialize(options);
}

void BM_CoverGrab1080x1920(benchmark::State& state) {
    fs::create_directories(kRoot);
    const std::string clip = (kRoot / "tall.mp4").string();
    testing_support::TestClipSpec spec;
    spec.width = 1080;
    spec.height = 1920;
    spec.frames = 10;
    testing_support::WriteTestClip(clip, spec);
    StartRuntime();
    std::vector<double> grabs, busy, idle;
    int n = 0;
    for (auto _ : state) {
        const std::string cover = (kRoot / ("cover" + std::to_string(n++ % 2) + ".png")).string();
        const auto start = Clock::now();
        engine::Task<bool> grab =
            game::VideoThumbnailNative::TryGenerateCoverAsync(clip, cover, 720, 720, 0, 90);
        int frames = 0;
        // Completion is noticed only between paced frames, so the grab time is rounded up to whole
        // frames: a grab that finishes after 20 ms is seen at the end of the second frame, at
        // about 33 ms.
        while (!grab.IsCompleted()) {
            busy.push_back(TimedStep());
            ++frames;
        }
        grabs.push_back(Micros(Clock::now() - start) / 1000.0);
        if (!grab.Result()) state.SkipWithError("the grab failed");
        // As many idle frames, alternated with the grabs so that both see the same machine.
        for (int i = 0; i < std::max(frames, 5); ++i) idle.push_back(TimedStep());
    }
    const FrameStats during = Stats(busy);
    const FrameStats rest = Stats(idle);
    state.counters["grab_ms_median"] = Stats(grabs).median;
    state.counters["frames_per_grab"] = static_cast<double>(busy.size()) / static_cast<double>(grabs.size());
    state.counters["frame_us_median"] = during.median;
    state.counters["frame_us_worst"] = during.worst;
    state.counters["idle_us_median"] = rest.median;
    state.counters["idle_us_worst"] = rest.worst;
    engine::Runtime::Shutdown();
}
// The benchmark's own time per iteration includes the idle frames, which run inside the timed
// loop; grab_ms_median is the figure for the grab alone.
BENCHMARK(BM_CoverGrab1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

constexpr const char* kChapters =
    R"({"Packages": [{"Id": "P1", "PkgType": "role", "Count": {"ChapterCount": 1},
  "Chapters": [{"Id": 1, "Count": 5, "ResourceFrom": "url", "ResourceConfig": {"Url": {"Urls": []}}}]}]})";

// Five 540x960 pictures, by the network (range 0) or from the media file cache (range 1).
void BM_DownloadFiveItems(benchmark::State& state) {
    const bool fromCache = state.range(0) == 1;
    const fs::path content = kRoot / "content";
    fs::create_directories(content / "media");
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int i = 0; i < 5; ++i) {
        engine::CpuImage image;
        image.width = 540;
        image.height = 960;
        image.pixels.resize(static_cast<std::size_t>(540) * 960 * 4);
        // The factor i + 3 makes the five pictures differ: at p = 7 the first gets 21 / 7 = 3 and
        // the second 28 / 7 = 4.
        for (std::size_t p = 0; p < image.pixels.size(); ++p)
            image.pixels[p] = static_cast<std::uint8_t>((p * (i + 3)) / 7);
        pictures.push_back(engine::EncodePng(image));
        std::ofstream(content / "media" / ("p" + std::to_string(i) + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(pictures.back().data()),
                   static_cast<std::streamsize>(pictures.back().size()));
    }
    services::ServicesServer server(services::ServicesOptions{{}, content, content / "media"});
    if (!server.Start(0)) {
        state.SkipWithError("the services did not start");
        return;
    }
    StartRuntime();
    // The address is static and outlives this call, so it is put back at the end. The new one is
    // known only after Start(0) has picked a port.
    const std::string savedBase = game::NetworkService::Config::ServerBaseUrl;
    game::NetworkService::Config::ServerBaseUrl = server.BaseUrl();
    auto* manager = game::ChapterPackagesManager::Instance();
    manager->ResetForTests();
    auto& loader = game::AppConfig::Data().ChapterPackagesConfig;
    // Written after StartRuntime, which empties the data folder, and before InitializeAsync, so
    // that the loader finds this catalogue under its storage key.
    engine::Storage::Prefs().SetString(loader.StorageKey(), kChapters);
    auto await = [](const auto& task) {
        engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, 30.0);
    };
    await(loader.InitializeAsync(std::nullopt));
    await(manager->LoadOnBootAsync(nullptr));
    await(manager->InitializePackageChapters("P1", true));
    auto chapter = manager->Progress().Find("P1")->Chapters[0];
    game::FileCacheManager* cache = game::FileCacheManager::Instance();
    const fs::path folder = fs::path(manager->BaseStoragePath()) / "P1" / "1";
    for (auto _ : state) {
        // Resetting is kept out of the measured time. The chapter's folder, items and cache
        // entries are all renewed, so an iteration does not find a picture stored by the one
        // before.
        state.PauseTiming();
        fs::remove_all(folder);
        chapter->Items.clear();
        for (int i = 0; i < 5; ++i) {
            auto item = std::make_shared<game::ChapterMediaItem>();
            item->Index = i;
            item->State = game::MediaItemState::Unlocked;
            item->MediaResource = std::make_shared<game::MediaResource>();
            item->MediaResource->Hid = "bench" + std::to_string(i);
            item->MediaResource->MediaData = std::make_shared<game::MediaResourceData>(
                "/media/p" + std::to_string(i) + ".png", game::QvbResourceType::Image,
                engine::DateTime::UtcNow().AddDays(1));
            chapter->Items.push_back(item);
            const std::string id = "bench" + std::to_string(i) + ".png";
            // The cache run writes its entry anew each time. The network run deletes it, since an
            // entry left there would turn the download into a cache read.
            if (fromCache)
                (void)cache->SaveToCache(id, pictures[static_cast<std::size_t>(i)]);
            else if (auto path = cache->GetCacheFilePath(id))
                fs::remove(*path);
        }
        state.ResumeTiming();
        // One download after another, each awaited, so an iteration's time is the sum of five.
        for (int i = 0; i < 5; ++i) {
            engine::Task<bool> downloading = manager->DownloadMedia("P1", 1, i);
            await(downloading);
            if (!downloading.Result()) state.SkipWithError("a download failed");
        }
    }
    state.counters["bytes_per_item"] = static_cast<double>(pictures[0].size());
    // The static state is put back because the next argument runs in the same process. The server
    // stops last, after the runtime that sent it requests.
    game::NetworkService::Config::ServerBaseUrl = savedBase;
    game::NetworkService::ResetTransport();
    manager->ResetForTests();
    engine::Runtime::Shutdown();
    server.Stop();
}
BENCHMARK(BM_DownloadFiveItems)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
