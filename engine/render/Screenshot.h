// Saves what the renderer drew (the back buffer or a render texture) as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Renderer;
class RenderTexture;

class Screenshot {
  public:
    // Reads the back buffer of `renderer` (the current one when null) and writes it; false with a log line
    // when there is no renderer or the file cannot be written.
    [[nodiscard]] static bool Capture(const std::string& path, Renderer* renderer = nullptr);
    [[nodiscard]] static bool CaptureRenderTexture(RenderTexture* texture, const std::string& path,
                                                   Renderer* renderer = nullptr);
    // Writes RGBA8 pixels, rows top-down.
    [[nodiscard]] static bool WritePNG(const std::string& path, int width, int height,
                                       const std::vector<uint8_t>& rgba);
};

}  // namespace engine
