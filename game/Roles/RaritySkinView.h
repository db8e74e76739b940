// What the rarity skins of the character page share: the two effect layers and the panel's sparkle
// material, one set each for R and SR and the SSR set for every other rarity. A skin picks the set,
// shows the layers, applies the material its own way and then ends the skin here.
#pragma once

#include "game/Roles/CharacterPhoto.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>

namespace engine {
class Image;
class Material;
class Sprite;
class UIParticle;
}  // namespace engine

namespace game {

class RaritySkinView : public engine::Component {
  public:
    std::shared_ptr<engine::Sprite> EffectImageR, EffectImageSR, EffectImageSSR;
    std::shared_ptr<engine::Sprite> EffectImage1R, EffectImage1SR, EffectImage1SSR;
    engine::Ref<engine::Image> EffectImage;
    engine::Ref<engine::Image> EffectImage1;
    engine::Ref<engine::UIParticle> panelRarityParticle;
    std::shared_ptr<engine::Material> panelRarityRMaterial, panelRaritySRMaterial, panelRaritySSRMaterial;

    RaritySkinView() = default;
    RaritySkinView(const RaritySkinView& other);

  protected:
    enum class SkinSet { R, SR, SSR };

    // R and SR have their own sets; N, SSR and UR share the SSR one.
    static SkinSet SetOf(Rarity rarity);
    template <class T>
    static const T& Pick(SkinSet set, const T& r, const T& sr, const T& ssr) {
        return set == SkinSet::R ? r : set == SkinSet::SR ? sr : ssr;
    }
    // The two effect layers take the set's pictures.
    void ShowEffects(SkinSet set);
    [[nodiscard]] const std::shared_ptr<engine::Material>& PanelMaterial(SkinSet set) const;
    // Logs the skin and gives the effect layers that have a picture its own size.
    void EndSkin(Rarity rarity, SkinSet set);
};

}  // namespace game
