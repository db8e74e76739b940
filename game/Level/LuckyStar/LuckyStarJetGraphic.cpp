/*
 * Builds the activation's jets as one mesh of quads and diamonds computed from a single progress
 * value. SetProgress stores the progress and the star's local position and marks the mesh dirty;
 * OnPopulateMesh then rebuilds everything from those two values, the rect and the colour. PuffTime
 * and StreakTime turn the shared progress into a local time for each piece, which decides whether
 * it is drawn and how far it has travelled. No state is carried between builds, so progress may
 * jump or run backwards.
 */
#include "game/Level/LuckyStar/LuckyStarJetGraphic.h"

#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace game {

void LuckyStarJetGraphic::SetProgress(float value, const glm::vec3& worldOrigin) {
    progress_ = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
    // The mesh is built in this object's local space, so the world origin is converted here and
    // must be passed again if either one moves.
    const glm::vec3 local = transform()->InverseTransformPoint(worldOrigin);
    origin_ = glm::vec2(local.x, local.y);
    SetVerticesDirty();
}

void LuckyStarJetGraphic::ResetPresentation() {
    // Zero lies outside the drawn range, so the next build leaves an empty mesh; the origin is
    // kept.
    progress_ = 0;
    SetVerticesDirty();
}

const engine::Texture* LuckyStarJetGraphic::mainTexture() const {
    if (CloudSprite && CloudSprite->texture()) return CloudSprite->texture();
    return Graphic::mainTexture();
}

// One puff or streak sample: which jet parts a progress value draws (for inspection and the mesh).
LuckyStarJetGraphic::Sample LuckyStarJetGraphic::PuffTime(float progress, int jet, int puff) {
    // Later jets and puffs start later and later puffs last longer. Jet 0, puff 0 runs from 0.285
    // to 0.525; jet 3, puff 2 from 0.38 to 0.69. The result is not clamped: values up to 0 or from
    // 1 mean not drawn.
    const float start = 0.285f + 0.015f * static_cast<float>(jet);
    return {(progress - start - 0.025f * static_cast<float>(puff)) /
            (0.24f + 0.035f * static_cast<float>(puff))};
}

LuckyStarJetGraphic::Sample LuckyStarJetGraphic::StreakTime(float progress, int jet, int streak) {
    // Streaks all last 0.18: the first runs from 0.285 to 0.465, the last from 0.355 to 0.535.
    const float start = 0.285f + 0.015f * static_cast<float>(jet);
    return {(progress - start - 0.025f * static_cast<float>(streak)) / 0.18f};
}

namespace {

float Smoothstep01(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

}  // namespace

void LuckyStarJetGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    // Cleared before the early return, so the counts match the empty mesh outside the range.
    puffsDrawn_ = streaksDrawn_ = 0;
    if (progress_ <= 0.28f || progress_ >= 0.72f) return;
    const engine::RectTransform* rt = rectTransform();
    const engine::Rect r = rt ? rt->rect() : engine::Rect(0, 0, 0, 0);
    // Sizes below are in units of a rect whose shorter side is 1080; a shorter side of 540 halves
    // them.
    const float s = std::min(r.width, r.height) / 1080.0f;
    const glm::vec4 uv = CloudSprite ? CloudSprite->outerUV() : glm::vec4(0, 0, 1, 1);
    const engine::Color c = color();
    constexpr float kPi = 3.14159265f;
    static constexpr glm::vec2 kSigns[4] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 sign = kSigns[i];
        const glm::vec2 base = origin_ + s * glm::vec2(132 * sign.x, 34 * sign.y);
        // Points outwards along the jet's diagonal with a length of almost exactly 1; p is the
        // same vector turned by 90 degrees.
        const glm::vec2 d(0.86f * sign.x, 0.51f * sign.y);
        const glm::vec2 p(-d.y, d.x);
        for (int j = 0; j < 3; ++j) {
            const float t = PuffTime(progress_, i, j).t;
            if (t <= 0 || t >= 1) continue;
            // Fast start, slow end: at t = 0.5 a puff has covered 81% of its way. The check above
            // keeps the base of the power positive.
            const float e = 1 - std::pow(1 - t, 2.4f);
            const float rho = (145 + 34 * static_cast<float>(j)) * e + 24;
            // Puff 0 drifts to one side, puff 1 stays on the axis and puff 2 goes to the other
            // side.
            const float q = (20 + 48 * e) * static_cast<float>(j - 1);
            const float z = s * (j == 0 ? 110.0f : 78.0f) * (std::clamp(e, 0.0f, 1.0f) + 0.35f);
            const glm::vec2 centre = base + s * (rho * d + q * p);
            // Starts stretched to 1.45 times along the flight and settles to 1 as the puff slows.
            const glm::vec2 along = d * (z * (1.45f - 0.45f * std::min(t, 1.0f)) / 2);
            const glm::vec2 across = p * (0.72f * z / 2);
            const float alpha =
                0.92f * c.a * Smoothstep01(std::min(t / 0.08f, 1.0f)) * (1 - Smoothstep01((t - 0.3f) / 0.7f));
            const engine::Color tint(c.r, 0.98f * c.g, 0.89f * c.b, alpha);
            // Indices count over the whole mesh, so the base is read before this quad's vertices
            // are added.
            const int first = vh.currentVertCount();
            vh.AddVert(glm::vec3(centre - along - across, 0), tint, {uv.x, uv.y});
            vh.AddVert(glm::vec3(centre - along + across, 0), tint, {uv.x, uv.w});
            vh.AddVert(glm::vec3(centre + along + across, 0), tint, {uv.z, uv.w});
            vh.AddVert(glm::vec3(centre + along - across, 0), tint, {uv.z, uv.y});
            vh.AddTriangle(first, first + 1, first + 2);
            vh.AddTriangle(first + 2, first + 3, first);
            ++puffsDrawn_;
        }
        for (int j = 0; j < 2; ++j) {
            const float t = StreakTime(progress_, i, j).t;
            if (t <= 0 || t >= 1) continue;
            const float wave = std::sin(kPi * t);
            const glm::vec2 centre = base + s * ((300 * t + 50) * d + (j == 0 ? -54.0f : 54.0f) * p);
            const float length = s * (68 + 58 * wave), width = 8 * s * (1 - t);
            // All four corners sample one point of the sprite, which gives a plain streak while
            // sharing the puffs' texture.
            const glm::vec2 point(uv.x + (uv.z - uv.x) * 0.5f, uv.y + (uv.w - uv.y) * 0.72f);
            const engine::Color edge(c.r, 0.98f * c.g, 0.87f * c.b, 0);
            // Transparent at both ends and visible at the side corners, so the streak has no hard
            // tips.
            const engine::Color side = edge.WithAlpha(0.85f * c.a * wave);
            const int first = vh.currentVertCount();
            vh.AddVert(glm::vec3(centre - d * (length / 2), 0), edge, point);
            vh.AddVert(glm::vec3(centre + p * width, 0), side, point);
            vh.AddVert(glm::vec3(centre + d * (length / 2), 0), edge, point);
            vh.AddVert(glm::vec3(centre - p * width, 0), side, point);
            vh.AddTriangle(first, first + 1, first + 2);
            vh.AddTriangle(first + 2, first + 3, first);
            ++streaksDrawn_;
        }
    }
}

}  // namespace game
