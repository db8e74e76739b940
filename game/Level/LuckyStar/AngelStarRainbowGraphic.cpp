/*
 * Paints the border of a rect as nested one-colour frames, worked from the outside in. The mesh
 * callback cuts the border depth into equal shares and asks the hue function for the colour of
 * each frame, passing on the graphic's current opacity. Nothing is kept between calls, so the mesh
 * depends on just the rect, the depth and the colour at that moment.
 */
#include "game/Level/LuckyStar/AngelStarRainbowGraphic.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Color AngelStarRainbowGraphic::BandColor(int band, float alpha) {
    constexpr float s = 0.55f, v = 1.0f;
    // Band 3 gives h = 2 / 6 * 6 = 2, so sector 2 with f = 0 and the colour (0.45, 1, 0.45), a
    // light green.
    const float h = static_cast<float>(band - 1) / Bands * 6.0f;  // sector 0..6
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

void AngelStarRainbowGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    const engine::RectTransform* rt = rectTransform();
    if (!rt) return;
    const engine::Rect r = rt->rect();
    const float alpha = color().a;
    auto quad = [&](float x0, float y0, float x1, float y1, const engine::Color& c) {
        engine::UIVertex q[4];
        const glm::vec2 at[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        for (int k = 0; k < 4; ++k) {
            q[k].position = {at[k], 0};
            q[k].color = c;
        }
        vh.AddUIVertexQuad(q);
    };
    for (int band = 1; band <= Bands; ++band) {
        const float outer = Thickness * static_cast<float>(band - 1) / Bands;
        const float inner = Thickness * static_cast<float>(band) / Bands;
        const engine::Color c = BandColor(band, alpha);
        const float left = r.x, right = r.x + r.width, bottom = r.y, top = r.y + r.height;
        // The horizontal strips take the full width at this depth and the vertical ones fit
        // between them, so no corner is covered twice and a translucent frame stays even. At
        // Thickness 18, band 2 spans depths 3 to 6.
        quad(left + outer, bottom + outer, right - outer, bottom + inner, c);  // bottom
        quad(left + outer, top - inner, right - outer, top - outer, c);        // top
        quad(left + outer, bottom + inner, left + inner, top - inner, c);      // left
        quad(right - inner, bottom + inner, right - outer, top - inner, c);    // right
    }
}

}  // namespace game
