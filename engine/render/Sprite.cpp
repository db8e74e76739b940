/*
 * Builds sprites as a texture plus a pixel rectangle, and converts that rectangle to texture
 * coordinates by dividing by the texture size at the time of the call.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, glm::vec2 pivot,
                                       float pixelsPerUnit, glm::vec4 border) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    s->border_ = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, glm::vec4 border) {
    // The size must be read before the texture is moved into the other Create. A null texture
    // gives a 1x1 rect.
    Rect r(0, 0, static_cast<float>(texture ? texture->width() : 1),
           static_cast<float>(texture ? texture->height() : 1));
    return Create(std::move(texture), r, {0.5f, 0.5f}, 100.0f, border);
}

glm::vec4 Sprite::outerUV() const {
    if (!texture_) return {0, 0, 1, 1};
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return {rect_.x / w, rect_.y / h, rect_.xMax() / w, rect_.yMax() / h};
}

glm::vec4 Sprite::innerUV() const {
    if (!texture_) return {0, 0, 1, 1};
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // In a 100x50 texture, a rect from (10, 10) to (50, 30) with border (4, 2, 6, 3) gives
    // (14/100, 12/50, 44/100, 27/50) = (0.14, 0.24, 0.44, 0.54).
    return {(rect_.x + border_.x) / w, (rect_.y + border_.y) / h, (rect_.xMax() - border_.z) / w,
            (rect_.yMax() - border_.w) / h};
}

}  // namespace engine
