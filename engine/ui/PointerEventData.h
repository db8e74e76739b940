// What the event system tells pointer handlers: the pointer (id, button, positions), what it pressed,
// entered and drags, the ray-cast hits, click eligibility and the "used" flag.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {

// Pointer data lives across frames, so every object it names is a Ref: empty once that object is gone.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Camera> eventCamera;  // empty for screen-overlay canvases
    int sortingOrder = 0;
    int depth = 0;
    glm::vec3 worldPosition{0};
    glm::vec2 screenPosition{0};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
  public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;  // -1 left mouse button, -2 right, -3 middle; touches 0, 1, ...
    InputButton button = InputButton::Left;
    glm::vec2 position{0};
    glm::vec2 delta{0};
    glm::vec2 pressPosition{0};
    glm::vec2 scrollDelta{0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerClick;
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    const Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera.get(); }
    const Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera.get(); }

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0.0f; }

  private:
    bool used_ = false;
};

}  // namespace engine
