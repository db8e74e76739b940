#include "game/Roles/CharacterRarityView.h"

#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace game {

CharacterRarityView::CharacterRarityView(const CharacterRarityView& other) = default;

void CharacterRarityView::SetSkin(Rarity rarity) {
    const bool r = rarity == Rarity::R;
    const bool sr = rarity == Rarity::SR;
    std::shared_ptr<engine::Sprite> first = r ? EffectImageR : sr ? EffectImageSR : EffectImageSSR;
    std::shared_ptr<engine::Sprite> second = r ? EffectImage1R : sr ? EffectImage1SR : EffectImage1SSR;
    std::shared_ptr<engine::Material> material = r    ? panelRarityRMaterial
                                                 : sr ? panelRaritySRMaterial
                                                      : panelRaritySSRMaterial;
    if (engine::Image* image = EffectImage.get()) image->SetSprite(first);
    if (engine::Image* image = EffectImage1.get()) image->SetSprite(second);
    if (engine::UIParticle* particle = panelRarityParticle.get()) {
        if (auto* drawn = particle->gameObject()->GetComponentInChildren<engine::UIParticle>(true))
            drawn->SetMaterial(material);
        particle->RefreshParticles();
    }
    engine::Debug::Log("[CharacterDetailView] SetSkin called with rarity: " +
                       std::string(engine::json::EnumName(rarity)));
    if (engine::Image* image = EffectImage.get(); image && first) image->SetNativeSize();
    if (engine::Image* image = EffectImage1.get(); image && second) image->SetNativeSize();
}

}  // namespace game
