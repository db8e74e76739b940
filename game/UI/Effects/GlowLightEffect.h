// The rarity glow behind a gift card: two light images grown to a rarity's size, the front one and the
// shadow tinted with the rarity's colour, and UI particles at a rarity's count.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"

#include <memory>

namespace engine {
class Image;
class Material;
class UIEffect;
class UIParticle;
}  // namespace engine

namespace game {

class GlowLightEffect : public engine::ComponentBase<GlowLightEffect> {
  public:
    engine::Ref<engine::Image> lightFront;
    engine::Ref<engine::Image> lightBack;
    engine::Ref<engine::UIParticle> uiParticle;
    engine::Ref<engine::UIEffect> uiEffect;
    engine::Color commonColor{1, 1, 1, 0.5f};
    engine::Color rareColor{0.4f, 0.8f, 1, 0.5f};
    engine::Color epicColor{0.8f, 0.4f, 1, 0.5f};
    engine::Color legendaryColor{1, 0.8f, 0.4f, 0.5f};
    std::shared_ptr<engine::Material> commonMaterial, rareMaterial, epicMaterial, legendaryMaterial;

    // A rarity of ElementRarity; a negative one shrinks the lights away, a larger one looks common.
    void ShowLight(int rarity);
    void HideLight();
    // The size the lights grow to for a rarity.
    static float LightScale(int rarity);

  protected:
    void OnEnable() override;

  private:
    void SetScale(float s) const;
    void Colour(int rarity) const;
};

}  // namespace game
