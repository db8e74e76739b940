// Clips the graphics below it to its rectangle (a scissor; no stencil), and hits outside it are refused.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Rect.h"

#include <glm/vec4.hpp>
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class RectMask2D : public ComponentBase<RectMask2D>, public ICanvasRaycastFilter {
  public:
    // The clipping rectangle in world space (axis-aligned bounds of the rect's corners), with the padding.
    Rect worldRect() const;
    // Left, bottom, right, top; shrinks the clip area.
    glm::vec4 padding() const { return padding_; }
    void SetPadding(glm::vec4 p) { padding_ = p; }
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) override;
    // Whether a world point lies inside the clip area.
    bool Contains(glm::vec2 screenPoint, const Camera* eventCamera) const;

  private:
    glm::vec4 padding_{0};
};

}  // namespace engine
