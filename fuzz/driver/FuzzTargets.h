// The fuzz targets the replay driver knows: each target's entry points under a name of its own
// (the normal build renames LLVMFuzzerTestOneInput per target, so that all of them link into one
// program). The table is written by CMake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzzing {

struct FuzzTarget {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
    int (*initialize)(int* argc, char*** argv);  // may be null
};

std::span<const FuzzTarget> FuzzTargets();

}  // namespace fuzzing
