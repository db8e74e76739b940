// media_samples: makes the sample media of the local media service from its catalogue, into a folder
// of the build tree. Every picture shows its label (pack, chapter, index) on a colour of its own;
// thumbnails are the same picture small; videos are 2 s of a moving pattern under the label. The
// output depends on the catalogue alone, byte for byte.
//   media_samples --catalog content/Media/catalog.json --out DIR
#include "engine/video/VideoEncoder.h"
#include "services/src/MediaCatalog.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPhotoW = 540, kPhotoH = 960;
constexpr int kThumbW = 135, kThumbH = 240;
constexpr int kVideoW = 360, kVideoH = 640;
constexpr int kVideoFps = 15, kVideoSeconds = 2;

// 5x7 glyphs, one row a byte, the leftmost pixel in bit 4.
const std::map<char, std::array<std::uint8_t, 7>>& Font() {
    static const std::map<char, std::array<std::uint8_t, 7>> font = {
        {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
        {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
        {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
        {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
        {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
        {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
        {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
        {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
        {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
        {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
        {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
        {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
        {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
        {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
        {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
        {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
        {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
        {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
    };
    return font;
}

using Rgb = std::array<std::uint8_t, 3>;

struct Canvas {
    int w, h;
    std::vector<std::uint8_t> rgb;
    Canvas(int width, int height)
        : w(width), h(height), rgb(static_cast<std::size_t>(width * height * 3 + 64)) {}
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        std::copy(c.begin(), c.end(), rgb.begin() + (static_cast<std::size_t>(y) * w + x) * 3);
    }
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
};

std::uint32_t Fnv(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// A bright, saturated colour of the label's own.
Rgb ColourOf(std::string_view label) {
    std::uint32_t h = Fnv(label);
    float hue = static_cast<float>(h % 360u) / 60.0f;
    int sector = static_cast<int>(hue) % 6;
    float f = hue - static_cast<float>(static_cast<int>(hue));
    auto v = [](float x) { return static_cast<std::uint8_t>(70 + x * 150); };
    switch (sector) {
        case 0:
            return {v(1), v(f), v(0)};
        case 1:
            return {v(1 - f), v(1), v(0)};
        case 2:
            return {v(0), v(1), v(f)};
        case 3:
            return {v(0), v(1 - f), v(1)};
        case 4:
            return {v(f), v(0), v(1)};
        default:
            return {v(1), v(0), v(1 - f)};
    }
}

std::vector<std::string> Lines(const std::string& label) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : label) {
        if (c == ' ') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The label's words one under another, centred, in white on a dark band.
void DrawLabel(Canvas& canvas, const std::string& label, int centreY) {
    std::vector<std::string> lines = Lines(label);
    if (lines.empty()) return;
    std::size_t longest = 1;
    for (const std::string& l : lines) longest = std::max(longest, l.size());
    int scale = std::max(1, std::min(canvas.w * 8 / 10 / (static_cast<int>(longest) * 6), canvas.h / 14));
    int lineH = 9 * scale;
    int top = centreY - static_cast<int>(lines.size()) * lineH / 2;
    canvas.Fill(0, top - scale * 2, canvas.w, top + static_cast<int>(lines.size()) * lineH + scale,
                {24, 24, 32});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i];
        int x0 = (canvas.w - static_cast<int>(text.size()) * 6 * scale + scale) / 2;
        int y0 = top + static_cast<int>(i) * lineH;
        for (std::size_t k = 0; k < text.size(); ++k) {
            auto it = Font().find(text[k]);
            if (it == Font().end()) it = Font().find('.');
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (it->second[row] & (0x10 >> col))
                        canvas.Fill(x0 + (static_cast<int>(k) * 6 + col) * scale, y0 + row * scale,
                                    x0 + (static_cast<int>(k) * 6 + col + 1) * scale, y0 + (row + 1) * scale,
                                    {250, 250, 250});
        }
    }
}

// Diagonal stripes in the label's colour; `shift` moves them (the video's motion).
Canvas Picture(const std::string& label, int w, int h, int shift) {
    Canvas canvas(w, h);
    Rgb base = ColourOf(label);
    Rgb dark = {static_cast<std::uint8_t>(base[0] * 3 / 5), static_cast<std::uint8_t>(base[1] * 3 / 5),
                static_cast<std::uint8_t>(base[2] * 3 / 5)};
    int band = std::max(4, w / 12);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) canvas.Set(x, y, ((x + y + shift) / band) % 2 ? base : dark);
    DrawLabel(canvas, label, h / 2);
    return canvas;
}

void WriteImage(const fs::path& file, const Canvas& canvas) {
    std::string ext = file.extension().string();
    int ok = ext == ".jpg" || ext == ".jpeg"
                 ? stbi_write_jpg(file.c_str(), canvas.w, canvas.h, 3, canvas.rgb.data(), 90)
                 : stbi_write_png(file.c_str(), canvas.w, canvas.h, 3, canvas.rgb.data(), canvas.w * 3);
    if (!ok) throw std::runtime_error("cannot write " + file.string());
}

// An MPEG-4 clip with the stripes moving under the label.
void WriteVideo(const fs::path& file, const std::string& label) {
    engine::VideoEncoder encoder(file.string(),
                                 {.width = kVideoW, .height = kVideoH, .fps = kVideoFps, .quantiser = 4});
    const int frames = kVideoFps * kVideoSeconds;
    for (int i = 0; i < frames; ++i) {
        Canvas canvas = Picture(label, kVideoW, kVideoH, i * 6);
        // A bar that runs across the bottom, so that motion shows even in a still of the stripes.
        int barX = i * (kVideoW - 40) / (frames - 1);
        canvas.Fill(barX, kVideoH - 60, barX + 40, kVideoH - 20, {255, 255, 255});
        encoder.WriteFrame({canvas.rgb.data(), static_cast<std::size_t>(kVideoW) * kVideoH * 3});
    }
    encoder.Finish();
}

std::string NameOf(const std::string& path) {
    return path.substr(std::char_traits<char>::length(services::MediaCatalog::kMediaPrefix));
}

int Usage() {
    std::fprintf(stderr, "usage: media_samples --catalog FILE --out DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path catalogFile, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view arg = argv[i];
        if (arg == "--catalog")
            catalogFile = argv[i + 1];
        else if (arg == "--out")
            out = argv[i + 1];
        else
            return Usage();
    }
    if (catalogFile.empty() || out.empty()) return Usage();
    std::string error;
    std::optional<services::MediaCatalog> catalog = services::MediaCatalog::Load(catalogFile, &error);
    if (!catalog) {
        std::fprintf(stderr, "media_samples: %s: %s\n", catalogFile.c_str(), error.c_str());
        return 1;
    }
    try {
        fs::create_directories(out);
        int files = 0;
        for (const services::CatalogMedium& m : catalog->Media) {
            const std::string& label = m.label.empty() ? m.hid : m.label;
            WriteImage(out / NameOf(m.l), Picture(label, kPhotoW, kPhotoH, 0));
            ++files;
            if (!m.s.empty()) {
                WriteImage(out / NameOf(m.s), Picture(label, kThumbW, kThumbH, 0));
                ++files;
            }
            if (!m.v.empty()) {
                WriteVideo(out / NameOf(m.v), label);
                ++files;
            }
        }
        std::ofstream(out / ".stamp") << files << " files\n";
        std::printf("media_samples: %d files of %zu media into %s\n", files, catalog->Media.size(),
                    out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "media_samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
