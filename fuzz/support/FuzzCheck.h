// What a fuzz target asserts beyond "no crash": a check that fails prints why and aborts, so that
// libFuzzer (or the replay driver of the normal build) keeps the input that broke it.
#pragma once

#include <fmt/format.h>

#include <string_view>

namespace fuzzing {

[[noreturn]] void CheckFailed(std::string_view condition, std::string_view why, const char* file, int line);

}  // namespace fuzzing

// FUZZ_CHECK(condition, "format {}", args...): the message says what must hold and what was found.
#define FUZZ_CHECK(condition, ...)                                                                          \
    do {                                                                                                    \
        if (!(condition)) ::fuzzing::CheckFailed(#condition, fmt::format(__VA_ARGS__), __FILE__, __LINE__); \
    } while (false)
