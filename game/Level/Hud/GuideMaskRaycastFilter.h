// Sits on a dimming mask and lets touches through a circular hole around one target, so a lesson can
// dim the screen and still leave that control reachable; elsewhere the mask catches every touch.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class GuideMaskRaycastFilter : public engine::ComponentBase<GuideMaskRaycastFilter>,
                               public engine::ICanvasRaycastFilter {
  public:
    engine::Ref<engine::RectTransform> target;
    float radius = 80.0f;  // screen pixels
    bool enableClickThrough = true;

    // True when the mask takes the touch: away from the target by more than the radius, or always
    // when click-through is off or there is no target. A touch at exactly the radius passes through.
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera* eventCamera) override;

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::Camera> uiCamera_;
};

}  // namespace game
