/*
 * Turns RGBA8 pixels into PNG or JPEG bytes in memory. Both encoders check the image first, then
 * stb_image_write hands its output piece by piece to a callback that appends it to the result
 * vector. When the library reports failure the vector is emptied, so half a file is not returned.
 */
#include "engine/resources/ImageEncoding.h"

#include <algorithm>

// Encoder functions stay private to this file, as the screenshot writer carries its own.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The encoders get a pointer without a length, so a buffer shorter than width * height * 4 must
// stop here: a 2x3 image needs 24 bytes.
bool HasPixels(const CpuImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() >= static_cast<std::size_t>(image.width) * image.height * 4;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const CpuImage& image) {
    std::vector<std::uint8_t> out;
    if (!HasPixels(image)) return out;
    if (!stbi_write_png_to_func(&AppendBytes, &out, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4))
        out.clear();
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(const CpuImage& image, int quality) {
    std::vector<std::uint8_t> out;
    if (!HasPixels(image)) return out;
    if (!stbi_write_jpg_to_func(&AppendBytes, &out, image.width, image.height, 4, image.pixels.data(),
                                std::clamp(quality, 1, 100)))
        out.clear();
    return out;
}

}  // namespace engine
