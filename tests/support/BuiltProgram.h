// Finds a program of this build (the game, the services) for tests that run it as a process.
#pragma once

#include <filesystem>
#include <string_view>

namespace testing_support {

// ZEPHRIN_BIN_DIR/relative, else relative to the build folder that holds this test binary; empty when the
// program is not built.
std::filesystem::path BuiltProgram(std::string_view relative);

}  // namespace testing_support
