// Finds a program of this build (the game, the services) for tests that run it as a process.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// ZEPHRIN_BIN_DIR/relative, else relative to the build folder that holds this test binary; empty when the
// program is not built.
std::filesystem::path BuiltProgram(std::string_view relative);

// Runs that built program with `args` to its end, its output and errors written to `output`; answers its
// exit status, -1 when it is not built, could not start or did not exit by itself.
int RunBuiltProgram(std::string_view relative, std::vector<std::string> args,
                    const std::filesystem::path& output);

// A whole file's bytes (a program's output, a save record); empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace testing_support
