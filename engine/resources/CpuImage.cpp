#include "engine/resources/CpuImage.h"

#include <algorithm>
#include <fstream>
#include <iterator>

// Decoder functions stay private to this file, so another module may carry its own stb_image.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

namespace engine {

namespace {

// The Huffman tables of a JPEG's header, before the decoder sees them: this stb_image builds a table of
// more than 256 codes out of the bounds of its arrays (downloaded bytes could write past them). Answers
// why the header is refused, or nothing; what it does not know it leaves to the decoder.
const char* BadJpegTables(std::span<const std::uint8_t> b) {
    // The decoder takes fill bytes (FF) before the start marker too.
    std::size_t at = 0;
    while (at < b.size() && b[at] == 0xFF) ++at;
    if (at == 0 || at >= b.size() || b[at] != 0xD8) return nullptr;
    ++at;
    // Marker by marker as the decoder goes: bytes between segments (and a scan's coded data, where an
    // FF is followed by 00 or a restart marker) are passed over up to the next FF.
    for (;;) {
        while (at < b.size() && b[at] != 0xFF) ++at;
        while (at < b.size() && b[at] == 0xFF) ++at;
        if (at >= b.size()) return nullptr;
        const std::uint8_t marker = b[at++];
        if (marker == 0xD9) return nullptr;  // the end of the image
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (at + 2 > b.size()) return nullptr;
        const std::size_t length = (std::size_t{b[at]} << 8) | b[at + 1];
        if (length < 2) return nullptr;  // the decoder refuses it
        const std::size_t end = std::min(b.size(), at + length);
        if (marker == 0xC4) {
            for (std::size_t t = at + 2; t < end;) {
                if (t + 17 > end) return "a JPEG Huffman table cut short";
                std::size_t codes = 0;
                for (std::size_t k = 1; k <= 16; ++k) codes += b[t + k];
                if (codes > 256) return "a JPEG Huffman table of more than 256 codes";
                t += 17 + codes;
            }
        }
        at += length;
    }
}

}  // namespace

std::optional<CpuImage> CpuImage::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        if (error) *error = bytes.empty() ? "no data" : "data too large";
        return std::nullopt;
    }
    if (const char* why = BadJpegTables(bytes)) {
        if (error) *error = why;
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        // The decoder's reason for an unknown critical PNG chunk is the chunk's name, empty when it begins
        // with NUL.
        const char* why = stbi_failure_reason();
        if (error) *error = why && *why ? why : "unknown image format or a broken image";
        return std::nullopt;
    }
    CpuImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

std::optional<CpuImage> CpuImage::FromFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open file";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, error);
}

}  // namespace engine
