/*
 * Keeps a texture's pixels in CPU memory together with a range of dirty rows and a revision
 * counter. The loaders decode into a CpuImage and pass through FromPixels, which flips the rows to
 * bottom-up. SetPixel and writes through pixels() change memory alone; Apply must follow to record
 * the rows and bump the revision. Resize and the constructor mark every row themselves.
 */
#include "engine/render/Texture2D.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

namespace engine {

// Sizes below 1 become 1, so the pixel buffer is never empty and the clamps to width_ - 1 and
// height_ - 1 stay valid.
Texture2D::Texture2D(int width, int height, TextureFormat format)
    : Texture(std::max(1, width), std::max(1, height)), format_(format) {
    pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
    dirtyEnd_ = height_;
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, const uint8_t* rgba, bool flipY) {
    auto tex = std::make_shared<Texture2D>(width, height);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // For height 3, a flip fills rows 0, 1, 2 from source rows 2, 1, 0. The caller must supply
        // width * height * 4 bytes.
        int src = flipY ? height - 1 - y : y;
        std::memcpy(tex->pixels_.data() + y * row, rgba + src * row, row);
    }
    tex->Apply();
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const CpuImage& image) {
    // FromPixels reads by the stated size, so the buffer has to be checked against it first. A bad
    // image yields a blank 1x1 texture here, whereas the Load functions return null.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        Debug::LogWarning("[Texture2D] Empty or truncated image; using a blank texture");
        return std::make_shared<Texture2D>(1, 1);
    }
    return FromPixels(image.width, image.height, image.pixels.data(), true);
}

// Both go through CpuImage: PNG and JPEG only, within its size limit, and checked where the decoder
// itself would read or write out of bounds (these bytes come from bundles and downloads too).
std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path) {
    std::string error;
    std::optional<CpuImage> image = CpuImage::FromFile(path, &error);
    if (!image) {
        Debug::LogWarning(fmt::format("[Texture2D] Cannot read image {}: {}", path, error));
        return nullptr;
    }
    auto tex = FromPixels(image->width, image->height, image->pixels.data(), true);
    tex->SetName(path);
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromMemory(const uint8_t* bytes, size_t size) {
    std::string error;
    std::optional<CpuImage> image = CpuImage::Decode(std::span<const std::uint8_t>(bytes, size), &error);
    if (!image) {
        Debug::LogWarning(fmt::format("[Texture2D] Cannot decode image: {}", error));
        return nullptr;
    }
    return FromPixels(image->width, image->height, image->pixels.data(), true);
}

Texture2D* Texture2D::whiteTexture() {
    static std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1);
        // No Apply is needed: the constructor has already marked the single row dirty.
        t->pixels_ = {255, 255, 255, 255};
        t->SetName("WhiteTexture");
        return t;
    }();
    return white.get();
}

Color Texture2D::GetPixel(int x, int y) const {
    // Coordinates outside the texture read the nearest edge pixel, while SetPixel ignores them.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
    // One-channel textures hold coverage: the byte comes back as the alpha of white, and SetPixel
    // likewise stores just the alpha.
    if (format_ == TextureFormat::R8) return Color::FromBytes(255, 255, 255, p[0]);
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
    Color32 c32 = c.ToColor32();
    if (format_ == TextureFormat::R8) {
        p[0] = c32.a;
    } else {
        p[0] = c32.r;
        p[1] = c32.g;
        p[2] = c32.b;
        p[3] = c32.a;
    }
}

void Texture2D::Apply(int y0, int y1) {
    if (y1 < 0) y1 = height_;
    y0 = std::clamp(y0, 0, height_);
    // Using y0 as the lower bound turns a reversed range such as (5, 3) into an empty one; the
    // revision still goes up.
    y1 = std::clamp(y1, y0, height_);
    // Equal bounds mean nothing is pending, so the new range is taken as it is; merging with the
    // cleared (0, 0) would drag the start to row 0. Otherwise the ranges join into one span: [2,
    // 4) followed by Apply(10, 12) gives [2, 12).
    if (dirtyBegin_ == dirtyEnd_) {
        dirtyBegin_ = y0;
        dirtyEnd_ = y1;
    } else {
        dirtyBegin_ = std::min(dirtyBegin_, y0);
        dirtyEnd_ = std::max(dirtyEnd_, y1);
    }
    ++revision_;
}

void Texture2D::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // The old contents are discarded, not scaled, and pointers into the previous pixel data may no
    // longer be valid.
    pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
    dirtyBegin_ = 0;
    dirtyEnd_ = height_;
    ++revision_;
}

}  // namespace engine
