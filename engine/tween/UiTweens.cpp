#include "engine/tween/UiTweens.h"

#include "engine/log/Debug.h"

namespace engine::detail {

bool TweenTargetUsable(const Object* target, const char* what) {
    if (target && !target->IsDestroyed()) return true;
    Debug::LogWarning(std::string("[Tween] ") + what + " on a missing target; nothing is animated.");
    return false;
}

std::string WithThousands(long long value) {
    std::string digits = fmt::format("{}", value < 0 ? -value : value);
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        int rest = n - 1 - i;
        if (rest > 0 && rest % 3 == 0) out.push_back(',');
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace engine::detail
