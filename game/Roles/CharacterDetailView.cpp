#include "game/Roles/CharacterDetailView.h"

#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

#include <string>

namespace game {

namespace {

void Show(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::Image* target = image.get()) target->SetSprite(sprite);
}

}  // namespace

CharacterDetailView::CharacterDetailView(const CharacterDetailView& other) = default;

void CharacterDetailView::SetSkin(Rarity rarity) {
    // R and SR have their own sets; N, SSR and UR share the SSR one.
    const int set = rarity == Rarity::R ? 0 : rarity == Rarity::SR ? 1 : 2;
    auto pick = [set](const std::shared_ptr<engine::Sprite>& r, const std::shared_ptr<engine::Sprite>& sr,
                      const std::shared_ptr<engine::Sprite>& ssr) {
        return set == 0 ? r : set == 1 ? sr : ssr;
    };
    const auto effect = pick(EffectImageR, EffectImageSR, EffectImageSSR);
    const auto effect1 = pick(EffectImage1R, EffectImage1SR, EffectImage1SSR);
    const auto ageJob = pick(AgeJobBackgroundImageR, AgeJobBackgroundImageSR, AgeJobBackgroundImageSSR);
    Show(BigBackgroundImage, pick(BigBackgroundImageR, BigBackgroundImageSR, BigBackgroundImageSSR));
    Show(EffectImage, effect);
    Show(EffectImage1, effect1);
    Show(NameBackgroundImage, pick(NameBackgroundImageR, NameBackgroundImageSR, NameBackgroundImageSSR));
    Show(AgeBackgroundImage, ageJob);
    Show(JobBackgroundImage, ageJob);
    Show(GiftBackgroundImage, pick(GiftBackgroundImageR, GiftBackgroundImageSR, GiftBackgroundImageSSR));
    Show(HeartBackgroundImage, pick(HeartBackgroundImageR, HeartBackgroundImageSR, HeartBackgroundImageSSR));
    if (engine::UIParticle* particle = panelRarityParticle.get()) {
        const std::shared_ptr<engine::Material> material = set == 0   ? panelRarityRMaterial
                                                           : set == 1 ? panelRaritySRMaterial
                                                                      : panelRaritySSRMaterial;
        if (auto* system = particle->gameObject()->GetComponentInChildren<engine::ParticleSystem>(true))
            system->renderer.material = material;
        particle->RefreshParticles();
    }
    engine::Debug::Log("[CharacterDetailView] SetSkin called with rarity: " +
                       std::string(engine::json::EnumName(rarity)));
    if (engine::Image* image = EffectImage.get(); image && effect) image->SetNativeSize();
    if (engine::Image* image = EffectImage1.get(); image && effect1) image->SetNativeSize();
}

}  // namespace game
