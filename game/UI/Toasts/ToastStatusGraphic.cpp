/*
 * Builds the icon's mesh in code: OnPopulateMesh stacks four discs from the widest to the
 * narrowest, then adds the glyph chosen by type_. Sizes are fractions of R, half the shorter side
 * of the rectangle, so the icon scales with its layout. Disc and Stroke append to the same
 * VertexHelper, so the order of the calls is the order of the layers. SetType stores the kind and
 * marks the vertices dirty; the new look appears once OnPopulateMesh has run again.
 */
#include "game/UI/Toasts/ToastStatusGraphic.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using engine::Color;

// Linear blend from a at t = 0 to b at t = 1. Alpha is set to 1 whatever the inputs carry.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Normal and Info both take the default colour, so only the glyph tells them apart.
Color KindColour(ToastType type) {
    switch (type) {
        case ToastType::Success:
            return {0.22f, 0.70f, 0.57f, 1};
        case ToastType::Warning:
            return {0.95f, 0.59f, 0.20f, 1};
        case ToastType::Error:
            return {0.85f, 0.30f, 0.46f, 1};
        default:
            return {0.64f, 0.37f, 0.88f, 1};
    }
}

// A fan of 48 triangles shading from `top` at the top to `bottom` at the bottom.
void Disc(engine::VertexHelper& vh, glm::vec2 centre, float radius, const Color& top, const Color& bottom) {
    constexpr int kSegments = 48;
    // Triangles index into the whole helper, so each shape starts counting from the vertices
    // already there.
    const int first = vh.currentVertCount();
    vh.AddVert(glm::vec3(centre, 0), Mix(bottom, top, 0.5f), {0.5f, 0.5f});
    // Runs one step past the last segment: the 49th rim vertex repeats the first position, so
    // triangle 47 can use first + 48 and first + 49 without wrapping round.
    for (int i = 0; i <= kSegments; ++i) {
        float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / kSegments;
        // Height on the circle as 0..1: sin is -1 at the lowest point, giving the bottom colour,
        // and 1 at the highest, giving the top one. The centre vertex uses 0.5 to match.
        float t = std::clamp((std::sin(a) + 1.0f) / 2.0f, 0.0f, 1.0f);
        vh.AddVert(glm::vec3(centre + radius * glm::vec2(std::cos(a), std::sin(a)), 0), Mix(bottom, top, t),
                   {0, 0});
    }
    for (int i = 0; i < kSegments; ++i) vh.AddTriangle(first, first + 1 + i, first + 2 + i);
}

void Stroke(engine::VertexHelper& vh, glm::vec2 a, glm::vec2 b, float width, const Color& colour) {
    glm::vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Two equal points give no direction, and the division below would be by zero.
    if (len <= 0) return;
    // Perpendicular to the stroke and half its width long: from (0,0) to (10,0) with width 2 it is
    // (0,1), so the quad spans y from -1 to 1.
    glm::vec2 n = glm::vec2(-d.y, d.x) / len * (width / 2.0f);
    const int first = vh.currentVertCount();
    vh.AddVert(glm::vec3(a + n, 0), colour, {0, 0});
    vh.AddVert(glm::vec3(b + n, 0), colour, {0, 0});
    vh.AddVert(glm::vec3(b - n, 0), colour, {0, 0});
    vh.AddVert(glm::vec3(a - n, 0), colour, {0, 0});
    vh.AddTriangle(first, first + 1, first + 2);
    vh.AddTriangle(first, first + 2, first + 3);
}

}  // namespace

void ToastStatusGraphic::SetType(ToastType type) {
    type_ = type;
    SetVerticesDirty();
}

void ToastStatusGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    engine::Rect r = rectTransform()->rect();
    const glm::vec2 c(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
    const float R = std::min(r.width, r.height) / 2.0f;
    // Scale of the glyph. The star's tips reach g = 0.48 R, well inside the innermost disc of 0.72
    // R.
    const float g = 0.48f * R;
    const Color k = KindColour(type_);
    const Color glyph{1.0f, 0.96f, 0.84f, 1};
    const Color shadow{0.1f, 0.03f, 0.19f, 1};
    // Lowered by 0.06 R, the shadow ends at 1.06 R below the centre and 0.94 R above it. The next
    // disc reaches 0.96 R, so the shadow shows underneath and is hidden at the top.
    Disc(vh, c - glm::vec2(0, 0.06f * R), R, shadow, shadow);
    Disc(vh, c, 0.96f * R, {1.0f, 0.89f, 0.62f, 1}, {0.69f, 0.45f, 0.2f, 1});
    Disc(vh, c, 0.87f * R, Mix(k, {1, 1, 1, 1}, 0.32f), {k.r * 0.55f, k.g * 0.55f, k.b * 0.55f, 1});
    Disc(vh, c, 0.72f * R, k, Mix(k, {0.12f, 0.04f, 0.23f, 1}, 0.5f));
    switch (type_) {
        case ToastType::Info:
            Stroke(vh, c + glm::vec2(0, -0.72f * g), c + glm::vec2(0, 0.15f * g), 0.13f * R, glyph);
            Disc(vh, c + glm::vec2(0, 0.6f * g), 0.075f * R, glyph, glyph);
            break;
        case ToastType::Warning:
            Stroke(vh, c + glm::vec2(0, 0.72f * g), c + glm::vec2(0, -0.15f * g), 0.13f * R, glyph);
            Disc(vh, c + glm::vec2(0, -0.6f * g), 0.075f * R, glyph, glyph);
            break;
        case ToastType::Success:
            Stroke(vh, c + glm::vec2(-0.66f * g, 0), c + glm::vec2(-0.15f * g, -0.49f * g), 0.12f * R, glyph);
            Stroke(vh, c + glm::vec2(-0.15f * g, -0.49f * g), c + glm::vec2(0.78f * g, 0.58f * g), 0.12f * R,
                   glyph);
            break;
        case ToastType::Error:
            Stroke(vh, c + glm::vec2(-0.52f * g, -0.52f * g), c + glm::vec2(0.52f * g, 0.52f * g), 0.12f * R,
                   glyph);
            Stroke(vh, c + glm::vec2(-0.52f * g, 0.52f * g), c + glm::vec2(0.52f * g, -0.52f * g), 0.12f * R,
                   glyph);
            break;
        // Normal gets a four-pointed star: rim vertices alternate between g and 0.3 g every 45
        // degrees. The ninth vertex (k8 = 8) wraps to angle 0 and closes the outline.
        default: {
            const int first = vh.currentVertCount();
            vh.AddVert(glm::vec3(c, 0), glyph, {0.5f, 0.5f});
            for (int k8 = 0; k8 <= 8; ++k8) {
                float a = static_cast<float>(k8 % 8) * static_cast<float>(M_PI) / 4.0f;
                float d = (k8 % 2 == 0) ? g : 0.3f * g;
                vh.AddVert(glm::vec3(c + d * glm::vec2(std::cos(a), std::sin(a)), 0), glyph, {0, 0});
            }
            for (int i = 0; i < 8; ++i) vh.AddTriangle(first, first + 1 + i, first + 2 + i);
            break;
        }
    }
}

}  // namespace game
