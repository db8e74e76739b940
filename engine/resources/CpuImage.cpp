#include "engine/resources/CpuImage.h"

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

std::optional<CpuImage> CpuImage::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        if (error) *error = bytes.empty() ? "no data" : "data too large";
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
