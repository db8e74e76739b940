/*
 * Draws a dimming sheet over its rectangle with an optional soft-edged hole, and lets pointer
 * input through that hole only. The mesh pass and the hit test both read HasHole and Hole in the
 * local space of the rectangle, so the opening seen and the opening that passes input stay
 * aligned.
 */
#include "game/Onboarding/OnboardingSpotlight.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {

void OnboardingSpotlight::Quad(engine::VertexHelper& mesh, const engine::Rect& r, const engine::Color& tint) {
    // Indices count from the vertices already in the mesh, so quads can be appended in any number.
    const int start = mesh.currentVertCount();
    mesh.AddVert({r.x, r.y, 0}, tint, {0, 0});
    mesh.AddVert({r.x, r.yMax(), 0}, tint, {0, 0});
    mesh.AddVert({r.xMax(), r.yMax(), 0}, tint, {0, 0});
    mesh.AddVert({r.xMax(), r.y, 0}, tint, {0, 0});
    mesh.AddTriangle(start, start + 1, start + 2);
    mesh.AddTriangle(start, start + 2, start + 3);
}

void OnboardingSpotlight::Edge(engine::VertexHelper& mesh, const engine::Rect& r, float w,
                               const engine::Color& tint) {
    Quad(mesh, {r.x, r.y, r.width, w}, tint);
    Quad(mesh, {r.x, r.yMax() - w, r.width, w}, tint);
    Quad(mesh, {r.x, r.y, w, r.height}, tint);
    Quad(mesh, {r.xMax() - w, r.y, w, r.height}, tint);
}

void OnboardingSpotlight::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    const engine::RectTransform* rt = rectTransform();
    const engine::Rect R = rt ? rt->rect() : engine::Rect(0, 0, 0, 0);
    if (!HasHole) {
        Quad(vh, R);
        return;
    }
    // Clamping keeps the four bands from having negative sizes: a hole wholly outside collapses to
    // zero width or height, and the bands then cover the full rectangle.
    const glm::vec2 L{std::clamp(Hole.x, R.x, R.xMax()), std::clamp(Hole.y, R.y, R.yMax())};
    const glm::vec2 H{std::clamp(Hole.xMax(), R.x, R.xMax()), std::clamp(Hole.yMax(), R.y, R.yMax())};
    const glm::vec2 S = H - L;
    const engine::Rect dims[] = {{R.x, R.y, R.width, L.y - R.y},
                                 {R.x, H.y, R.width, R.yMax() - H.y},
                                 {R.x, L.y, L.x - R.x, S.y},
                                 {H.x, L.y, R.xMax() - H.x, S.y}};
    for (const engine::Rect& d : dims)
        if (d.width > 0 && d.height > 0) Quad(vh, d);
    // The dimming fades into the hole over its outer 14.4 units.
    const engine::Color c = color();
    for (int k = 0; k < 12; ++k) {
        const float inset = 1.2f * static_cast<float>(k);
        const engine::Rect ring(L.x + inset, L.y + inset, S.x - 2 * inset, S.y - 2 * inset);
        // Small holes run out of room early: at 20 units wide, k = 8 leaves 0.8 and k = 9 would
        // give -1.6.
        if (ring.width <= 0 || ring.height <= 0) break;
        // Alpha falls from 0.75 of the graphic's own at k = 0 to 0.0625 at k = 11.
        Edge(vh, ring, 1.2f, c.WithAlpha((1.0f - static_cast<float>(k) / 12.0f) * 0.75f * c.a));
    }
}

bool OnboardingSpotlight::IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera* eventCamera) {
    if (!HasHole) return true;
    glm::vec2 local;
    // A point that cannot be converted counts as blocked.
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint,
                                                                          eventCamera, local))
        return true;
    const bool inside =
        local.x >= Hole.x && local.x < Hole.xMax() && local.y >= Hole.y && local.y < Hole.yMax();
    // False makes the raycast miss this graphic, so elements beneath the hole can receive it.
    return !inside;
}

}  // namespace game
