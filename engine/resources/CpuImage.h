// A decoded image in main memory: RGBA8 pixels, rows from top to bottom. The renderer uploads it
// into a texture; this side knows nothing of the GPU.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct CpuImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    // PNG or JPEG (whatever stb_image reads); none with the reason in `error` when it cannot be read.
    [[nodiscard]] static std::optional<CpuImage> Decode(std::span<const std::uint8_t> bytes,
                                                        std::string* error = nullptr);
    [[nodiscard]] static std::optional<CpuImage> FromFile(const std::filesystem::path& file,
                                                          std::string* error = nullptr);

    // The four bytes of pixel (x, y); x and y must lie inside the image.
    const std::uint8_t* PixelAt(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

}  // namespace engine
