#include "game/Level/LuckyStar/LuckyStarBurstGraphic.h"

#include "engine/core/Transform.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>

namespace game {

// Pink, yellow, blue and violet of the ribbons' palette.
const std::array<engine::Color, LuckyStarBurstGraphic::Bands> LuckyStarBurstGraphic::Palette = {
    engine::Color::FromBytes(252, 105, 131), engine::Color::FromBytes(251, 206, 55),
    engine::Color::FromBytes(54, 174, 248), engine::Color::FromBytes(189, 122, 251)};

namespace {

float Clamp01(float x) {
    return std::clamp(std::isfinite(x) ? x : 0.0f, 0.0f, 1.0f);
}

glm::vec2 Local(engine::Transform* t, const glm::vec3& world) {
    const glm::vec3 p = t->InverseTransformPoint(world);
    return {p.x, p.y};
}

}  // namespace

void LuckyStarBurstGraphic::SetProgress(float value, const glm::vec3& worldOrigin,
                                        const glm::vec3& worldUpperDock, const glm::vec3& worldLowerDock) {
    progress_ = Clamp01(value);
    origin_ = Local(transform(), worldOrigin);
    upper_ = Local(transform(), worldUpperDock);
    lower_ = Local(transform(), worldLowerDock);
    SetVerticesDirty();
}

void LuckyStarBurstGraphic::ResetPresentation() {
    progress_ = 0;
    SetVerticesDirty();
}

LuckyStarBurstGraphic::Span LuckyStarBurstGraphic::SpanAt(float progress) {
    if (progress <= Start || progress >= 1) return {};
    const float t = (progress - Start) / (1 - Start);  // 0..1 over the drawn part
    // The head leaves at once and lands at 0.6 (out-cubic); the tail waits 0.25 and lands at the end.
    const float h = Clamp01(t / 0.6f);
    const float l = Clamp01((t - 0.25f) / 0.75f);
    Span span;
    span.head = 1 - (1 - h) * (1 - h) * (1 - h);
    span.tail = l * l;
    // Fades in over the first tenth, out over the last third.
    span.alpha = Clamp01(t / 0.1f) * (1 - Clamp01((t - 2.0f / 3.0f) * 3));
    return span;
}

glm::vec2 LuckyStarBurstGraphic::BandPoint(int band, float s) const {
    const glm::vec2 dock = band < 2 ? upper_ : lower_;
    const glm::vec2 way = dock - origin_;
    const glm::vec2 left(-way.y, way.x);  // a quarter turn left of the way, as long as it
    const float side = band % 2 == 0 ? 1.0f : -1.0f;
    const glm::vec2 control = origin_ + way * 0.5f + left * (Bend * side);
    const float u = 1 - s;
    return u * u * origin_ + 2 * u * s * control + s * s * dock;
}

void LuckyStarBurstGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    bandsDrawn_ = 0;
    const Span span = SpanAt(progress_);
    if (span.head - span.tail <= 1e-4f || span.alpha <= 0) return;
    const engine::Color tint = color();
    for (int b = 0; b < Bands; ++b) {
        const engine::Color base = Palette[static_cast<size_t>(b)];
        const int first = vh.currentVertCount();
        for (int k = 0; k < Sections; ++k) {
            const float f = static_cast<float>(k) / (Sections - 1);  // 0 at the tail, 1 at the head
            const float s = span.tail + (span.head - span.tail) * f;
            const glm::vec2 centre = BandPoint(b, s);
            const glm::vec2 ahead = BandPoint(b, std::min(1.0f, s + 0.01f));
            const glm::vec2 behind = BandPoint(b, std::max(0.0f, s - 0.01f));
            glm::vec2 tangent = ahead - behind;
            const float length = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y);
            tangent = length < 1e-5f ? glm::vec2(0) : tangent / length;
            const glm::vec2 normal(-tangent.y, tangent.x);
            // Thin at the tail, widest just behind the head, rounded off at the head.
            const float width = BandWidth * std::sin(3.14159265f * (0.1f + 0.8f * f)) * (0.4f + 0.6f * f);
            // The tail fades out; the head is brightest, moved towards white.
            const float light = 0.35f * f * f;
            const engine::Color c(
                tint.r * (base.r + (1 - base.r) * light), tint.g * (base.g + (1 - base.g) * light),
                tint.b * (base.b + (1 - base.b) * light), tint.a * span.alpha * (0.25f + 0.75f * f));
            vh.AddVert(glm::vec3(centre + normal * (width / 2), 0), c, {0.5f, 1});
            vh.AddVert(glm::vec3(centre - normal * (width / 2), 0), c, {0.5f, 0});
            if (k > 0) {
                const int a = first + 2 * (k - 1);
                vh.AddTriangle(a, a + 2, a + 3);
                vh.AddTriangle(a + 3, a + 1, a);
            }
        }
        ++bandsDrawn_;
    }
}

}  // namespace game
