/*
 * Prints a failed check to stderr and aborts; a string_view need not end in a null, so each gets
 * an explicit length.
 */
#include "fuzz/support/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

void CheckFailed(std::string_view condition, std::string_view why, const char* file, int line) {
    std::fprintf(stderr, "[FuzzCheck] %s:%d: %.*s failed: %.*s\n", file, line,
                 static_cast<int>(condition.size()), condition.data(), static_cast<int>(why.size()),
                 why.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzzing
