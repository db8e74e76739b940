/*
 * Changes how a graphic is drawn at two points: GetModifiedMaterial swaps in a material owned by
 * the effect, and ModifyMesh rewrites uv1 and puts shadow copies behind the graphic. Most setters
 * only store a value, which ApplyParameters writes when the material is next requested; the shadow
 * setters call Touch, because they change vertices. UIShiny and UIDissolve animate the same
 * parameters over time.
 */
#include "engine/ui/UIEffect.h"

#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// The materials are left out, so the copy creates its own on first use and the two never overwrite
// each other's parameters. The detail texture and sprite are shared.
UIEffect::UIEffect(const UIEffect& o)
    : ComponentBase<UIEffect>(o),
      colorIntensity_(o.colorIntensity_),
      tone_(o.tone_),
      toneFactor_(o.toneFactor_),
      effectColor_(o.effectColor_),
      colorFactor_(o.colorFactor_),
      blur_(o.blur_),
      shineLocation_(o.shineLocation_),
      shineWidth_(o.shineWidth_),
      shineRotation_(o.shineRotation_),
      shineColor_(o.shineColor_),
      dissolve_(o.dissolve_),
      dissolveWidth_(o.dissolveWidth_),
      dissolveColor_(o.dissolveColor_),
      detailTexture_(o.detailTexture_),
      detailSprite_(o.detailSprite_),
      detailOffset_(o.detailOffset_),
      detailScale_(o.detailScale_),
      detailFactor_(o.detailFactor_),
      samplingFilter_(o.samplingFilter_),
      samplingIntensity_(o.samplingIntensity_),
      samplingScale_(o.samplingScale_),
      transitionRate_(o.transitionRate_),
      shadow_(o.shadow_),
      shadowDistance_(o.shadowDistance_),
      shadowColor_(o.shadowColor_),
      shadowFade_(o.shadowFade_),
      shadowBlur_(o.shadowBlur_) {}

void UIEffect::SetDetailSprite(std::shared_ptr<Sprite> sprite) {
    detailSprite_ = std::move(sprite);
    detailTexture_ = detailSprite_ ? std::static_pointer_cast<Texture>(detailSprite_->textureShared()) : nullptr;
    Touch();
}

void UIEffect::Touch() {
    if (auto* g = GetComponent<Graphic>()) g->SetVerticesDirty();
}
void UIEffect::SetShadowEnabled(bool v) {
    shadow_ = v;
    Touch();
}
void UIEffect::SetShadowDistance(glm::vec2 d) {
    shadowDistance_ = d;
    Touch();
}
void UIEffect::SetShadowColor(const Color& c) {
    shadowColor_ = c;
    Touch();
}
void UIEffect::SetShadowFade(float v) {
    shadowFade_ = v;
    Touch();
}
void UIEffect::SetShadowBlur(float v) {
    // Negative widths become 0, the hard shadow.
    shadowBlur_ = std::max(0.0f, v);
    Touch();
}

Material* UIEffect::effectMaterial() {
    if (!material_) material_ = Material::Create("UI/Effect");
    return material_.get();
}

Material* UIEffect::textEffectMaterial() {
    if (!textMaterial_) textMaterial_ = Material::Create("UI/TextEffect");
    return textMaterial_.get();
}

void UIEffect::ApplyParameters(Material& m) const {
    m.SetFloat("_ColorIntensity", colorIntensity_);
    m.SetFloat("_ToneMode", static_cast<float>(tone_));
    m.SetFloat("_ToneFactor", tone_ == ToneMode::None ? 0.0f : toneFactor_);
    m.SetColor("_EffectColor", effectColor_);
    m.SetFloat("_ColorFactor", colorFactor_);
    // The sampling blur and the melt ride on the blur and the dissolve of the same material.
    const float sampled = samplingFilter_ == SamplingFilter::FastBlur ? samplingIntensity_ : 0.0f;
    // The stronger blur wins rather than the sum: a blur of 0.2 with a FastBlur intensity of 0.5
    // gives 0.5.
    m.SetFloat("_BlurFactor", std::max(blur_, sampled));
    m.SetFloat("_ShineLocation", shineLocation_);
    m.SetFloat("_ShineWidth", shineWidth_);
    m.SetColor("_ShineColor", shineColor_);
    m.SetFloat("_ShineRotation", shineRotation_);
    // Likewise, a dissolve of 0.3 under a transition rate of 0.7 draws as 0.7.
    m.SetFloat("_DissolveFactor", std::max(dissolve_, transitionRate_));
    m.SetFloat("_DissolveWidth", dissolveWidth_);
    m.SetColor("_DissolveColor", dissolveColor_);
    m.SetTexture("_DetailTex", detailTexture_);
    m.SetFloat("_DetailFactor", detailTexture_ ? detailFactor_ : 0.0f);
    // Scale goes in x and y, offset in z and w.
    m.SetVector("_DetailTex_ST", {detailScale_.x, detailScale_.y, detailOffset_.x, detailOffset_.y});
}

const Material* UIEffect::GetModifiedMaterial(const Material* base) {
    // A disabled effect hands the base material through untouched.
    if (!isActiveAndEnabled()) return base;
    // Labels keep their distance-field drawing under the effects.
    const bool text = base && base->shader() && base->shader()->RawName() == "UI/Text";
    Material* m = text ? textEffectMaterial() : effectMaterial();
    if (base && base->mainTexture()) m->SetTexture("_MainTex", base->GetTexture("_MainTex"));
    ApplyParameters(*m);
    return m;
}

void UIEffect::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.vertices().empty()) return;
    // Shine and dissolve sweep the graphic's rectangle: uv1 is each point's place in it (a label's
    // glyphs otherwise carry their own 0..1 each).
    if (auto* g = GetComponent<Graphic>(); g && g->rectTransform()) {
        // In a 100 by 40 rectangle starting at (-50, -20), a vertex at (0, 0) gets (0.5, 0.5). The
        // lower bound on the size prevents division by zero for a flat rectangle.
        const Rect r = g->rectTransform()->rect();
        const glm::vec2 size(std::max(r.width, 1e-5f), std::max(r.height, 1e-5f));
        for (UIVertex& v : vh.vertices()) v.uv1 = (glm::vec2(v.position) - r.min()) / size;
    }
    if (!shadow_) return;
    // Copied after uv1 is set, so each shadow copy keeps the place of the point it shadows, and
    // before Clear empties the helper.
    std::vector<UIVertex> verts = vh.vertices();
    std::vector<uint32_t> idx = vh.indices();
    vh.Clear();
    // The soft shadow: copies spread around the offset over the blur width, each faint enough that
    // where all of them overlap the shadow has its full opacity.
    const int ring = shadowBlur_ > 0 ? 8 : 0;
    // One centre copy plus eight around it: a blurred shadow on a 4-vertex quad ends up with 40
    // vertices, the original included.
    const int copies = ring + 1;
    auto appendCopy = [&](glm::vec2 offset) {
        uint32_t base = static_cast<uint32_t>(vh.vertices().size());
        for (UIVertex v : verts) {
            v.position.x += offset.x;
            v.position.y += offset.y;
            // With opaque colours and a fade of 0.5, full is 0.5 and each of nine copies gets 1 -
            // 0.5^(1/9), about 0.074; nine layers blended over each other come back to 0.5.
            const float full = std::clamp(shadowColor_.a * v.color.a * shadowFade_, 0.0f, 1.0f);
            const float a = copies == 1 ? full : 1.0f - std::pow(1.0f - full, 1.0f / copies);
            v.color = shadowColor_.WithAlpha(a);
            // A second colour in use must turn to shadow as well, or it would show its own tint
            // there.
            if (v.color2.a > 0) v.color2 = shadowColor_.WithAlpha(a);
            vh.vertices().push_back(v);
        }
        // Indices count from the start of the original mesh, so each copy shifts them by the
        // vertices already present.
        for (uint32_t i : idx) vh.indices().push_back(base + i);
    };
    appendCopy(shadowDistance_);
    for (int i = 0; i < ring; ++i) {
        // Steps of 45 degrees: with distance (3, -4) and blur 2, the first ring copy lies at (5,
        // -4) and the third at (3, -2).
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / ring;
        appendCopy(shadowDistance_ + shadowBlur_ * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    // The graphic itself goes in last, so its triangles are drawn over the shadow's.
    uint32_t base = static_cast<uint32_t>(vh.vertices().size());
    for (const UIVertex& v : verts) vh.vertices().push_back(v);
    for (uint32_t i : idx) vh.indices().push_back(base + i);
}

// The base width is 0, so a shine needs one of its own.
UIShiny::UIShiny() {
    SetShineWidth(0.25f);
}

void UIShiny::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    // A duration of 1 and an interval of 1.5 give a cycle of 2.5, so time 2.6 wraps to 0.1. The
    // floor of 0.01 keeps the wrapping loop finite when both are 0.
    float cycle = std::max(0.01f, duration_ + interval_);
    while (time_ > cycle) time_ -= cycle;
    // Past the duration the location stays at 1, which is the wait between sweeps.
    SetShineLocation(std::min(1.0f, time_ / std::max(0.01f, duration_)));
}

void UIDissolve::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    SetDissolveFactor(std::min(1.0f, time_ / std::max(0.01f, duration_)));
    // The factor is set before playback ends, so it keeps its last value until Play restarts the
    // clock.
    if (time_ >= duration_) playing_ = false;
}

}  // namespace engine
