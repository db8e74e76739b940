/*
 * Computes a padded clip rectangle in two forms, world bounds and a point test in the rectangle's
 * own space.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/EnclosingRect.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

Rect RectMask2D::worldRect() const {
    auto* rt = RectTransform::Of(transform());
    if (!rt) return {};
    Rect r = rt->rect();
    r = Rect::MinMax(r.x + padding_.x, r.y + padding_.y, r.xMax() - padding_.z, r.yMax() - padding_.w);
    const glm::mat4& m = rt->localToWorldMatrix();
    glm::vec3 c[4] = {glm::vec3(m * glm::vec4(r.x, r.y, 0, 1)), glm::vec3(m * glm::vec4(r.x, r.yMax(), 0, 1)),
                      glm::vec3(m * glm::vec4(r.xMax(), r.yMax(), 0, 1)),
                      glm::vec3(m * glm::vec4(r.xMax(), r.y, 0, 1))};
    // For a rotated rectangle these bounds are larger than the rectangle itself.
    return EnclosingRect(c);
}

// Tests in local space, so rotation is respected, unlike with worldRect. Points on the edge count
// as inside.
bool RectMask2D::Contains(glm::vec2 screenPoint, const Camera* eventCamera) const {
    auto* rt = RectTransform::Of(transform());
    if (!rt) return true;
    glm::vec2 local;
    // No local point exists when the view ray misses the rectangle's plane, which counts as
    // outside.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local))
        return false;
    Rect r = rt->rect();
    return local.x >= r.x + padding_.x && local.x <= r.xMax() - padding_.z && local.y >= r.y + padding_.y &&
           local.y <= r.yMax() - padding_.w;
}

bool RectMask2D::IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) {
    return Contains(screenPoint, eventCamera);
}

}  // namespace engine
