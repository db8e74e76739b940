// A rarity decoration of the character page: two effect images and a particle effect with its
// material, one set for R, one for SR and the SSR set for every other rarity.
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

class CharacterRarityView : public engine::ComponentBase<CharacterRarityView> {
  public:
    std::shared_ptr<engine::Sprite> EffectImageR, EffectImageSR, EffectImageSSR;
    std::shared_ptr<engine::Sprite> EffectImage1R, EffectImage1SR, EffectImage1SSR;
    engine::Ref<engine::Image> EffectImage;
    engine::Ref<engine::Image> EffectImage1;
    engine::Ref<engine::UIParticle> panelRarityParticle;
    std::shared_ptr<engine::Material> panelRarityRMaterial, panelRaritySRMaterial, panelRaritySSRMaterial;

    CharacterRarityView() = default;
    CharacterRarityView(const CharacterRarityView& other);

    void SetSkin(Rarity rarity);
};

}  // namespace game
