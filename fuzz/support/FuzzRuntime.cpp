/*
 * Starts the engine once per process, headless and on a data folder of its own, and counts the
 * errors that are logged. Start comes first: it picks the folder, sets up the log and registers
 * the cleanup at exit. The folder path and the tally live in function-local statics that the other
 * methods read.
 */
#include "fuzz/support/FuzzRuntime.h"

#include "engine/core/Runtime.h"
#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

namespace fuzzing {

namespace {

namespace fs = std::filesystem;

struct Tally {
    std::mutex mutex;
    std::size_t errors = 0;
    std::string lastError;
};

Tally& Counts() {
    static Tally tally;
    return tally;
}

class TallySink : public engine::LogSink {
  public:
    void Write(const engine::LogRecord& record) override {
        if (record.level != engine::LogLevel::Error) return;
        Tally& t = Counts();
        std::lock_guard lock(t.mutex);
        ++t.errors;
        t.lastError = record.message;
    }
};

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

void RemoveFolder() {
    // Closed first, while the folder given to the engine still exists.
    engine::Storage::Close();
    std::error_code ec;
    if (!Folder().empty()) fs::remove_all(Folder(), ec);
}

// Folders of earlier runs whose process is gone (a crash or a kill leaves them behind).
void RemoveStaleFolders(const fs::path& root) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("zephrin-fuzz-")) continue;
        // The target's name may hold dashes itself, so the process id is taken after the last one:
        // "json-read-123" gives 123.
        const std::size_t dash = name.rfind('-');
        const std::string pid = name.substr(dash + 1);
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // An entry under /proc means a process with that id is running, perhaps another fuzzer
        // still using its folder.
        if (fs::exists("/proc/" + pid, ec)) continue;
        fs::remove_all(entry.path(), ec);
    }
}

}  // namespace

void FuzzRuntime::Start(std::string_view name) {
    // A set folder marks that a start was made, so a later call changes nothing, whatever its
    // name.
    if (!Folder().empty()) return;
    std::error_code ec;
    fs::path root = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                        ? fs::path("/dev/shm")
                        : fs::temp_directory_path(ec);
    RemoveStaleFolders(root);
    Folder() = root / ("zephrin-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
    // RemoveStaleFolders keeps a folder left by an earlier process with this same id, because the
    // id is in use again, so it is removed here.
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder(), ec);

    // Comes before Initialize, so that errors logged during the start are counted too.
    QuietLog();

    engine::RuntimeOptions options;
    options.dataDir = Folder().string();
    options.language = "en";
    options.headless = true;
    engine::Runtime::Initialize(options);
    // Registered once the stores exist, so that it runs before they are destroyed.
    (void)engine::Storage::Prefs();
    (void)engine::Storage::SaveGames();
    std::atexit(RemoveFolder);
}

void FuzzRuntime::QuietLog() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Debug::ClearSinks();
    const char* verbose = std::getenv("ZEPHRIN_FUZZ_LOG");
    if (verbose && *verbose == '1')
        engine::Debug::AddSink(std::make_shared<engine::ConsoleSink>());
    else
        engine::Debug::SetMinLevel(engine::LogLevel::Error);
    engine::Debug::AddSink(std::make_shared<TallySink>());
}

const fs::path& FuzzRuntime::DataDir() {
    return Folder();
}

fs::path FuzzRuntime::PersistentDir() {
    return Folder() / "persistent";
}

std::size_t FuzzRuntime::Errors() {
    std::lock_guard lock(Counts().mutex);
    return Counts().errors;
}

const std::string& FuzzRuntime::LastError() {
    return Counts().lastError;
}

void FuzzRuntime::ResetLog() {
    std::lock_guard lock(Counts().mutex);
    Counts().errors = 0;
    Counts().lastError.clear();
}

bool FuzzRuntime::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine::Runtime::Step(1.0f / 60.0f);
    }
    // Asks once more after the last step, so a condition met by that step counts; with maxFrames 0
    // nothing is stepped and done is asked once.
    return done();
}

}  // namespace fuzzing
