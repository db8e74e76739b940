#include "tests/support/media/SampleMediaDir.h"

namespace testing_support {

// The build's folder is given to this file alone: a definition on every test file would make each
// file's compiler command name the build folder, and no two checkouts could share compiled files.
const std::filesystem::path& SampleMediaDir() {
    static const std::filesystem::path dir = ZEPHRIN_MEDIA_DIR;
    return dir;
}

}  // namespace testing_support
