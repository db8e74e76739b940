// Picture files from decoded images: PNG, or baseline JPEG at a quality.
#pragma once

#include "engine/resources/CpuImage.h"

#include <cstdint>
#include <vector>

namespace engine {

// The whole PNG file of the image. Empty for an image without pixels or when the encoder fails.
[[nodiscard]] std::vector<std::uint8_t> EncodePng(const CpuImage& image);
// The whole JPEG file at `quality` (1 to 100, clamped; alpha dropped). Empty as for EncodePng.
[[nodiscard]] std::vector<std::uint8_t> EncodeJpeg(const CpuImage& image, int quality);

}  // namespace engine
