/*
 * LateUpdate watches the text's layout revision, the rectangle's revision and a dirty flag, and
 * calls Bend when one of them calls for it. Bend forces a fresh layout, measures the extent of the
 * visible characters, gives each an angle by its place in that extent and moves its four vertices
 * with Place. It also stores both revisions, so that the same layout isn't bent again on the next
 * frame.
 */
#include "game/UI/Widgets/TextArcBender.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <algorithm>
#include <limits>

namespace game {

void TextArcBender::Awake() {
    text_ = gameObject()->GetComponent<engine::Text>();
}

void TextArcBender::OnEnable() {
    isDirty = true;
}

void TextArcBender::LateUpdate() {
    engine::Text* text = text_.get();
    if (!text) return;
    uint64_t rect = 0;
    if (auto* r = engine::RectTransform::Of(transform())) rect = r->rectRevision();
    // Changes to bendAngle, radius or invert aren't noticed here; they need MarkDirty or a direct
    // call of Bend.
    if (rect != rectRevision_) isDirty = true;
    if (isDirty || text->layoutRevision() != bentRevision_) Bend();
}

glm::vec3 TextArcBender::Place(glm::vec3 v, float centre, float baseline, float theta, float radius) {
    const float x = v.x - centre;
    const float y = v.y - baseline;
    // Turned by -theta about z, then moved onto the arc.
    const float c = std::cos(theta), s = std::sin(theta);
    // With radius 300, a character's middle on the baseline lands at (0, 0) for theta 0 and at
    // about (212, -88) for 45 degrees.
    return {x * c + y * s + radius * s, -x * s + y * c + radius * c - radius, v.z};
}

void TextArcBender::Bend() {
    engine::Text* text = text_.get();
    if (!text) return;
    text->ForceMeshUpdate();
    engine::TextInfo& info = text->textInfo();
    bentRevision_ = text->layoutRevision();
    if (auto* r = engine::RectTransform::Of(transform())) rectRevision_ = r->rectRevision();
    // Cleared before the early returns, so a text with nothing to bend isn't laid out again every
    // frame.
    isDirty = false;
    if (info.characterCount == 0) return;
    cachedMeshInfo = info.meshInfo;
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    bool any = false;
    for (const engine::TextCharacterInfo& ch : info.characterInfo) {
        if (!ch.isVisible) continue;
        any = true;
        minX = std::min(minX, ch.bottomLeft.x);
        maxX = std::max(maxX, ch.topRight.x);
    }
    // The width is the divisor for theta below, so it must not be about zero.
    if (!any || std::abs(maxX - minX) < 1e-5f) return;
    info.meshInfo = cachedMeshInfo;
    const float span = glm::radians(bendAngle);
    for (const engine::TextCharacterInfo& ch : info.characterInfo) {
        if (!ch.isVisible || ch.meshIndex < 0 || ch.meshIndex >= static_cast<int>(info.meshInfo.size()))
            continue;
        std::vector<engine::UIVertex>& vertices = info.meshInfo[static_cast<size_t>(ch.meshIndex)].vertices;
        if (ch.vertexIndex < 0 || ch.vertexIndex + 4 > static_cast<int>(vertices.size())) continue;
        const float centre = (ch.bottomLeft.x + ch.topRight.x) / 2;
        // With bendAngle 90, a character centred a quarter of the way along gets 90 * (0.25 - 0.5)
        // = -22.5 degrees.
        float theta = span * ((centre - minX) / (maxX - minX) - 0.5f);
        if (invert) theta = -theta;
        for (int k = 0; k < 4; ++k) {
            engine::UIVertex& v = vertices[static_cast<size_t>(ch.vertexIndex + k)];
            v.position = Place(v.position, centre, ch.baseLine, theta, radius);
        }
    }
    text->UpdateVertexData();
}

}  // namespace game
