/*
 * Draws the ribbon as stacked strips of quads, bent by a sine wave across the width. Setting the
 * phase marks the vertices dirty, so the next mesh build uses the new value.
 */
#include "game/Level/LuckyStarRibbonGraphic.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace game {

void LuckyStarRibbonGraphic::SetPhase(float value) {
    Phase = value;
    SetVerticesDirty();
}

void LuckyStarRibbonGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    const engine::Rect r = rectTransform()->rect();
    if (r.width <= 0 || r.height <= 0) return;
    constexpr int kColumns = 16;
    // Adding half a turn flips the sine's sign, so an inverted ribbon has troughs where the other
    // has crests.
    const float phase = Invert ? Phase + 3.14159265f : Phase;
    const float band = r.height / static_cast<float>(Palette.size());
    const float alpha = color().a;
    for (size_t b = 0; b < Palette.size(); ++b) {
        engine::Color tint = Palette[b] * color();
        tint.a = alpha;
        const int start = vh.currentVertCount();
        for (int i = 0; i <= kColumns; ++i) {
            const float u = static_cast<float>(i) / kColumns;
            const float x = r.x + u * r.width;
            // The wave does not depend on the band, so neighbouring bands share their edge and no
            // gap opens.
            const float wave = std::sin(phase + u * 6.2831853f) * band * 0.35f;
            const float y0 = r.y + band * static_cast<float>(b) + wave;
            vh.AddVert(glm::vec3(x, y0, 0), tint, glm::vec2(u, 0));
            vh.AddVert(glm::vec3(x, y0 + band, 0), tint, glm::vec2(u, 1));
        }
        for (int i = 0; i < kColumns; ++i) {
            // Each column adds two vertices, so column i begins at start + 2i.
            const int a = start + i * 2;
            vh.AddTriangle(a, a + 1, a + 3);
            vh.AddTriangle(a + 3, a + 2, a);
        }
    }
}

}  // namespace game
