// What one analytics event costs the main thread: a level-end record published through the whole
// path (the publisher's log line, the map built three times, the analytics stand-in's list and the
// sink's line in events.jsonl and in the outbox, each appended with its own open and write so that a
// crash loses nothing), against BufferedLineOfTheSameMap, the same map dumped and appended as one line
// to a buffered file in the same run (the least any file-backed sink must pay). No services address is
// set, so nothing is sent; the outbox stays at its bound of 10,000 events. Run from where the game's
// data would live.
#include "game/Core/Cache.h"
#include "game/Store/QvbGameLevelEndEventData.h"
#include "game/Store/QvbPublisher.h"

#include "engine/core/Runtime.h"
#include "engine/log/Debug.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/AnalyticsSink.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// A runtime and the shared sink on a throw-away data folder in the working directory.
struct Scratch {
    Scratch() {
        path =
            std::filesystem::current_path() / (".bench-analytics-" + std::to_string(std::random_device{}()));
        engine::RuntimeOptions options;
        options.dataDir = path.string();
        engine::Runtime::Initialize(options);
        engine::Debug::SetMinLevel(engine::LogLevel::Warning);  // no sink writes the info lines
        platform::AnalyticsSink::OpenShared(path);
        using C = game::Cache::Game_cache;
        C::total_card_number = 60;
        C::clear_card_number = 60;
        C::is_level_pass = true;
        C::level_start_time = "2030-03-06 12:00:00";
        C::level_end_time = "2030-03-06 12:03:21";
    }
    ~Scratch() {
        platform::AnalyticsSink::CloseShared(0.0);
        platform::AnalyticsService::Reset();
        engine::Runtime::Shutdown();
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
};

void PublishedThroughTheSink(benchmark::State& state) {
    Scratch scratch;
    for (auto _ : state) {
        game::QvbPublisher::PublishEvent(game::QvbGameLevelEndEventData());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PublishedThroughTheSink)->Unit(benchmark::kMicrosecond);

void BufferedLineOfTheSameMap(benchmark::State& state) {
    Scratch scratch;
    std::ofstream out(scratch.path / "baseline.jsonl", std::ios::app);
    for (auto _ : state) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["name"] = "LevelEnd";
        line["properties"] = game::QvbGameLevelEndEventData().ToDictionary();
        out << line.dump() << '\n';
    }
    out.flush();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BufferedLineOfTheSameMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
