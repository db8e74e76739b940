/*
 * Builds a rounded rectangle from five nested outlines joined by triangles, with a fan closing the
 * middle. Each outline position adds its five vertices from the outside in, so ring r of position
 * p has index 5 * p + r, and the triangles rely on that order. Colours are chosen by ring and
 * multiplied by the graphic's own colour.
 */
#include "game/Level/Score/GiftScoreLuckyBadgeGraphic.h"

#include "engine/ui/RectTransform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

const std::array<engine::Color, 5> GiftScoreLuckyBadgeGraphic::Palette = {
    engine::Color(1, 0.55f, 0.76f, 1), engine::Color(1, 0.86f, 0.54f, 1),
    engine::Color(0.45f, 0.94f, 0.72f, 1), engine::Color(0.49f, 0.77f, 1, 1),
    engine::Color(0.76f, 0.55f, 1, 1)};

// A badge of 100 by 40 gets min(20, 14, 35) = 14. Staying at 35% of the shorter side or less keeps
// the corner centres from crossing over.
float GiftScoreLuckyBadgeGraphic::CornerRadius(float width, float height) {
    return std::min({20.0f, 0.35f * height, 0.35f * width});
}

engine::Color GiftScoreLuckyBadgeGraphic::Face(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {0.22f + 0.17f * t, 0.18f + 0.13f * t, 0.32f + 0.17f * t, 1};
}

engine::Color GiftScoreLuckyBadgeGraphic::Rainbow(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The cap lets t = 1 use the last pair of colours with a full blend instead of reading past
    // the palette. For t = 0.6, 4 * t is 2.4, so the third and fourth colours mix at 0.4.
    const int k = std::min(static_cast<int>(std::floor(4 * t)), 3);
    const float f = std::clamp(4 * t - static_cast<float>(k), 0.0f, 1.0f);
    const engine::Color& a = Palette[static_cast<size_t>(k)];
    const engine::Color& b = Palette[static_cast<size_t>(k + 1)];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

void GiftScoreLuckyBadgeGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    const engine::RectTransform* rt = rectTransform();
    const engine::Rect r = rt ? rt->rect() : engine::Rect(0, 0, 0, 0);
    const float radius = CornerRadius(r.width, r.height);
    const glm::vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
    const glm::vec2 half(r.width / 2 - radius, r.height / 2 - radius);
    const glm::vec2 corners[4] = {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
    const engine::Color tint = color();
    auto mul = [&](const engine::Color& c) {
        return engine::Color(tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a);
    };

    for (int p = 0; p < Points; ++p) {
        // Nine positions per corner include both ends of its quarter turn; the straight sides are
        // the gaps between one corner's last position and the next one's first.
        const int corner = p / 9, m = p % 9;
        const float angle =
            (static_cast<float>(corner) + static_cast<float>(m) / CornerSteps) * glm::half_pi<float>();
        const glm::vec2 at = centre + corners[corner];
        for (int ring = 0; ring < Rings; ++ring) {
            const float rr = radius - Insets[static_cast<size_t>(ring)];
            const glm::vec2 v = at + rr * glm::vec2(std::cos(angle), std::sin(angle));
            engine::Color c;
            switch (ring) {
                case 0:
                    c = {0.24f, 0.17f, 0.37f, 1};
                    break;
                case 1:
                    // Sampled by the vertex's x, so the colours run across the badge, not around
                    // its outline. A zero width would divide by zero.
                    c = Rainbow(r.width != 0 ? (v.x - r.x) / r.width : 0);
                    break;
                case 2: {
                    const engine::Color band = Rainbow(r.width != 0 ? (v.x - r.x) / r.width : 0);
                    // The inner edge of the band is the same rainbow moved 18% towards white.
                    c = {band.r + (1 - band.r) * 0.18f, band.g + (1 - band.g) * 0.18f,
                         band.b + (1 - band.b) * 0.18f, band.a + (1 - band.a) * 0.18f};
                    break;
                }
                case 3:
                    c = {1, 0.97f, 0.89f, 1};
                    break;
                default:
                    c = Face(r.height != 0 ? (v.y - r.y) / r.height : 0);
                    break;
            }
            vh.AddVert({v.x, v.y, 0}, mul(c), {0.5f, 0.5f});
        }
    }
    // The same colour as Face(0.5), for example red 0.22 + 0.17 * 0.5 = 0.305, so the centre fits
    // the face's vertical gradient.
    vh.AddVert({centre.x, centre.y, 0},
               engine::Color(tint.r * 0.305f, tint.g * 0.245f, tint.b * 0.405f, tint.a), {0.5f, 0.5f});
    const int centreIndex = Points * Rings;
    for (int p = 0; p < Points; ++p) {
        // Wraps from the last position to the first, which closes the outline.
        const int n = (p + 1) % Points;
        for (int ring = 0; ring < Rings - 1; ++ring) {
            vh.AddTriangle(5 * p + ring, 5 * n + ring, 5 * p + ring + 1);
            vh.AddTriangle(5 * p + ring + 1, 5 * n + ring, 5 * n + ring + 1);
        }
        vh.AddTriangle(centreIndex, 5 * p + 4, 5 * n + 4);
    }
}

}  // namespace game
