// The user-action log on a realistic log of 15 days (about 5,000 records, mostly eliminations, as a
// player who plays a few levels a day leaves it): one append (the list written whole), a Daily query
// and the merge of old records. An append happens during a level at every elimination, so it is read
// against the frame (16.7 ms at 60 fps) and against BareDurableReplaceOfTheLog, the same bytes written
// durably by hand in the same run (what any whole-list save must pay). Run from where the game's data
// would live.
#include "game/LiveFeatures/UserActionsController.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Runtime.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using game::UserActionsController;
using game::UserActionsManager;
using game::UserActionsModel;
using game::UserActionsType;

const DateTime kNow(2030, 3, 6, 12, 0, 0, DateTimeKind::Utc);
constexpr int kDays = 15;
constexpr int kPerDay = 333;

// A runtime on a throw-away data folder in the working directory.
struct Scratch {
    Scratch() {
        path = std::filesystem::current_path() / (".bench-actions-" + std::to_string(std::random_device{}()));
        engine::RuntimeOptions options;
        options.dataDir = path.string();
        engine::Runtime::Initialize(options);
        engine::Debug::SetMinLevel(engine::LogLevel::Warning);  // no line per save
        engine::DeviceClock::SetUtcNow(kNow);
        UserActionsManager::Instance().ResetForTests();
    }
    ~Scratch() {
        UserActionsManager::Instance().ResetForTests();
        engine::Runtime::Shutdown();
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
};

// kDays days back from `end`, kPerDay records a day: eliminations of six gifts, coins, a login and
// the day's online time.
std::vector<UserActionsModel> FifteenDays(DateTime end) {
    std::vector<UserActionsModel> log;
    log.reserve(kDays * kPerDay);
    for (int day = kDays; day > 0; --day) {
        const DateTime start = end.AddDays(-day);
        for (int i = 0; i < kPerDay; ++i) {
            UserActionsModel r;
            r.Date = start.AddSeconds(i * 60.0);
            if (i == 0) {
                r.type = UserActionsType::Login;
            } else if (i == 1) {
                r.type = UserActionsType::OnlineTime;
                r.Count = 1800;
            } else if (i % 10 == 0) {
                r.type = UserActionsType::GetGold;
                r.Count = 20;
                r.Key = "Win";
                r.KeyValue = std::to_string(1000 + i);
            } else {
                r.type = UserActionsType::Eliminate;
                r.Count = 3;
                r.Key = std::to_string(1001 + i % 6);
            }
            if (r.Count.IsZero()) r.Count = 1;
            log.push_back(std::move(r));
        }
    }
    return log;
}

void Install(std::vector<UserActionsModel> log) {
    UserActionsManager::Instance().UserActionsDatas() = std::move(log);
    UserActionsManager::Instance().SaveUserActionsDatas();
}

// The floor: the log's bytes written durably by hand (temporary file, write, fsync, rename, folder fsync).
void BareDurableReplaceOfTheLog(benchmark::State& state) {
    Scratch scratch;
    const std::string text = engine::json::ToJson(FifteenDays(kNow));
    const std::filesystem::path dir = scratch.path / "bare";
    std::filesystem::create_directories(dir);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string temp = (dir / "log.tmp").string();
    const std::string target = (dir / "LocalUserActionsDatas").string();
    for (auto _ : state) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0 ||
            ::fsync(dirFd) != 0) {
            state.SkipWithError("the bare write failed");
            break;
        }
    }
    ::close(dirFd);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BareDurableReplaceOfTheLog)->Iterations(200)->Unit(benchmark::kMillisecond);

// One elimination logged during a level: append and write the whole list.
void AppendToFifteenDayLog(benchmark::State& state) {
    Scratch scratch;
    Install(FifteenDays(kNow));
    for (auto _ : state) {
        UserActionsController::AddUserActionsConfig(UserActionsType::Eliminate, 3, "1003", "", false);
    }
    state.counters["records"] = static_cast<double>(UserActionsManager::Instance().UserActionsDatas().size());
}
BENCHMARK(AppendToFifteenDayLog)->Iterations(200)->Unit(benchmark::kMillisecond);

// The Daily count of a task: today's records of one kind, newest first.
void DailyQueryOnFifteenDayLog(benchmark::State& state) {
    Scratch scratch;
    Install(FifteenDays(kNow.AddDays(1)));  // the last day is today
    std::size_t found = 0;
    for (auto _ : state) {
        auto records = UserActionsController::GetUserActionsRecords(UserActionsType::Eliminate, "",
                                                                    game::StatsWay::Daily, {}, {}, 0);
        found = records.size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(DailyQueryOnFifteenDayLog)->Unit(benchmark::kMicrosecond);

// The merge when the home screen shows: the first day's records have aged past the threshold and
// become one record per kind; the list, saved just before as the day's appends left it, is saved once.
void MergeOfFifteenDayLog(benchmark::State& state) {
    Scratch scratch;
    const auto log = FifteenDays(kNow.AddHours(-6));  // the first day's records are older than 15 days
    for (auto _ : state) {
        state.PauseTiming();
        Install(log);  // saved as the appends before it left it
        state.ResumeTiming();
        UserActionsController::IntegrateUserActionsConfig();
    }
    state.counters["after"] = static_cast<double>(UserActionsManager::Instance().UserActionsDatas().size());
}
BENCHMARK(MergeOfFifteenDayLog)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
