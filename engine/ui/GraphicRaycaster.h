// Finds the graphics of its canvas under a screen point: topmost first, skipping graphics that are not
// ray-cast targets, lie outside a mask, sit under a group that does not block ray casts, or whose
// filters (ICanvasRaycastFilter on the object or its parents) refuse the point.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;

class GraphicRaycaster : public ComponentBase<GraphicRaycaster> {
  public:
    bool ignoreReversedGraphics() const { return ignoreReversed_; }
    void SetIgnoreReversedGraphics(bool v) { ignoreReversed_ = v; }
    // Appends hits (unsorted across canvases) for the point.
    void Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) const;
    // Whether a point passes every filter from the graphic up.
    static bool PassesFilters(Graphic* graphic, glm::vec2 screenPoint, const Camera* camera);

  private:
    void NestedCanvasesWithoutCaster(std::vector<Canvas*>& out) const;
    bool ignoreReversed_ = true;
};

}  // namespace engine
