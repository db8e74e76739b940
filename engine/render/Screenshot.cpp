/*
 * Reads pixels back from a renderer and writes them to a PNG file. Capture goes through
 * CaptureRenderTexture, which hands the pixels to WritePNG; a missing renderer, a failed read, a
 * bad size or a failed write logs a warning and returns false.
 */
#include "engine/render/Screenshot.h"

#include "engine/log/Debug.h"
#include "engine/render/Renderer.h"

#include <fmt/format.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

bool Screenshot::Capture(const std::string& path, Renderer* renderer) {
    // A null texture stands for the back buffer.
    return CaptureRenderTexture(nullptr, path, renderer);
}

bool Screenshot::CaptureRenderTexture(RenderTexture* texture, const std::string& path, Renderer* renderer) {
    if (!renderer) renderer = Renderer::current();
    if (!renderer) {
        Debug::LogWarning("[Screenshot] No renderer; nothing captured");
        return false;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!renderer->ReadPixels(texture, w, h, rgba)) {
        Debug::LogWarning("[Screenshot] The renderer could not read its pixels");
        return false;
    }
    return WritePNG(path, w, h, rgba);
}

bool Screenshot::WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The cast makes the product a size_t, so it is not computed in int. A 2x3 image needs 24
    // bytes; bytes beyond the needed ones are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Debug::LogWarning(fmt::format("[Screenshot] Bad image {}x{} for {}", width, height, path));
        return false;
    }
    // The last argument is the row stride in bytes: four per pixel, with no padding between rows.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Debug::LogWarning(fmt::format("[Screenshot] Cannot write {}", path));
        return false;
    }
    Debug::Log(fmt::format("[Screenshot] Saved {} ({}x{})", path, width, height));
    return true;
}

}  // namespace engine
