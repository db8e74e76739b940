// A texture the renderer draws into (a camera's target, the intermediate of full-screen effects).
// Its pixels live on the GPU only; ReadPixels on the renderer brings them back.
#pragma once

#include "engine/render/Texture.h"

#include <memory>

namespace engine {

class RenderTexture : public Texture {
  public:
    RenderTexture(int width, int height, bool depth = true) : Texture(width, height), depth_(depth) {}
    bool IsRenderTexture() const override { return true; }
    bool hasDepth() const { return depth_; }
    // Changes the size; the back end recreates its GPU copy on the next use.
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
        ++revision_;
    }
    uint64_t revision() const { return revision_; }

    // A pooled texture of that size, for one pass; give it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

  private:
    bool depth_;
    uint64_t revision_ = 1;
};

}  // namespace engine
