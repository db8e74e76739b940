// The folder of the sample media the build makes (what the local services serve).
#pragma once

#include <filesystem>

namespace testing_support {

const std::filesystem::path& SampleMediaDir();

}  // namespace testing_support
