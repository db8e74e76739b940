// Base of every texture the renderer can sample: size, filtering, wrapping and an id that the GPU back
// ends key their own objects on (a texture's GPU copy is released when the texture dies).
#pragma once

#include "engine/object/Object.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture : public Object {
  public:
    Texture(int width, int height);
    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode f) { filter_ = f; }
    WrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode w) { wrap_ = w; }
    // Unique for the life of the process; back ends key their GPU objects on it.
    uint64_t textureId() const { return textureId_; }
    virtual bool IsRenderTexture() const { return false; }

    // Ids of textures destroyed since the last call; back ends free their GPU copies.
    static std::vector<uint64_t> TakeReleasedIds();

  protected:
    int width_;
    int height_;

  private:
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Clamp;
    uint64_t textureId_;
};

}  // namespace engine
