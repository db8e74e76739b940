/*
 * Draws a burst of tapered streaks around a point, shaped wholly by the stored progress.
 * SetProgress stores progress and origin and requests a new mesh; at either end of the range the
 * mesh is empty, so ResetPresentation hides the jets by setting zero.
 */
#include "game/Level/LuckyStarJetGraphic.h"

#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace game {

void LuckyStarJetGraphic::SetProgress(float value, const glm::vec3& worldOrigin) {
    // A NaN would pass through the clamp, so non-finite values become 0 first.
    progress_ = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
    // Vertices are in local space, so the origin is converted on each call and follows a moving
    // graphic or star.
    const glm::vec3 local = transform()->InverseTransformPoint(worldOrigin);
    origin_ = glm::vec2(local.x, local.y);
    SetVerticesDirty();
}

void LuckyStarJetGraphic::ResetPresentation() {
    progress_ = 0;
    SetVerticesDirty();
}

const engine::Texture* LuckyStarJetGraphic::mainTexture() const {
    if (CloudSprite && CloudSprite->texture()) return CloudSprite->texture();
    return Graphic::mainTexture();
}

void LuckyStarJetGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    if (progress_ <= 0 || progress_ >= 1) return;
    // Eight streaks that shoot out and thin away: length grows early, opacity falls late.
    constexpr int kJets = 8;
    const float reach = 520.0f * (1 - std::pow(1 - progress_, 3.0f));
    // The inner end starts after a quarter of the run and catches up with the outer one at the
    // end: at progress 0.5 a streak spans about 152 to 455.
    const float tail = reach * std::clamp((progress_ - 0.25f) / 0.75f, 0.0f, 1.0f);
    const float width = 26.0f * (1 - progress_);
    engine::Color tint = color();
    tint.a *= 1 - progress_ * progress_;
    for (int j = 0; j < kJets; ++j) {
        // The half step turns the burst by 22.5 degrees, so no streak lies along an axis.
        const float angle = (static_cast<float>(j) + 0.5f) * 6.2831853f / kJets;
        const glm::vec2 dir(std::cos(angle), std::sin(angle));
        const glm::vec2 side(-dir.y, dir.x);
        const glm::vec2 a = origin_ + dir * tail, b = origin_ + dir * reach;
        const int start = vh.currentVertCount();
        vh.AddVert(glm::vec3(a - side * width * 0.3f, 0), tint, glm::vec2(0, 0));
        vh.AddVert(glm::vec3(b - side * width, 0), tint, glm::vec2(0, 1));
        vh.AddVert(glm::vec3(b + side * width, 0), tint, glm::vec2(1, 1));
        vh.AddVert(glm::vec3(a + side * width * 0.3f, 0), tint, glm::vec2(1, 0));
        vh.AddTriangle(start, start + 1, start + 2);
        vh.AddTriangle(start + 2, start + 3, start);
    }
}

}  // namespace game
