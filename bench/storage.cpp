// Save-game store and preferences write throughput, on the file system of the working folder
// (run it from where the game's data would live; /tmp may be a RAM disk elsewhere). The store's write
// is read against BareDurableReplace2K of the same run: the device flushes dominate both, so the
// ratio is what the store adds.
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveGameStore.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

// A throw-away folder in the working directory, removed when the benchmark ends.
struct ScratchFolder {
    ScratchFolder() {
        path = std::filesystem::current_path() / (".bench-storage-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

std::string Record(std::size_t size) {
    std::string text = R"({"Version":1,"CurrentVersion":1,"Items":[)";
    while (text.size() + 40 < size) text += R"({"Id":"1234","Count":5,"Key":"COIN"},)";
    text.back() = ']';
    text += "}";
    text.resize(size, ' ');
    return text;
}

// The floor the store is measured against: the same 2 KB written by hand the way any durable
// replacement must be (a new temporary file, write, fsync, close, rename over the record, folder fsync),
// with nothing else around it.
void BareDurableReplace2K(benchmark::State& state) {
    ScratchFolder folder;
    const std::filesystem::path dir = folder.path / "persistent";
    std::filesystem::create_directories(dir);
    const std::string record = Record(2048);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string temp = (dir / "record.tmp").string();
    int i = 0;
    for (auto _ : state) {
        const std::string target = (dir / ("LocalUserActionsDatas" + std::to_string(i++ % 8))).string();
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0 ||
            ::fsync(dirFd) != 0) {
            state.SkipWithError("the bare write failed");
            break;
        }
    }
    ::close(dirFd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.size()));
}
BENCHMARK(BareDurableReplace2K)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// One write of a 2 KB record per iteration: temporary file, fsync, rename, folder fsync.
void SaveStoreWrite2K(benchmark::State& state) {
    ScratchFolder folder;
    engine::SaveGameStore store(folder.path / "persistent");
    const std::string record = Record(2048);
    int i = 0;
    for (auto _ : state) {
        store.WriteText("LocalUserActionsDatas" + std::to_string(i++ % 8), record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.size()));
}
BENCHMARK(SaveStoreWrite2K)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// One committed preference write per iteration (WAL, no device flush until Save).
void PreferenceWrite(benchmark::State& state) {
    ScratchFolder folder;
    engine::Preferences prefs(folder.path / "prefs.db");
    int i = 0;
    for (auto _ : state) {
        prefs.SetString("cfg_V3_Json_Key" + std::to_string(i % 50), "value " + std::to_string(i));
        ++i;
    }
}
BENCHMARK(PreferenceWrite)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// A preference write followed by Save, as the versioned storage does on the preferences back end.
void PreferenceWriteAndSave(benchmark::State& state) {
    ScratchFolder folder;
    engine::Preferences prefs(folder.path / "prefs.db");
    int i = 0;
    for (auto _ : state) {
        prefs.SetInt("counter" + std::to_string(i % 50), i);
        prefs.Save();
        ++i;
    }
}
BENCHMARK(PreferenceWriteAndSave)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
