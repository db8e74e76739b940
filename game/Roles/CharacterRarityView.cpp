/*
 * Skins the decoration in a fixed order: effects first, then the particle's material, then the
 * particle restart, so that the restarted effect is drawn with the new material.
 */
#include "game/Roles/CharacterRarityView.h"

#include "engine/core/GameObject.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Material.h"

namespace game {

void CharacterRarityView::SetSkin(Rarity rarity) {
    const SkinSet set = SetOf(rarity);
    ShowEffects(set);
    if (engine::UIParticle* particle = panelRarityParticle.get()) {
        if (auto* drawn = particle->gameObject()->GetComponentInChildren<engine::UIParticle>(true))
            drawn->SetMaterial(PanelMaterial(set));
        particle->RefreshParticles();
    }
    EndSkin(rarity, set);
}

}  // namespace game
