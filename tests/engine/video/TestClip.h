// Writes small MPEG-4 clips for the video tests: every pixel's colour comes from a function of the
// frame number and the position (top-down), so a test knows what each decoded frame must show.
#pragma once

#include "engine/video/VideoEncoder.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

using Rgb = std::array<std::uint8_t, 3>;

struct TestClipSpec {
    int width = 64;
    int height = 48;
    int fps = 10;
    int frames = 10;
    // Colour of pixel (x, y), y counted from the top, in frame `frame`.
    std::function<Rgb(int frame, int x, int y)> colour = [](int, int, int) { return Rgb{255, 0, 0}; };
};

// An .mp4 (or whatever the extension names) with one MPEG-4 video stream.
inline void WriteTestClip(const std::string& path, const TestClipSpec& spec) {
    // A fine quantiser, so that flat colours come back close to what was written.
    engine::VideoEncoder encoder(
        path, {.width = spec.width, .height = spec.height, .fps = spec.fps, .quantiser = 2});
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(spec.width) * spec.height * 3);
    for (int i = 0; i < spec.frames; ++i) {
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x) {
                Rgb c = spec.colour(i, x, y);
                std::copy(c.begin(), c.end(),
                          rgb.begin() + (static_cast<std::size_t>(y) * spec.width + x) * 3);
            }
        encoder.WriteFrame(rgb);
    }
    encoder.Finish();
}

inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Red on top and green below for the first half of the frames, blue on top and green below after.
inline TestClipSpec TwoPhaseClip() {
    TestClipSpec spec;
    spec.colour = [frames = spec.frames, height = spec.height](int frame, int, int y) {
        if (y >= height / 2) return Rgb{0, 255, 0};
        return frame < frames / 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
    };
    return spec;
}

}  // namespace testing_support
