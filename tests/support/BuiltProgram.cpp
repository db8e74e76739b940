#include "tests/support/BuiltProgram.h"

#include <cstdlib>

namespace testing_support {

std::filesystem::path BuiltProgram(std::string_view relative) {
    std::filesystem::path bin;
    if (const char* dir = std::getenv("ZEPHRIN_BIN_DIR"); dir && *dir) {
        bin = dir;
    } else {
        std::error_code ec;
        bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
    }
    std::filesystem::path program = bin / relative;
    std::error_code ec;
    return std::filesystem::exists(program, ec) ? program : std::filesystem::path();
}

}  // namespace testing_support
