/*
 * Dresses a character panel for a rarity: SetSkin resolves the rarity to a set once, and the
 * sprites, the effects and the particle material are then chosen from that one set, so the parts
 * can't disagree.
 */
#include "game/Roles/CharacterDetailView.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

// A panel may leave an image unset and that field is skipped; a null sprite is still passed on to
// an image that is there.
void Show(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::Image* target = image.get()) target->SetSprite(sprite);
}

}  // namespace

CharacterDetailView::CharacterDetailView(const CharacterDetailView& other) = default;

void CharacterDetailView::SetSkin(Rarity rarity) {
    const SkinSet set = SetOf(rarity);
    const auto pick = [set](const std::shared_ptr<engine::Sprite>& r,
                            const std::shared_ptr<engine::Sprite>& sr,
                            const std::shared_ptr<engine::Sprite>& ssr) { return Pick(set, r, sr, ssr); };
    // Age and job share one picture, so it is picked once and shown twice.
    const auto ageJob = pick(AgeJobBackgroundImageR, AgeJobBackgroundImageSR, AgeJobBackgroundImageSSR);
    Show(BigBackgroundImage, pick(BigBackgroundImageR, BigBackgroundImageSR, BigBackgroundImageSSR));
    ShowEffects(set);
    Show(NameBackgroundImage, pick(NameBackgroundImageR, NameBackgroundImageSR, NameBackgroundImageSSR));
    Show(AgeBackgroundImage, ageJob);
    Show(JobBackgroundImage, ageJob);
    Show(GiftBackgroundImage, pick(GiftBackgroundImageR, GiftBackgroundImageSR, GiftBackgroundImageSSR));
    Show(HeartBackgroundImage, pick(HeartBackgroundImageR, HeartBackgroundImageSR, HeartBackgroundImageSSR));
    if (engine::UIParticle* particle = panelRarityParticle.get()) {
        if (auto* system = particle->gameObject()->GetComponentInChildren<engine::ParticleSystem>(true))
            system->renderer.material = PanelMaterial(set);
        // Comes after the material change, so the refresh works with the new material.
        particle->RefreshParticles();
    }
    EndSkin(rarity, set);
}

}  // namespace game
