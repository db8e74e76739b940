/*
 * Emits, ages and draws the stars and hearts of a score popup from a fixed pool, with short
 * rainbow arcs behind lucky bursts. Emit writes birth, life and path values into pool slots,
 * Sample moves clock_ and frees expired slots, and OnPopulateMesh draws what is left. Nothing is
 * integrated from frame to frame: a particle's place, size and alpha follow from its age, clock_
 * minus Birth. The times given to Emit and Sample must therefore come from the same clock.
 */
#include "game/Level/Score/GiftScoreParticles.h"

#include "engine/render/QualitySettings.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kRainbowLife = 0.28f;

engine::Color Blend(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

const GiftScoreMotionSettings& GiftScoreParticles::Tuning() const {
    static const GiftScoreMotionSettings defaults;
    return Settings ? *Settings : defaults;
}

engine::Color GiftScoreParticles::Pastel(int index) {
    static const engine::Color colours[5] = {{1, 0.73f, 0.86f, 1},
                                             {1, 0.89f, 0.66f, 1},
                                             {0.7f, 0.94f, 0.81f, 1},
                                             {0.69f, 0.84f, 1, 1},
                                             {0.85f, 0.73f, 1, 1}};
    // The second modulo brings negative indices into range: -1 gives 4.
    return colours[((index % 5) + 5) % 5];
}

// Takes the first unused or expired slot, then the tail particle with the earliest birth. Living
// main particles are never displaced, so the result is -1 when they hold every slot within the
// limit, or when the limit is zero.
int GiftScoreParticles::Slot(float at, int limit) const {
    const int n = std::min(limit, PoolSize);
    for (int i = 0; i < n; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        if (!p.Used || at >= p.Birth + p.Life) return i;
    }
    int oldest = -1;
    for (int i = 0; i < n; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        if (p.Main) continue;
        if (oldest < 0 || p.Birth < particles_[static_cast<size_t>(oldest)].Birth) oldest = i;
    }
    return oldest;
}

void GiftScoreParticles::Emit(float at, bool heart, bool lucky, int level, int magnitude, float force,
                              const engine::Color& tint, bool echo, float halfWidth) {
    const GiftScoreMotionSettings& s = Tuning();
    const bool low = engine::QualitySettings::IsLowest();
    const int limit = s.ParticleLimit(low);
    // The cap bounds what one burst adds, while the limit bounds the slots that all bursts share.
    // On the lowest quality with default tuning a burst adds at most 5 and the pool uses 10.
    const int cap = low ? (echo ? 2 : 5) : PoolSize;

    // The first matching case wins, so a heart burst ignores magnitude and luck here. A plain
    // burst at level 2 has one main particle and 3 + 2 * 2 = 7 in total.
    int main = 0, total = 0;
    if (echo) {
        main = 0, total = 3;
    } else if (heart) {
        main = 5, total = 12;
    } else if (magnitude >= 2) {
        main = 4, total = 18;
    } else if (lucky && magnitude == 1) {
        main = 3, total = 14;
    } else if (lucky) {
        main = 4, total = 14;
    } else if (magnitude == 1) {
        main = 3, total = 11;
    } else {
        main = 1, total = 3 + 2 * level;
    }
    const int count = std::min(total, cap);
    // The cap cuts tails before mains: a heart burst of 12 capped to 5 keeps its five mains and no
    // tails.
    main = std::min(main, count);

    if (lucky && !echo) {
        rainbowAt_ = at;
        rainbowSize_ = magnitude >= 2 ? 1.3f : 1.0f;
    }

    // Half the width plus a gap of 18, within bounds: 100 gives 118, and 40 gives the minimum of
    // 78.
    const float clearWidth = std::clamp(halfWidth + 18, 78.0f, 270.0f);
    const float reach = echo ? 58 : 76 + 40 * force;
    const float mainReach = 1.05f * reach;
    const float grow = 1 + 0.1f * static_cast<float>(magnitude);
    const float mainSize = (heart ? 23.0f : 27.0f) * grow;
    const float tailSize = (heart ? 13.0f : 11.0f) * grow;
    const float spin = heart ? 0.35f : 0.85f;
    const float mainLife =
        heart ? s.HeartMainLife
              : (magnitude >= 2 ? 0.78f : (lucky ? 0.7f : 0.48f + 0.035f * static_cast<float>(level)));
    const float tailLife =
        heart ? s.HeartTailLife
              : (magnitude >= 2 ? 0.88f : (lucky ? 0.7f : 0.48f + 0.035f * static_cast<float>(level)));

    for (int i = 0; i < count; ++i) {
        const int slot = Slot(at, limit);
        // No later particle of this burst could find a slot either, since the limit and the time
        // stay the same.
        if (slot < 0) break;
        const bool isMain = i < main;
        const float offset = isMain ? 0.2f : 0.5f;
        const int k = isMain ? i : i - main;
        const int n = isMain ? std::max(main, 1) : std::max(count - main, 1);
        // Spreads each group evenly around the circle, with a different offset so that mains and
        // tails start from different angles. Four mains land at 18, 108, 198 and 288 degrees.
        const float theta = 2 * kPi * (offset + static_cast<float>(k)) / static_cast<float>(n);
        const float c = std::cos(theta);
        const float side = c < 0 ? -1.0f : 1.0f;
        Particle& p = particles_[static_cast<size_t>(slot)];
        p.Used = true;
        p.Heart = heart;
        p.Main = isMain;
        p.ClearWidth = clearWidth;
        // Bends the direction sideways, to at most 45 degrees from the horizontal: straight up or
        // down becomes 45 degrees to one side.
        p.Angle = std::atan2(0.65f * std::sin(theta), side * (0.65f + 0.35f * std::min(std::abs(c), 1.0f)));
        // Tails follow the mains by 0.04 to 0.094 s, in four staggered steps.
        p.Birth = isMain ? at : at + 0.04f + 0.018f * static_cast<float>(i % 4);
        p.Life = isMain ? mainLife : tailLife;
        p.Reach = isMain ? mainReach : reach * (0.85f + 0.08f * static_cast<float>(i % 3));
        p.Size = isMain ? mainSize : tailSize;
        // Derived from the index instead of a random source, so the same burst spins the same way
        // each time.
        p.Spin = std::sin(2.1f * static_cast<float>(i)) * spin;
        p.Tint = lucky ? (isMain ? engine::Color(1, 0.96f, 0.83f, 1) : Pastel(i)) : tint;
    }
    SetVerticesDirty();
}

void GiftScoreParticles::Sample(float time) {
    // Grows with the clock because float steps do; near zero the epsilon term takes over. Sampling
    // the same time again costs no rebuild, and Emit marks the mesh dirty on its own.
    const float tolerance = std::max(std::abs(clock_) * 1e-6f, 8 * std::numeric_limits<float>::epsilon());
    if (std::abs(time - clock_) <= tolerance) return;
    clock_ = time;
    bool any = false;
    visibleCount_ = 0;
    for (Particle& p : particles_) {
        if (!p.Used) continue;
        // Set before the expiry test, so the sample that retires the last particle still rebuilds
        // the mesh and removes it.
        any = true;
        if (clock_ >= p.Birth + p.Life) {
            p.Used = false;
            continue;
        }
        // Tails waiting for their birth keep their slot but don't count as visible.
        if (clock_ >= p.Birth) ++visibleCount_;
    }
    const float rainbowAge = clock_ - rainbowAt_;
    if (any || (rainbowAge >= 0 && rainbowAge < kRainbowLife)) SetVerticesDirty();
}

void GiftScoreParticles::ResetEffect() {
    for (Particle& p : particles_) p = Particle{};
    visibleCount_ = 0;
    clock_ = 0;
    // Far enough back that the rainbow's age at clock zero, 10, is past its life.
    rainbowAt_ = -10;
    SetVerticesDirty();
}

// Even points are tips at radius 1, odd ones notches at 0.48, and point 0 faces straight up. The
// wrap is needed because the corner rounding asks for points -1 and 10.
glm::vec2 GiftScoreParticles::StarPoint(int m) {
    m = ((m % 10) + 10) % 10;
    const float angle = static_cast<float>(m) * kPi / 5 + kPi / 2;
    const float radius = m % 2 == 0 ? 1.0f : 0.48f;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// Reads the outline from shape_, so DrawParticle must fill that first. The modulo joins the last
// outline point to the first.
void GiftScoreParticles::Fan(engine::VertexHelper& vh, glm::vec2 centre, float size, float rotation,
                             const engine::Color& inner, const engine::Color& edge) {
    const int first = vh.currentVertCount();
    vh.AddVert({centre.x, centre.y, 0}, inner, {0.5f, 0.5f});
    for (const glm::vec2& point : shape_) {
        const glm::vec2 q = centre + Rotate(point * size, rotation);
        vh.AddVert({q.x, q.y, 0}, edge, {0.5f, 0.5f});
    }
    const int n = static_cast<int>(shape_.size());
    for (int j = 0; j < n; ++j) vh.AddTriangle(first, first + 1 + j, first + 1 + (j + 1) % n);
}

void GiftScoreParticles::DrawParticle(engine::VertexHelper& vh, const Particle& p) {
    const float a = clock_ - p.Birth;
    if (a < 0 || a >= p.Life) return;
    const float t = a / p.Life;
    const float e = 1 - (1 - t) * (1 - t) * (1 - t);
    const float r = p.Reach * e + 78;
    const float cosA = std::cos(p.Angle);
    const float side = cosA < 0 ? -1.0f : 1.0f;
    // Starts at ClearWidth and moves outward from there, which keeps the particle's centre out of
    // the middle where the number stands.
    const float x = side * (p.ClearWidth + 0.72f * p.Reach * e * std::abs(cosA));
    float y = 0.65f * r * std::sin(p.Angle) + 24;
    // Hearts drift up by 74 over their life; stars drop by 40, slowly at first.
    y += p.Heart ? 74 * t : -40 * t * t;
    // Pops up to full size within 0.045 s, then shrinks to 78% by the end of its life.
    const float size = p.Size * std::min(a / 0.045f, 1.0f) * (1 - 0.22f * t);
    const float alpha = std::min(a / 0.025f, 1.0f) * std::pow(1 - t, p.Heart ? 0.75f : 1.05f);
    const float rotation = p.Spin * (t + 0.25f);
    if (size <= 0 || alpha <= 0) return;

    if (p.Heart) {
        // A heart curve in 40 points; its extremes are 16 sideways and 17 down, so dividing by 18
        // brings it to about the star's unit radius.
        for (int j = 0; j < 40; ++j) {
            const float th = 2 * kPi * static_cast<float>(j) / 40;
            const float s = std::sin(th);
            shape_[static_cast<size_t>(j)] =
                glm::vec2(16 * s * s * s, 13 * std::cos(th) - 5 * std::cos(2 * th) - 2 * std::cos(3 * th) -
                                              std::cos(4 * th)) /
                18.0f;
        }
    } else {
        for (int m = 0; m < 10; ++m) {
            const glm::vec2 v = StarPoint(m);
            // Rounds each corner with a quadratic curve that leaves the edge 18% before the corner
            // and rejoins it 18% after. Ten corners of four points fill the same 40 entries as the
            // heart.
            const glm::vec2 from = v + 0.18f * (StarPoint(m - 1) - v);
            const glm::vec2 to = v + 0.18f * (StarPoint(m + 1) - v);
            for (int k = 0; k < 4; ++k) {
                const float u = static_cast<float>(k) / 3;
                shape_[static_cast<size_t>(m * 4 + k)] =
                    (1 - u) * (1 - u) * from + 2 * (1 - u) * u * v + u * u * to;
            }
        }
    }
    const glm::vec2 centre{x, y};
    const engine::Color tint = p.Tint.WithAlpha(1);
    const engine::Color rim = WithAlpha(Blend(tint, {0.3f, 0.12f, 0.31f, 1}, 0.36f), alpha);
    Fan(vh, centre, size, rotation, rim, rim);
    // Smaller and slightly raised over the dark shape, so the rim left showing is thicker below.
    const glm::vec2 lit = centre + glm::vec2(0, 0.035f * size);
    Fan(vh, lit, 0.82f * size, rotation, WithAlpha(Blend(tint, {1, 0.99f, 0.93f, 1}, 0.35f), alpha),
        WithAlpha(tint, alpha));
    if (p.Main) {
        const glm::vec2 h = centre + glm::vec2(-0.22f * size, 0.32f * size);
        const engine::Color shine(1, 1, 0.96f, 0.85f * alpha);
        const int first = vh.currentVertCount();
        vh.AddVert({h.x - 0.1f * size, h.y - 0.02f * size, 0}, shine, {0.5f, 0.5f});
        vh.AddVert({h.x - 0.03f * size, h.y + 0.12f * size, 0}, shine, {0.5f, 0.5f});
        vh.AddVert({h.x + 0.13f * size, h.y + 0.05f * size, 0}, shine, {0.5f, 0.5f});
        vh.AddTriangle(first, first + 1, first + 2);
    }
}

// A strip 3 thick over 0.82 radians, flattened to 0.6 of its height. The sine takes the alpha to
// zero at both ends, so the arc has no hard cut.
void GiftScoreParticles::Arc(engine::VertexHelper& vh, float radius, float start, float alpha,
                             const engine::Color& color) {
    const int first = vh.currentVertCount();
    for (int k = 0; k <= 12; ++k) {
        const float phi = start + 0.82f * static_cast<float>(k) / 12;
        const engine::Color c = color.WithAlpha(alpha * std::sin(kPi * static_cast<float>(k) / 12));
        for (float rho : {radius, radius - 3})
            vh.AddVert({rho * std::cos(phi), 0.6f * rho * std::sin(phi) + 24, 0}, c, {0.5f, 0.5f});
        if (k > 0) {
            const int a = first + 2 * (k - 1);
            vh.AddTriangle(a, a + 2, a + 1);
            vh.AddTriangle(a + 1, a + 2, a + 3);
        }
    }
}

void GiftScoreParticles::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    ++buildCount_;
    const float rainbowAge = clock_ - rainbowAt_;
    // Added before the particles, so they draw over the arcs.
    if (rainbowAge >= 0 && rainbowAge < kRainbowLife) {
        const float q = 1 - rainbowAge / kRainbowLife;
        const float radius = ((1 - q * q * q) * 150 + 80) * rainbowSize_;
        const float alpha = 0.72f * std::pow(q, 1.5f);
        for (int b = 0; b < 5; ++b) {
            // Bands 5 apart and 3 thick leave gaps of 2 between the colours; the two arcs of a
            // band face each other, half a turn apart.
            const float r = radius + 5 * static_cast<float>(b);
            Arc(vh, r, 0.12f, alpha, Pastel(b));
            Arc(vh, r, kPi + 0.12f, alpha, Pastel(b));
        }
    }
    for (const Particle& p : particles_)
        if (p.Used) DrawParticle(vh, p);
}

}  // namespace game
