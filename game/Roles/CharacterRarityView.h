// A rarity decoration of the character page: two effect images and a particle effect with its
// material, one set for R, one for SR and the SSR set for every other rarity.
#pragma once

#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/RaritySkinView.h"

namespace game {

class CharacterRarityView : public engine::ComponentBase<CharacterRarityView, RaritySkinView> {
  public:
    void SetSkin(Rarity rarity);
};

}  // namespace game
