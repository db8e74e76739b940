/*
 * Scans the demangled name once and keeps what follows its last outer "::", so "a::B<c::D>" gives
 * "B<c::D>" and a name with no "::" comes back whole.
 */
#include "game/Core/SingletonNames.h"

#include "engine/log/Debug.h"

namespace game {

std::string SimpleTypeName(const std::type_info& type) {
    std::string full = engine::DemangledTypeName(type.name());
    // The last "::" outside template brackets starts the simple name.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // The name starts after both colons, and the extra ++i steps over the second one.
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

}  // namespace game
