// A texture with its pixels on the CPU (RGBA8, or one channel for glyph atlases). Changing pixels and
// calling Apply() bumps the revision, and the back end uploads the dirty rows on the next draw.
#pragma once

#include "engine/render/Color.h"
#include "engine/resources/CpuImage.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { RGBA8, R8 };

class Texture2D : public Texture {
  public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA8);

    // A texture from decoded RGBA8 pixels (rows bottom-up as the renderer samples them when flipY is false;
    // images decoded from files are top-down, so pass flipY = true for them).
    static std::shared_ptr<Texture2D> FromPixels(int width, int height, const uint8_t* rgba,
                                                 bool flipY = false);
    // A texture from a decoded resource image (rows top-down there).
    static std::shared_ptr<Texture2D> FromImage(const CpuImage& image);
    // A texture that takes these RGBA8 pixels over as they are, rows bottom-up, without a copy (a picture
    // decoded and arranged away from the main thread); null when their size is not width * height * 4.
    static std::shared_ptr<Texture2D> AdoptPixels(int width, int height, std::vector<uint8_t>&& rgba);
    // Decodes a PNG or JPEG file; null with a log line when it cannot be read.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path);
    static std::shared_ptr<Texture2D> LoadFromMemory(const uint8_t* data, size_t size);
    // A 1x1 opaque white texture shared by every untextured draw.
    static Texture2D* whiteTexture();

    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Marks the rows [y0, y1) as changed and bumps the revision (all rows when called without range).
    void Apply(int y0 = 0, int y1 = -1);
    void Resize(int width, int height);

    uint64_t revision() const { return revision_; }
    int dirtyRowBegin() const { return dirtyBegin_; }
    int dirtyRowEnd() const { return dirtyEnd_; }
    // Called by the back end once the dirty rows are on the GPU.
    void ClearDirty() { dirtyBegin_ = dirtyEnd_ = 0; }

  private:
    Texture2D(int width, int height, std::vector<uint8_t>&& rgba);

    TextureFormat format_;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 1;
    int dirtyBegin_ = 0;
    int dirtyEnd_ = 0;
};

}  // namespace engine
