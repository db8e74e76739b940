// The rarity skin of a character's detail panel: the large background, two effect layers, the
// backgrounds of the name, age, job, favourite gift and heartbeat fields and the panel's sparkle
// material, one set each for R and SR and the SSR set for every other rarity.
#pragma once

#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/RaritySkinView.h"

#include "engine/object/Ref.h"

#include <memory>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

class CharacterDetailView : public engine::ComponentBase<CharacterDetailView, RaritySkinView> {
  public:
    std::shared_ptr<engine::Sprite> BigBackgroundImageR, BigBackgroundImageSR, BigBackgroundImageSSR;
    std::shared_ptr<engine::Sprite> NameBackgroundImageR, NameBackgroundImageSR, NameBackgroundImageSSR;
    std::shared_ptr<engine::Sprite> AgeJobBackgroundImageR, AgeJobBackgroundImageSR, AgeJobBackgroundImageSSR;
    std::shared_ptr<engine::Sprite> GiftBackgroundImageR, GiftBackgroundImageSR, GiftBackgroundImageSSR;
    std::shared_ptr<engine::Sprite> HeartBackgroundImageR, HeartBackgroundImageSR, HeartBackgroundImageSSR;

    engine::Ref<engine::Image> BigBackgroundImage;
    engine::Ref<engine::Image> NameBackgroundImage;
    engine::Ref<engine::Image> AgeBackgroundImage;
    engine::Ref<engine::Image> JobBackgroundImage;
    engine::Ref<engine::Image> GiftBackgroundImage;
    engine::Ref<engine::Image> HeartBackgroundImage;

    CharacterDetailView() = default;
    CharacterDetailView(const CharacterDetailView& other);

    void SetSkin(Rarity rarity);
};

}  // namespace game
