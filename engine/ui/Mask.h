// A stencil mask: the graphic on the same object is drawn into the stencil buffer and the graphics below
// draw only inside its shape (rounded or any shape the graphic has). Hits outside its rectangle are refused.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

class Mask : public ComponentBase<Mask>, public ICanvasRaycastFilter {
  public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }
    Graphic* graphic() const;
    // Enabled and with a graphic to mask with.
    bool MaskEnabled() const;
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) override;

  private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
