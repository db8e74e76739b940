/*
 * Builds the mesh of a rounded rectangle out of four corner arcs. OnPopulateMesh limits the
 * radius, lays down the rim as a band between an outer and an inner outline, and has Rounded fill
 * the inner rectangle as a fan. Both outlines step through the same angles around centres from
 * Corner, so rim and fill meet along one edge. The parts append to one mesh, so their indices
 * count from the vertex number found at their start.
 */
#include "game/Onboarding/OnboardingPanelGraphic.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {
constexpr int kStepsPerCorner = 11;  // 0°, 9°, ..., 90°
constexpr float kStep = 9.0f * std::numbers::pi_v<float> / 180.0f;
const engine::Color kRimGold{0.87f, 0.68f, 0.38f, 1};

glm::vec2 OnCircle(glm::vec2 centre, float radius, float angle) {
    return centre + radius * glm::vec2(std::cos(angle), std::sin(angle));
}
}  // namespace

glm::vec2 OnboardingPanelGraphic::Corner(const engine::Rect& rect, float radius, int corner) {
    const float x = (corner == 0 || corner == 3) ? rect.xMax() - radius : rect.x + radius;
    const float y = (corner == 0 || corner == 1) ? rect.yMax() - radius : rect.y + radius;
    return {x, y};
}

void OnboardingPanelGraphic::Rounded(engine::VertexHelper& mesh, const engine::Rect& rect, float radius,
                                     const engine::Color& tint) {
    const int centre = mesh.currentVertCount();
    const glm::vec2 c = rect.center();
    mesh.AddVert({c.x, c.y, 0}, tint, {0.5f, 0.5f});
    for (int corner = 0; corner < 4; ++corner) {
        const glm::vec2 cc = Corner(rect, radius, corner);
        const float start = static_cast<float>(corner) * std::numbers::pi_v<float> * 0.5f;
        for (int s = 0; s < kStepsPerCorner; ++s) {
            const glm::vec2 p = OnCircle(cc, radius, start + kStep * static_cast<float>(s));
            mesh.AddVert({p.x, p.y, 0}, tint, {0, 0});
            const int index = mesh.currentVertCount() - 1;
            // The first perimeter point has no neighbour yet and makes no triangle; the last one
            // is joined to it after the loops. The step from one corner's 90° to the next corner's
            // first point draws the straight side.
            if (index > centre + 1) mesh.AddTriangle(centre, index - 1, index);
        }
    }
    mesh.AddTriangle(centre, mesh.currentVertCount() - 1, centre + 1);
}

void OnboardingPanelGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    const engine::RectTransform* rt = rectTransform();
    const engine::Rect rect = rt ? rt->rect() : engine::Rect(0, 0, 0, 0);
    // Half the shorter side is the most a corner can take: a 100 by 40 rect with Radius 34 gets
    // 20.
    const float r = std::max(0.0f, std::min({Radius, rect.width * 0.5f, rect.height * 0.5f}));
    if (Border <= 0) {
        if (!Hollow) Rounded(vh, rect, r, color());
        return;
    }
    const engine::Rect inner(rect.x + Border, rect.y + Border, std::max(0.0f, rect.width - 2 * Border),
                             std::max(0.0f, rect.height - 2 * Border));
    // Taking Border off the radius too keeps both arcs around one centre and the rim evenly wide.
    // A Border of at least the radius gives square inner corners.
    const float innerRadius = std::max(0.0f, r - Border);
    const engine::Color ring = Hollow ? color() : kRimGold.WithAlpha(color().a);
    const int first = vh.currentVertCount();
    for (int corner = 0; corner < 4; ++corner) {
        const glm::vec2 outerCentre = Corner(rect, r, corner);
        const glm::vec2 innerCentre = Corner(inner, innerRadius, corner);
        const float start = static_cast<float>(corner) * std::numbers::pi_v<float> * 0.5f;
        for (int s = 0; s < kStepsPerCorner; ++s) {
            const float angle = start + kStep * static_cast<float>(s);
            const glm::vec2 o = OnCircle(outerCentre, r, angle);
            const glm::vec2 i = OnCircle(innerCentre, innerRadius, angle);
            vh.AddVert({o.x, o.y, 0}, ring, {0, 0});
            vh.AddVert({i.x, i.y, 0}, ring, {0, 0});
        }
    }
    const int steps = (vh.currentVertCount() - first) / 2;
    for (int k = 0; k < steps; ++k) {
        // The last pair wraps to the first and closes the ring: with 44 pairs, k = 43 gives n = 0.
        const int n = (k + 1) % steps;
        const int ok = first + 2 * k, ik = ok + 1, on = first + 2 * n, in = on + 1;
        vh.AddTriangle(ok, on, in);
        vh.AddTriangle(ok, in, ik);
    }
    if (!Hollow) Rounded(vh, inner, innerRadius, color());
}

}  // namespace game
