// The rarity skin of a character's detail panel: the large background, two effect layers, the
// backgrounds of the name, age, job, favourite gift and heartbeat fields and the panel's sparkle
// material, one set each for R and SR and the SSR set for every other rarity.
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

class CharacterDetailView : public engine::ComponentBase<CharacterDetailView> {
  public:
    std::shared_ptr<engine::Sprite> BigBackgroundImageR, BigBackgroundImageSR, BigBackgroundImageSSR;
    std::shared_ptr<engine::Sprite> EffectImageR, EffectImageSR, EffectImageSSR;
    std::shared_ptr<engine::Sprite> EffectImage1R, EffectImage1SR, EffectImage1SSR;
    std::shared_ptr<engine::Sprite> NameBackgroundImageR, NameBackgroundImageSR, NameBackgroundImageSSR;
    std::shared_ptr<engine::Sprite> AgeJobBackgroundImageR, AgeJobBackgroundImageSR, AgeJobBackgroundImageSSR;
    std::shared_ptr<engine::Sprite> GiftBackgroundImageR, GiftBackgroundImageSR, GiftBackgroundImageSSR;
    std::shared_ptr<engine::Sprite> HeartBackgroundImageR, HeartBackgroundImageSR, HeartBackgroundImageSSR;

    engine::Ref<engine::Image> BigBackgroundImage;
    engine::Ref<engine::Image> EffectImage;
    engine::Ref<engine::Image> EffectImage1;
    engine::Ref<engine::Image> NameBackgroundImage;
    engine::Ref<engine::Image> AgeBackgroundImage;
    engine::Ref<engine::Image> JobBackgroundImage;
    engine::Ref<engine::Image> GiftBackgroundImage;
    engine::Ref<engine::Image> HeartBackgroundImage;
    engine::Ref<engine::UIParticle> panelRarityParticle;
    std::shared_ptr<engine::Material> panelRarityRMaterial, panelRaritySRMaterial, panelRaritySSRMaterial;

    CharacterDetailView() = default;
    CharacterDetailView(const CharacterDetailView& other);

    void SetSkin(Rarity rarity);
};

}  // namespace game
