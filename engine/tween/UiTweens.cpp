/*
 * Writes whole numbers with a comma between groups of three digits.
 */
#include "engine/tween/UiTweens.h"

namespace engine::detail {

std::string WithThousands(long long value) {
    std::string digits = fmt::format("{}", value < 0 ? -value : value);
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        // Digits still to come: in 1234567 commas follow the 1 (6 left) and the 4 (3 left).
        int rest = n - 1 - i;
        if (rest > 0 && rest % 3 == 0) out.push_back(',');
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace engine::detail
