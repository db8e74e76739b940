/*
 * Measures how far a touch lies from the target's projected position, in screen pixels, and lets
 * the mask keep it when that distance exceeds the radius. Awake settles the camera for the
 * projection.
 */
#include "game/Level/Hud/GuideMaskRaycastFilter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

namespace game {

void GuideMaskRaycastFilter::Awake() {
    engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
    canvas_ = canvas;
    // Stays null for an overlay canvas, and the projection is then given no camera.
    uiCamera_ = canvas && canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay
                    ? canvas->worldCamera()
                    : nullptr;
}

bool GuideMaskRaycastFilter::IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera*) {
    engine::RectTransform* hole = target.get();
    if (!enableClickThrough || !hole) return true;
    // Projected anew on each call, so the hole follows a target that moves.
    const glm::vec2 centre =
        engine::RectTransformUtility::WorldToScreenPoint(uiCamera_.get(), hole->position());
    return glm::distance(screenPoint, centre) > radius;
}

}  // namespace game
