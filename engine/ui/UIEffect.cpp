#include "engine/ui/UIEffect.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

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
      shadow_(o.shadow_),
      shadowDistance_(o.shadowDistance_),
      shadowColor_(o.shadowColor_),
      shadowFade_(o.shadowFade_) {}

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

Material* UIEffect::effectMaterial() {
    if (!material_) material_ = Material::Create("UI/Effect");
    return material_.get();
}

const Material* UIEffect::GetModifiedMaterial(const Material* base) {
    if (!isActiveAndEnabled()) return base;
    // Text draws with its distance-field shader; the effect shader is for pictures.
    if (base && base->shader() && base->shader()->RawName() == "UI/Text") return base;
    Material* m = effectMaterial();
    if (base && base->mainTexture()) m->SetTexture("_MainTex", base->GetTexture("_MainTex"));
    m->SetFloat("_ColorIntensity", colorIntensity_);
    m->SetFloat("_ToneMode", static_cast<float>(tone_));
    m->SetFloat("_ToneFactor", tone_ == ToneMode::None ? 0.0f : toneFactor_);
    m->SetColor("_EffectColor", effectColor_);
    m->SetFloat("_ColorFactor", colorFactor_);
    m->SetFloat("_BlurFactor", blur_);
    m->SetFloat("_ShineLocation", shineLocation_);
    m->SetFloat("_ShineWidth", shineWidth_);
    m->SetColor("_ShineColor", shineColor_);
    m->SetFloat("_ShineRotation", shineRotation_);
    m->SetFloat("_DissolveFactor", dissolve_);
    m->SetFloat("_DissolveWidth", dissolveWidth_);
    m->SetColor("_DissolveColor", dissolveColor_);
    return m;
}

void UIEffect::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled() || !shadow_ || vh.vertices().empty()) return;
    std::vector<UIVertex> verts = vh.vertices();
    std::vector<uint32_t> idx = vh.indices();
    vh.Clear();
    for (UIVertex v : verts) {
        v.position.x += shadowDistance_.x;
        v.position.y += shadowDistance_.y;
        v.color = shadowColor_.WithAlpha(shadowColor_.a * v.color.a * shadowFade_);
        vh.vertices().push_back(v);
    }
    for (uint32_t i : idx) vh.indices().push_back(i);
    uint32_t base = static_cast<uint32_t>(verts.size());
    for (const UIVertex& v : verts) vh.vertices().push_back(v);
    for (uint32_t i : idx) vh.indices().push_back(base + i);
}

UIShiny::UIShiny() {
    SetShineWidth(0.25f);
}

void UIShiny::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    float cycle = std::max(0.01f, duration_ + interval_);
    while (time_ > cycle) time_ -= cycle;
    SetShineLocation(std::min(1.0f, time_ / std::max(0.01f, duration_)));
}

void UIDissolve::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    SetDissolveFactor(std::min(1.0f, time_ / std::max(0.01f, duration_)));
    if (time_ >= duration_) playing_ = false;
}

}  // namespace engine
