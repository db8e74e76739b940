/*
 * Turns one sampled moment of an impact into a mesh of vertex-coloured soft shapes. Sample stores
 * the moment and marks the vertices dirty when it differs from the last one; OnPopulateMesh then
 * builds from the stored values and notes in drawn_ what it added. The trail depends on its own
 * alpha, while ring, sparks and puffs each have a window of impact age in seconds. Soft edges come
 * from vertices of zero alpha, across which the colour fades out.
 */
#include "game/Level/Score/GiftScoreImpactGraphic.h"

#include "engine/render/QualitySettings.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

float Distance2(const engine::Color& a, const engine::Color& b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

float Distance2(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// A fan from a coloured centre to a transparent rim. The 21 rim vertices end where they began, so
// the disc closes without wrapping an index.
void SoftDisc(engine::VertexHelper& vh, glm::vec2 centre, glm::vec2 radii, const engine::Color& color) {
    const int first = vh.currentVertCount();
    vh.AddVert({centre.x, centre.y, 0}, color, {0.5f, 0.5f});
    for (int i = 0; i <= 20; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / 20;
        vh.AddVert({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a), 0},
                   color.WithAlpha(0), {0.5f, 0.5f});
        if (i >= 1) vh.AddTriangle(first, first + i, first + i + 1);
    }
}

// Lays three vertices per step, outer, middle and inner, w apart; just the middle one has colour,
// so the band fades to both sides. The max with zero stops a wide band on a small ring from
// passing through the centre and turning inside out.
void SoftRing(engine::VertexHelper& vh, glm::vec2 centre, float rx, float ry, float w,
              const engine::Color& color) {
    const int first = vh.currentVertCount();
    for (int k = 0; k <= 40; ++k) {
        const float a = kTwoPi * static_cast<float>(k) / 40;
        const float c = std::cos(a), s = std::sin(a);
        vh.AddVert({centre.x + rx * c, centre.y + ry * s, 0}, color.WithAlpha(0), {0.5f, 0.5f});
        vh.AddVert({centre.x + std::max(rx - w, 0.0f) * c, centre.y + std::max(ry - w, 0.0f) * s, 0}, color,
                   {0.5f, 0.5f});
        vh.AddVert({centre.x + std::max(rx - 2 * w, 0.0f) * c, centre.y + std::max(ry - 2 * w, 0.0f) * s, 0},
                   color.WithAlpha(0), {0.5f, 0.5f});
        if (k >= 1) {
            const int o0 = first + 3 * (k - 1), m0 = o0 + 1, i0 = o0 + 2;
            const int o = first + 3 * k, m = o + 1, i = o + 2;
            vh.AddTriangle(o0, o, m0);
            vh.AddTriangle(m0, o, m);
            vh.AddTriangle(m0, m, i0);
            vh.AddTriangle(i0, m, i);
        }
    }
}

}  // namespace

void GiftScoreImpactGraphic::Sample(float impactAge, const engine::Color& color, float force, bool small,
                                    glm::vec2 trailPosition, float flightAlpha,
                                    std::optional<glm::vec2> contactPosition) {
    // Both limits lie outside the drawn span of 0 to 0.4. Ages of 3 and 5 both become 0.41 and
    // compare equal, so a finished impact causes no further rebuilds.
    const float age = std::clamp(impactAge, -1.0f, 0.41f);
    const glm::vec2 contact = contactPosition.value_or(glm::vec2(12, 70));
    // The distances are squared, so 1e-10 stands for a difference of 0.00001.
    if (force == strength_ && small == subtle_ && age == age_ && flightAlpha == trailAlpha_ &&
        Distance2(color, tint_) < 1e-10f && Distance2(trailPosition, trail_) < 1e-10f &&
        Distance2(contact, contact_) < 1e-10f)
        return;
    age_ = age;
    tint_ = color;
    strength_ = force;
    subtle_ = small;
    trail_ = trailPosition;
    trailAlpha_ = flightAlpha;
    contact_ = contact;
    SetVerticesDirty();
}

void GiftScoreImpactGraphic::ResetEffect() {
    // The age is clamped to 0.41 and the trail alpha is zero, so the next build leaves the mesh
    // empty.
    Sample(10, engine::Color::clear(), 0, false, {0, 0}, 0, std::nullopt);
}

void GiftScoreImpactGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    ++buildCount_;
    drawn_ = {};
    // Drawn ahead of the age test below, because the trail may show while the age is still
    // negative.
    if (trailAlpha_ > 0) {
        drawn_.trail = true;
        for (int i = 0; i < 4; ++i) {
            const float fi = static_cast<float>(i);
            // The dots shrink from 9 to 4.5 in half-width and fade from 1 to 0.31 of the trail's
            // alpha, each a step of (10, 7) further on.
            SoftDisc(vh, trail_ + fi * glm::vec2(10, 7), {9 - 1.5f * fi, 4},
                     tint_.WithAlpha((1 - 0.23f * fi) * trailAlpha_));
        }
    }
    if (age_ < 0 || age_ > 0.4f) return;
    if (age_ < 0.18f) {
        const float p = age_ / 0.18f;
        const float e = 1 - (1 - p) * (1 - p) * (1 - p);
        const float k = std::clamp(0.5f * strength_, 0.0f, 1.0f);
        // At strength 2 a normal ring grows from 14 * 1.65 = 23.1 towards 132 * 1.65 = 217.8, fast
        // at first. Its band meanwhile thins from 10 towards 1.
        const float r = (e * (subtle_ ? 31.0f : 118.0f) + 14) * (k + 0.65f);
        const float w = 3 * strength_ + 4;
        SoftRing(vh, contact_, r, 0.36f * r, w + p * (1 - w), tint_.WithAlpha((1 - p) * 0.65f));
        drawn_.ring = true;
        drawn_.ringRadius = r;
    }
    if (!subtle_ && strength_ >= 1 && age_ < 0.16f) {
        const float q = age_ / 0.16f;
        const int n = strength_ >= 1.6f ? 12 : 8;
        const float h = strength_ + 2;
        for (int j = 0; j < n; ++j) {
            const float th = kTwoPi * (static_cast<float>(j) + 0.15f) / static_cast<float>(n);
            const float c = std::cos(th), s = std::sin(th);
            const glm::vec2 base((1 + q) * 70 * c, (1 + q) * 44 * s + 24);
            // At right angles to the spark's direction, so h is half the width of its base; the
            // third vertex is the transparent tip.
            const glm::vec2 side(h * s, -h * c);
            const float reach = 1 + 0.6f * q * strength_;
            const int first = vh.currentVertCount();
            const engine::Color spark = tint_.WithAlpha((1 - q) * 0.6f);
            vh.AddVert({base.x + side.x, base.y + side.y, 0}, spark, {0.5f, 0.5f});
            vh.AddVert({base.x - side.x, base.y - side.y, 0}, spark, {0.5f, 0.5f});
            vh.AddVert({reach * 130 * c, reach * 82 * s + 24, 0}, tint_.WithAlpha(0), {0.5f, 0.5f});
            vh.AddTriangle(first, first + 1, first + 2);
        }
        drawn_.sparks = true;
        drawn_.sparkCount = n;
    }
    if (!subtle_ && !engine::QualitySettings::IsLowest() && age_ >= 0.03f && age_ <= 0.36f) {
        // Runs from 1 down to 0 over the puffs' window, from 0.03 to 0.36 s.
        const float u = 1 - (age_ - 0.03f) / 0.33f;
        const float e = 1 - u * u * u;
        const engine::Color warm(
            1 + (tint_.r - 1) * 0.22f, 0.96f + (tint_.g - 0.96f) * 0.22f, 0.85f + (tint_.b - 0.85f) * 0.22f,
            std::pow(u, 1.7f) * (0.22f + 0.26f * std::clamp(0.5f * strength_, 0.0f, 1.0f)));
        // The sign mirrors the four puffs of one side onto the other.
        for (float s : {-1.0f, 1.0f})
            for (int j = 0; j < 4; ++j) {
                const float fj = static_cast<float>(j);
                const float rx = (e * (2 * fj + 12) + 9) * strength_;
                SoftDisc(vh, {s * (58 * e + 58 + 10 * fj), 5 - 18 * e + 8 * std::sin(1.7f * fj)},
                         {rx, 0.75f * rx}, warm);
            }
        drawn_.puffs = true;
    }
}

}  // namespace game
