/*
 * Builds the ribbon's mesh from its phase and moves the cloud children with it. SetPhase stores
 * the phase, offsets each cloud from its remembered rest position and marks the vertices dirty;
 * OnPopulateMesh then lays cross-sections along the wave given by CentreAt and joins them through
 * AddBarSection. Phase and Invert are the state shared by clouds, wave and gloss. Wave and clouds
 * repeat after one unit of phase but the gloss only after two, so a caller that wraps the phase
 * without a visible jump has to wrap it at a multiple of two.
 */
#include "game/Level/LuckyStar/LuckyStarRibbonGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

engine::Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1};
}

}  // namespace

// Listed from the ribbon's upper edge down: AddBarSection starts at the lower edge and reads the
// entries from index 5 to 0.
const std::array<engine::Color, 6> LuckyStarRibbonGraphic::Palette = {Rgb(252, 105, 131), Rgb(247, 133, 54),
                                                                      Rgb(251, 206, 55),  Rgb(97, 205, 132),
                                                                      Rgb(54, 174, 248),  Rgb(189, 122, 251)};

void LuckyStarRibbonGraphic::OnEnable() {
    Graphic::OnEnable();
    CollectClouds();
}

void LuckyStarRibbonGraphic::CollectClouds() {
    // The scan runs once, whichever of OnEnable and SetPhase comes first. A second scan would take
    // positions already shifted by the bobbing as rest positions; a child added later is therefore
    // not picked up.
    if (cloudsCollected) return;
    cloudsCollected = true;
    engine::Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i)
        if (engine::Transform* child = self->GetChild(i); child && child->gameObject()->name() == "EdgeCloud")
            if (auto* rect = child->gameObject()->GetComponent<engine::RectTransform>()) {
                clouds.emplace_back(rect);
                cloudPositions.push_back(rect->anchoredPosition());
            }
}

void LuckyStarRibbonGraphic::SetPhase(float value) {
    Phase = value;
    CollectClouds();
    // Clouds and rest positions share their index, so a cloud that is gone is skipped and not
    // erased. Each cloud moves at most 2 units up or down and runs 0.15 of a cycle ahead of the
    // one before it.
    for (size_t i = 0; i < clouds.size(); ++i)
        if (engine::RectTransform* cloud = clouds[i].get())
            cloud->SetAnchoredPosition(cloudPositions[i] +
                                       glm::vec2(0, 2 * std::sin(kTwoPi * (0.15f * static_cast<float>(i) +
                                                                           value + (Invert ? 0.5f : 0.0f)))));
    SetVerticesDirty();
}

glm::vec2 LuckyStarRibbonGraphic::CentreAt(float u) const {
    const engine::RectTransform* rt = rectTransform();
    const engine::Rect r = rt ? rt->rect() : engine::Rect(0, 0, 0, 0);
    const float a = 0.09f * r.height;
    const float d = Invert ? Phase + 0.5f : Phase;
    // The sine terms inside make the wave advance unevenly with the phase, yet a whole step of d
    // still shifts psi by a full turn, so the cycle closes. OnPopulateMesh repeats this formula
    // for the slope; the two must change together.
    const float psi = kTwoPi * (u - (d + 0.1f * std::sin(kTwoPi * d) + 0.02f * std::sin(2 * kTwoPi * d)));
    return {r.x + r.width * std::min(u, 1.0f),
            0.016f * r.height * std::sin(2 * kTwoPi * d) + a * std::sin(psi)};
}

int LuckyStarRibbonGraphic::AddBarSection(engine::VertexHelper& vh, int side, int previous, glm::vec2 centre,
                                          glm::vec2 normal, float width, const engine::Color& tint,
                                          float highlight) {
    const int first = vh.currentVertCount();
    const bool face = side == 1;
    // Negative cosines are cut to zero because the even power would turn them into a second
    // highlight half a ribbon away. The high power keeps the sweep narrow: a distance of 0.05 from
    // the peak already drops it to about 0.4.
    const float sweep = face ? std::pow(std::max(std::cos(kTwoPi * highlight), 0.0f), 18.0f) : 0.0f;
    for (int b = 0; b < Bands; ++b) {
        const engine::Color& band = Palette[static_cast<size_t>(5 - b)];
        for (int v = 0; v < BandVertices; ++v) {
            const float fv = static_cast<float>(v) / 6;
            // Band b fills one sixth of the width: b = 0 runs from -0.5 to -0.333 of it.
            // Neighbouring bands meet at the same place but own separate vertices there, which
            // keeps the colour edge sharp.
            const float offset = width * ((fv + static_cast<float>(b)) / 6 - 0.5f);
            const float shade =
                face ? 0.88f + 0.12f * std::clamp(std::sin(glm::pi<float>() * fv), 0.0f, 1.0f) : 0.79f;
            const float gloss =
                face ? std::clamp(0.1f * sweep + 0.23f * std::exp(-std::pow((fv - 0.78f) / 0.18f, 2.0f)),
                                  0.0f, 1.0f)
                     : 0.0f;
            const float r = band.r * shade, g = band.g * shade, bl = band.b * shade;
            // Gloss blends the shaded colour towards a warm white and stays at or below 0.33, so
            // the band colours remain visible under it. The shadow side has none.
            const engine::Color colour(tint.r * (r + (1 - r) * gloss), tint.g * (g + (0.98f - g) * gloss),
                                       tint.b * (bl + (0.9f - bl) * gloss), tint.a);
            const glm::vec2 at = centre + normal * offset;
            vh.AddVert({at.x, at.y, 0}, colour, {0.5f, 0.5f});
        }
    }
    if (previous >= 0) {
        const int perSection = Bands * BandVertices;
        // Joins 36 quads to the previous section, which must have the same vertex layout and lie
        // in the same helper.
        for (int k = 0; k < perSection - 1; ++k) {
            if ((k + 1) % BandVertices == 0) continue;  // bands are joined band by band
            vh.AddTriangle(previous + k, first + k, previous + k + 1);
            vh.AddTriangle(previous + k + 1, first + k, first + k + 1);
        }
    }
    return first;
}

void LuckyStarRibbonGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    const engine::RectTransform* rt = rectTransform();
    const engine::Rect r = rt ? rt->rect() : engine::Rect(0, 0, 0, 0);
    const float h = r.height, w = r.width;
    const float a = 0.09f * h, width = 0.76f * h;
    const float d = Invert ? Phase + 0.5f : Phase;
    const float shift = 0.1f * std::sin(kTwoPi * d) + 0.02f * std::sin(2 * kTwoPi * d);
    const engine::Color tint = color();
    // The shadow side goes in first, lowered a little, so that the face covers most of it.
    for (int pass = 0; pass < 2; ++pass) {
        // Starting each pass without a predecessor keeps the face from being joined to the end of
        // the shadow.
        int previous = -1;
        for (int j = 0; j < Sections; ++j) {
            const float u = static_cast<float>(j) / (Sections - 1);
            const float psi = kTwoPi * (u - (d + shift));
            glm::vec2 centre = CentreAt(u);
            if (pass == 0) centre.y -= 0.065f * h;
            // The derivative of CentreAt by u, which gives sections that stand square to the wave.
            // An empty rectangle makes it zero, and the length test below then avoids a division
            // by zero.
            glm::vec2 tangent(w, kTwoPi * a * std::cos(psi));
            const float length = glm::length(tangent);
            tangent = length < 0.00001f ? glm::vec2(0) : tangent / length;
            const glm::vec2 normal(-tangent.y, tangent.x);
            // The gloss peaks where this is a whole number: phase 1 puts it at u = 0.5, and it
            // moves towards higher u, or towards lower u when inverted.
            const float highlight = u - 0.5f * (Invert ? -Phase : Phase);
            previous = AddBarSection(vh, pass, previous, centre, normal, width, tint, highlight);
        }
    }
}

}  // namespace game
