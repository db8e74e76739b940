// The record mapping's read and write throughput on a list of records of about 1 MB, against plain
// nlohmann-json parsing and writing of the same text.
#include "engine/json/Json.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace benchjson {

// The values have gaps (0, 10, 12), so they can't serve as indexes; the generated records use just
// the last two.
enum class ActionKind { Login = 0, Eliminate = 10, GetGold = 12 };

struct Prize {
    int Type = 0;
    std::string Value = "0";
    std::string Key;
};
// The fields are named a second time here, so renaming one in the struct means renaming it in this
// list too.
ENGINE_JSON_RECORD(Prize, Type, Value, Key)

struct ActionRecord {
    ActionKind type{};
    engine::Decimal Count;
    std::string Key;
    std::string KeyValue;
    engine::DateTime Date;
    engine::DateTime ClearDate;
    bool Claimed = false;
    std::vector<Prize> Prizes;
};
ENGINE_JSON_RECORD(ActionRecord, type, Count, Key, KeyValue, Date, ClearDate, Claimed, Prizes)

}  // namespace benchjson

namespace {

using benchjson::ActionRecord;

// Built on the first call and kept until exit, so the read and write benchmarks work on the same
// data. No randomness is used, which keeps runs comparable.
const std::vector<ActionRecord>& Records() {
    static const std::vector<ActionRecord> records = [] {
        std::vector<ActionRecord> list;
        engine::DateTime start(2025, 3, 1, 0, 0, 0, engine::DateTimeKind::Utc);
        std::size_t bytes = 0;
        // Size ends the loop, not a count: the record that crosses 1,000,000 bytes is still kept.
        for (int i = 0; bytes < 1'000'000; ++i) {
            ActionRecord r;
            r.type = i % 3 == 0 ? benchjson::ActionKind::Eliminate : benchjson::ActionKind::GetGold;
            // Cycles through 0 to 24 in quarters, so most counts have a fraction: i = 5 gives
            // 1.25.
            r.Count = engine::Decimal(i % 97) / 4;
            r.Key = std::to_string(1000 + i % 50);
            r.KeyValue = "LocalUserAssetsCurrencyDatas";
            // Odd records land on a half second: i = 1 is 37.5 s after the start, i = 2 is 75 s.
            r.Date = start.AddSeconds(i * 37.5);
            r.Claimed = i % 2 == 0;
            r.Prizes = {{1, std::to_string(i), "COIN"}, {5, "2", std::to_string(i % 300)}};
            // The extra byte stands for the comma between list elements. The size has to be taken
            // before the move below empties the record.
            bytes += engine::json::ToJson(r).size() + 1;
            list.push_back(std::move(r));
        }
        return list;
    }();
    return records;
}

// Made by the mapping itself, so both parsers read identical bytes. Callers fetch it ahead of
// their timed loop to keep its construction out of the figures.
const std::string& Text() {
    static const std::string text = engine::json::ToJson(Records());
    return text;
}

void PlainNlohmannParse(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        // The value dies at the end of each pass, so freeing the tree is timed along with parsing.
        auto value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(PlainNlohmannParse)->Unit(benchmark::kMillisecond);

void MappingRead(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        auto records = engine::json::Parse<std::vector<ActionRecord>>(text);
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["records"] = static_cast<double>(Records().size());
}
BENCHMARK(MappingRead)->Unit(benchmark::kMillisecond);

void PlainNlohmannDump(benchmark::State& state) {
    const std::string& text = Text();
    // Parsed once outside the loop, leaving just the dump and the string's release to be timed.
    auto value = nlohmann::json::parse(text);
    for (auto _ : state) {
        std::string out = value.dump();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(PlainNlohmannDump)->Unit(benchmark::kMillisecond);

void MappingWrite(benchmark::State& state) {
    const auto& records = Records();
    for (auto _ : state) {
        std::string out = engine::json::ToJson(records);
        benchmark::DoNotOptimize(out);
    }
    // Text() holds the same records written the same way, so its size equals that of each output;
    // calling it after the loop keeps a first build untimed.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(MappingWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
