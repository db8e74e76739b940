/*
 * Limits hits to the shape of the graphic on the same object, which must also accept the point
 * itself.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Mask::graphic() const {
    return GetComponent<Graphic>();
}

bool Mask::MaskEnabled() const {
    return isActiveAndEnabled() && graphic() != nullptr;
}

bool Mask::IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) {
    Graphic* g = graphic();
    // With no graphic there is no shape to test against.
    if (!g) return true;
    return g->ContainsScreenPoint(screenPoint, eventCamera) &&
           g->IsRaycastLocationValid(screenPoint, eventCamera);
}

}  // namespace engine
