/*
 * Reads colours from text, blends them and converts them to bytes, keeping no state between calls.
 * Parse() strips surrounding quotes, then treats text starting with # as hex digits and anything
 * else as a colour name, and reports bad input as an empty optional.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {
// Returns -1 for a character that is not a hex digit, which Parse() takes as failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == '"' || text.front() == '\'')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '"' || text.back() == '\'')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') {
        text.remove_prefix(1);
        int d[8];
        for (size_t i = 0; i < text.size(); ++i) {
            // Checked before the write, so a ninth digit is rejected instead of running past d.
            if (i >= 8) return std::nullopt;
            d[i] = HexDigit(text[i]);
            if (d[i] < 0) return std::nullopt;
        }
        switch (text.size()) {
            case 3:
                // Multiplying by 17 repeats the digit, as short hex notation requires: 8 becomes
                // 136, the same as 88, and f becomes 255.
                return FromBytes(d[0] * 17, d[1] * 17, d[2] * 17);
            case 4:
                return FromBytes(d[0] * 17, d[1] * 17, d[2] * 17, d[3] * 17);
            case 6:
                // The first digit of each pair is the high one, so 80 gives 8 * 16 + 0 = 128.
                return FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
            case 8:
                return FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], d[6] * 16 + d[7]);
            default:
                return std::nullopt;
        }
    }
    std::string name(text);
    // Names match in any letter case. Taking unsigned char matters because tolower is undefined
    // for negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "white") return white();
    if (name == "black") return black();
    if (name == "red") return FromBytes(255, 0, 0);
    if (name == "green") return FromBytes(0, 255, 0);
    if (name == "blue") return FromBytes(0, 0, 255);
    if (name == "yellow") return FromBytes(255, 255, 0);
    if (name == "orange") return FromBytes(255, 128, 0);
    if (name == "purple") return FromBytes(160, 32, 240);
    if (name == "grey" || name == "gray") return FromBytes(128, 128, 128);
    return std::nullopt;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    // Clamping stops t from extrapolating past either end colour.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color32 Color::ToColor32() const {
    // Adding 0.5 makes the cast round to nearest, so 0.5 becomes 128, not 127. Clamping first
    // keeps the result within a byte: 1 gives 255.5, cut to 255.
    auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {q(r), q(g), q(b), q(a)};
}

}  // namespace engine
