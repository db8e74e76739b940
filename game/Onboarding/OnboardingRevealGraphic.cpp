/*
 * Draws a burst whose whole picture follows from its age, centre and radius. Sample and SampleAt
 * store these three and mark the mesh dirty; OnPopulateMesh later rebuilds the glow, the rings and
 * the stars from them. Nothing is carried over from the frame before, so times may be sampled in
 * any order. Disc, Ring and Star append to the same mesh and count their indices from its current
 * size.
 */
#include "game/Onboarding/OnboardingRevealGraphic.h"

#include "engine/render/QualitySettings.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

// Takes the target's centre and top-right corner through world space into this graphic's own
// space, so the two may have different parents and scales. The radius is 0.65 of the half diagonal
// within 38 to 125: a 120 by 90 target at equal scale gives 0.65 * 75 = 48.75.
void OnboardingRevealGraphic::Sample(float time, const engine::RectTransform* target) {
    age_ = time;
    const engine::RectTransform* self = rectTransform();
    if (target && self) {
        const engine::Rect r = target->rect();
        const glm::vec3 worldCentre = target->TransformPoint(glm::vec3(r.center(), 0));
        const glm::vec3 worldCorner = target->TransformPoint(glm::vec3(r.xMax(), r.yMax(), 0));
        center_ = glm::vec2(self->InverseTransformPoint(worldCentre));
        const glm::vec2 corner = glm::vec2(self->InverseTransformPoint(worldCorner));
        radius_ = std::clamp(0.65f * glm::length(corner - center_), 38.0f, 125.0f);
    }
    SetVerticesDirty();
}

void OnboardingRevealGraphic::SampleAt(float time, glm::vec2 center, float radius) {
    age_ = time;
    center_ = center;
    radius_ = std::clamp(radius, 38.0f, 125.0f);
    SetVerticesDirty();
}

// The rim has alpha 0, so the colour fades outwards from the centre. Point 48 lies on point 0 and
// closes the fan without wrapping an index.
void OnboardingRevealGraphic::Disc(engine::VertexHelper& mesh, glm::vec2 p, float size,
                                   const engine::Color& tint) {
    const int centre = mesh.currentVertCount();
    mesh.AddVert({p.x, p.y, 0}, tint, {0, 0});
    for (int i = 0; i <= 48; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 48.0f;
        mesh.AddVert({p.x + size * std::cos(a), p.y + size * std::sin(a), 0}, tint.WithAlpha(0), {0, 0});
        if (i > 0) mesh.AddTriangle(centre, centre + i, centre + i + 1);
    }
}

void OnboardingRevealGraphic::Ring(engine::VertexHelper& mesh, float size, float width,
                                   const engine::Color& tint) const {
    int previous = -1;
    for (int b = 0; b <= 64; ++b) {
        const float a = 2 * kPi * static_cast<float>(b) / 64.0f;
        const glm::vec2 d(std::cos(a), std::sin(a));
        const int first = mesh.currentVertCount();
        const glm::vec2 p0 = center_ + (size - width) * d, p1 = center_ + size * d,
                        p2 = center_ + (size + width) * d;
        mesh.AddVert({p0.x, p0.y, 0}, tint.WithAlpha(0), {0, 0});
        mesh.AddVert({p1.x, p1.y, 0}, tint, {0, 0});
        mesh.AddVert({p2.x, p2.y, 0}, tint.WithAlpha(0), {0, 0});
        if (previous >= 0) {
            const int q0 = previous, q1 = previous + 1, q2 = previous + 2;
            const int c0 = first, c1 = first + 1, c2 = first + 2;
            mesh.AddTriangle(q0, c0, q1);
            mesh.AddTriangle(q1, c0, c1);
            mesh.AddTriangle(q1, c1, q2);
            mesh.AddTriangle(q2, c1, c2);
        }
        previous = first;
    }
}

void OnboardingRevealGraphic::Star(engine::VertexHelper& mesh, glm::vec2 p, float size, float rotation,
                                   const engine::Color& tint) {
    const int centre = mesh.currentVertCount();
    mesh.AddVert({p.x, p.y, 0}, tint, {0, 0});
    for (int i = 0; i <= 8; ++i) {
        const float a = rotation + static_cast<float>(i) * kPi / 4;
        // Long and short points alternate every 45°, which makes a star of four rays.
        const float d = (i % 2 == 0) ? size : 0.24f * size;
        mesh.AddVert({p.x + d * std::cos(a), p.y + d * std::sin(a), 0}, tint, {0, 0});
        if (i > 0) mesh.AddTriangle(centre, centre + i, centre + i + 1);
    }
}

void OnboardingRevealGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    const float a = age_;
    // Full strength up to 0.77 s, half at 0.995 s, nothing from 1.22 s on, when the mesh stays
    // empty.
    const float fade = std::clamp((1.22f - a) / 0.45f, 0.0f, 1.0f);
    if (fade <= 0) return;
    const float e = std::min(2 * a, 1.0f);
    // The glow widens fast and then slows, and is done at 0.5 s: at 0.25 s e is 0.5 and grow is
    // 0.6 * 0.875 = 0.525.
    const float grow = 2 * a < 0 ? 0.0f : 0.6f * (1 - std::pow(1 - e, 3.0f));
    Disc(vh, center_, (1.5f + grow) * radius_, Tint(Gold, fade * 0.22f));
    for (int i = 0; i < 2; ++i) {
        // The second ring starts 0.15 s after the first; each runs for 0.82 s, getting wider,
        // thinner and fainter.
        const float p = std::clamp((a - 0.15f * static_cast<float>(i)) / 0.82f, 0.0f, 1.0f);
        if (p <= 0 || p >= 1) continue;
        Ring(vh, (0.5f + 1.65f * p) * radius_, 2.8f - 1.8f * p, Tint(i == 0 ? Gold : Mint, (1 - p) * 0.85f));
    }
    const int n = engine::QualitySettings::GetQualityLevel() > 0 ? 14 : 8;
    for (int k = 0; k < n; ++k) {
        const int f = k % 3;
        // Stars start in three groups, at 0.1, 0.14 and 0.18 s.
        const float g = std::clamp(a - 0.1f - 0.04f * static_cast<float>(f), 0.0f, 1.0f);
        if (g <= 0 || g >= 1) continue;
        const float theta = 2 * kPi * static_cast<float>(k) / static_cast<float>(n) + 0.22f;
        const float d = (1.4f + 0.18f * static_cast<float>(f)) * (1 - std::pow(1 - g, 2.5f)) + 0.7f;
        glm::vec2 position = center_ + d * radius_ * glm::vec2(std::cos(theta), std::sin(theta));
        position.y -= 24 * g * g;
        // The sine makes a star grow from nothing, peak at g = 0.5 and shrink away again.
        const float size = fade * (f == 0 ? 13.0f : 7.0f) * std::sin(g * kPi);
        const engine::Color base = f == 0 ? Cream : (k % 2 == 1 ? Gold : Mint);
        Star(vh, position, size, theta + 0.6f * g, Tint(base, fade * std::clamp((1 - g) * 2.5f, 0.0f, 1.0f)));
    }
}

}  // namespace game
