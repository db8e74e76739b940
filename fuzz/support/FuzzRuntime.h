// The engine's runtime for fuzz targets that need one: headless, stepped clocks, and a data folder of
// its own (on tmpfs when there is one, so that the save store's flushes cost little), removed at
// exit. Log lines are counted, not printed (ZEPHRIN_FUZZ_LOG=1 prints them), so that a target can
// assert that bad input was reported.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace fuzzing {

class FuzzRuntime {
  public:
    FuzzRuntime() = delete;

    // Once per process; later calls do nothing. `name` names the folder ("zephrin-fuzz-<name>-<pid>").
    static void Start(std::string_view name);
    // Only the log as Start sets it up, for targets that need no runtime; once per process.
    static void QuietLog();
    [[nodiscard]] static const std::filesystem::path& DataDir();
    [[nodiscard]] static std::filesystem::path PersistentDir();

    // Error lines logged since the last ResetLog, and the last one's text.
    [[nodiscard]] static std::size_t Errors();
    [[nodiscard]] static const std::string& LastError();
    static void ResetLog();

    // Steps frames until `done` answers true or `maxFrames` frames ran; answers done()'s last value.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
};

}  // namespace fuzzing
