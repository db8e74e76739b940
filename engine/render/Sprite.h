// A rectangle of a texture with a pivot and nine-slice borders; what images and inline text sprites draw.
#pragma once

#include "engine/object/Object.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace engine {

class Sprite : public Object {
  public:
    Sprite() = default;
    // `rect` in texture pixels (lower-left origin); `border` is left, bottom, right, top in pixels.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          glm::vec4 border = {0, 0, 0, 0});
    // A sprite covering the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture,
                                          glm::vec4 border = {0, 0, 0, 0});

    Texture2D* texture() const { return texture_.get(); }
    const std::shared_ptr<Texture2D>& textureShared() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const glm::vec4& border() const { return border_; }
    bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
    // Texture coordinates of the rect: (uMin, vMin, uMax, vMax).
    glm::vec4 outerUV() const;
    // Texture coordinates of the inner (border-less) rect.
    glm::vec4 innerUV() const;
    glm::vec2 size() const { return {rect_.width, rect_.height}; }

  private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    glm::vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    glm::vec4 border_{0, 0, 0, 0};
};

}  // namespace engine
