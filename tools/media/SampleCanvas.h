// The picture the sample media are painted into: floating-point RGB (0 to 1) so that layers of soft
// light add up without banding, turned into 8-bit pixels at the end; and the small helpers the
// painter shares (colours, easing, a seeded generator).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace samples {

struct Colour {
    float r = 0, g = 0, b = 0;
};

inline Colour Rgb8(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f};
}
inline Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Colour Scale(Colour a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Colour Add(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline float Luma(Colour c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
// The same hue, more or less grey (0: grey, 1: as it is, above 1: more vivid).
inline Colour Saturate(Colour c, float k) {
    float l = Luma(c);
    return {l + (c.r - l) * k, l + (c.g - l) * k, l + (c.b - l) * k};
}

inline float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}
inline float Smooth(float edge0, float edge1, float x) {
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Seeded, the same numbers on every machine (the standard distributions are not).
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

  private:
    std::uint64_t state_;
};

inline std::uint32_t Fnv(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

struct SampleCanvas {
    int w = 0, h = 0;
    std::vector<Colour> px;

    SampleCanvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height) {}
    Colour& At(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
    // `c` over the pixel with coverage `a`.
    void Blend(int x, int y, Colour c, float a) {
        Colour& p = At(x, y);
        p = Mix(p, c, a);
    }
    // Light added as a screen does: bright stays below white.
    void Screen(int x, int y, Colour c, float a) {
        Colour& p = At(x, y);
        p.r = 1 - (1 - p.r) * (1 - Clamp01(c.r * a));
        p.g = 1 - (1 - p.g) * (1 - Clamp01(c.g * a));
        p.b = 1 - (1 - p.b) * (1 - Clamp01(c.b * a));
    }
    // 8-bit RGB rows, top-down (the encoders' input).
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out(px.size() * 3);
        auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
        for (std::size_t i = 0; i < px.size(); ++i) {
            out[i * 3] = to8(px[i].r);
            out[i * 3 + 1] = to8(px[i].g);
            out[i * 3 + 2] = to8(px[i].b);
        }
        return out;
    }
};

}  // namespace samples
