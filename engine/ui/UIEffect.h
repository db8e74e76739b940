// Effects on a UI graphic, drawn through a material of its own ("UI/Effect" for pictures, "UI/TextEffect"
// for labels): colour intensity, tone filters (grayscale, sepia, negative) with a factor, a colour tint,
// blur, a moving shine and a dissolve, a detail texture multiplied over the graphic's rectangle (moved by
// its offset, mixed in by its factor); plus a soft drop shadow (shadowFade is the shadow's opacity,
// shadowBlur the width of its soft edge in the graphic's units; 0 gives a hard copy).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/ui/VertexHelper.h"

#include <glm/vec2.hpp>

#include <memory>

namespace engine {

class Sprite;
class Texture;

class UIEffect : public ComponentBase<UIEffect>, public IMaterialModifier, public IMeshModifier {
  public:
    enum class ToneMode { None = 0, Grayscale = 1, Sepia = 2, Negative = 3 };
    // The blur of what is behind the picture's own pixels, sampled at `samplingScale` resolution.
    enum class SamplingFilter { None = 0, FastBlur = 1 };

    UIEffect() = default;
    UIEffect(const UIEffect& other);

    float colorIntensity() const { return colorIntensity_; }
    void SetColorIntensity(float v) { colorIntensity_ = v; }
    ToneMode toneMode() const { return tone_; }
    void SetToneMode(ToneMode m) { tone_ = m; }
    float toneFactor() const { return toneFactor_; }
    void SetToneFactor(float v) { toneFactor_ = v; }
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(const Color& c) { effectColor_ = c; }
    float colorFactor() const { return colorFactor_; }
    void SetColorFactor(float v) { colorFactor_ = v; }
    float blurFactor() const { return blur_; }
    void SetBlurFactor(float v) { blur_ = v; }
    float shineLocation() const { return shineLocation_; }
    void SetShineLocation(float v) { shineLocation_ = v; }
    float shineWidth() const { return shineWidth_; }
    void SetShineWidth(float v) { shineWidth_ = v; }
    Color shineColor() const { return shineColor_; }
    void SetShineColor(const Color& c) { shineColor_ = c; }
    float shineRotation() const { return shineRotation_; }
    void SetShineRotation(float degrees) { shineRotation_ = degrees; }
    float dissolveFactor() const { return dissolve_; }
    void SetDissolveFactor(float v) { dissolve_ = v; }
    float dissolveWidth() const { return dissolveWidth_; }
    void SetDissolveWidth(float v) { dissolveWidth_ = v; }
    Color dissolveColor() const { return dissolveColor_; }
    void SetDissolveColor(const Color& c) { dissolveColor_ = c; }

    // The detail texture spans the graphic's rectangle (0..1 both ways) times its scale, moved by its
    // offset, and wraps; its colour multiplies the graphic's, `detailFactor` of the way (none without a
    // texture).
    const std::shared_ptr<Texture>& detailTexture() const { return detailTexture_; }
    void SetDetailTexture(std::shared_ptr<Texture> texture) { detailTexture_ = std::move(texture); }
    glm::vec2 detailTextureOffset() const { return detailOffset_; }
    void SetDetailTextureOffset(glm::vec2 offset) { detailOffset_ = offset; }
    glm::vec2 detailTextureScale() const { return detailScale_; }
    void SetDetailTextureScale(glm::vec2 scale) { detailScale_ = scale; }
    float detailFactor() const { return detailFactor_; }
    void SetDetailFactor(float v) { detailFactor_ = v; }
    // The detail texture given as a sprite (its texture is used whole); none clears it.
    const std::shared_ptr<Sprite>& detailSprite() const { return detailSprite_; }
    void SetDetailSprite(std::shared_ptr<Sprite> sprite);

    SamplingFilter samplingFilter() const { return samplingFilter_; }
    void SetSamplingFilter(SamplingFilter f) { samplingFilter_ = f; }
    float samplingIntensity() const { return samplingIntensity_; }
    void SetSamplingIntensity(float v) { samplingIntensity_ = v; }
    float samplingScale() const { return samplingScale_; }
    void SetSamplingScale(float v) { samplingScale_ = v; }
    // 0 shows the picture whole, 1 has melted it away.
    float transitionRate() const { return transitionRate_; }
    void SetTransitionRate(float v) { transitionRate_ = v; }

    bool shadowEnabled() const { return shadow_; }
    void SetShadowEnabled(bool v);
    glm::vec2 shadowDistance() const { return shadowDistance_; }
    void SetShadowDistance(glm::vec2 d);
    Color shadowColor() const { return shadowColor_; }
    void SetShadowColor(const Color& c);
    float shadowFade() const { return shadowFade_; }
    void SetShadowFade(float v);
    float shadowBlur() const { return shadowBlur_; }
    void SetShadowBlur(float v);

    const Material* GetModifiedMaterial(const Material* base) override;
    void ModifyMesh(VertexHelper& vh) override;
    // The material this effect draws pictures with (made on first use), and the one for labels.
    Material* effectMaterial();
    Material* textEffectMaterial();

  protected:
    void OnEnable() override { Touch(); }
    void OnDisable() override { Touch(); }
    void Touch();

  private:
    void ApplyParameters(Material& m) const;

    float colorIntensity_ = 0;
    ToneMode tone_ = ToneMode::None;
    float toneFactor_ = 1;
    Color effectColor_ = Color::white();
    float colorFactor_ = 0;
    float blur_ = 0;
    float shineLocation_ = 0, shineWidth_ = 0, shineRotation_ = 20;
    Color shineColor_ = Color(1, 1, 1, 0.8f);
    float dissolve_ = 0, dissolveWidth_ = 0.1f;
    Color dissolveColor_ = Color(1, 0.6f, 0.2f, 1);
    std::shared_ptr<Texture> detailTexture_;
    std::shared_ptr<Sprite> detailSprite_;
    glm::vec2 detailOffset_{0, 0};
    glm::vec2 detailScale_{1, 1};
    float detailFactor_ = 1;
    SamplingFilter samplingFilter_ = SamplingFilter::None;
    float samplingIntensity_ = 0, samplingScale_ = 1;
    float transitionRate_ = 0;
    bool shadow_ = false;
    glm::vec2 shadowDistance_{3, -4};
    Color shadowColor_ = Color(0, 0, 0, 1);
    float shadowFade_ = 0.5f;
    float shadowBlur_ = 2.0f;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Material> textMaterial_;
};

// A shine band that sweeps across the graphic every `duration` seconds (then waits `interval`).
class UIShiny : public ComponentBase<UIShiny, UIEffect> {
  public:
    UIShiny();
    float duration() const { return duration_; }
    void SetDuration(float s) { duration_ = s; }
    float interval() const { return interval_; }
    void SetInterval(float s) { interval_ = s; }
    bool playing() const { return playing_; }
    void Play() { playing_ = true, time_ = 0; }
    void Stop() { playing_ = false; }

  protected:
    void Update() override;

  private:
    float duration_ = 1, interval_ = 1.5f, time_ = 0;
    bool playing_ = true;
};

// Dissolves the graphic with a burning edge; the factor runs 0 to 1 over `duration` when playing.
class UIDissolve : public ComponentBase<UIDissolve, UIEffect> {
  public:
    float duration() const { return duration_; }
    void SetDuration(float s) { duration_ = s; }
    void Play() { playing_ = true, time_ = 0; }
    bool playing() const { return playing_; }

  protected:
    void Update() override;

  private:
    float duration_ = 1, time_ = 0;
    bool playing_ = false;
};

}  // namespace engine
