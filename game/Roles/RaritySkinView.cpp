/*
 * Switches the two effect images and the panel material between three sets, with SetOf turning a
 * rarity into the set that the other methods take. A skin calls ShowEffects before EndSkin,
 * because the native size comes from the sprite an image holds by then.
 */
#include "game/Roles/RaritySkinView.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

#include <string>

namespace game {

RaritySkinView::RaritySkinView(const RaritySkinView& other) = default;

RaritySkinView::SkinSet RaritySkinView::SetOf(Rarity rarity) {
    return rarity == Rarity::R ? SkinSet::R : rarity == Rarity::SR ? SkinSet::SR : SkinSet::SSR;
}

// A set without a picture still assigns its null sprite, so the previous rarity's picture does not
// linger.
void RaritySkinView::ShowEffects(SkinSet set) {
    if (engine::Image* image = EffectImage.get())
        image->SetSprite(Pick(set, EffectImageR, EffectImageSR, EffectImageSSR));
    if (engine::Image* image = EffectImage1.get())
        image->SetSprite(Pick(set, EffectImage1R, EffectImage1SR, EffectImage1SSR));
}

const std::shared_ptr<engine::Material>& RaritySkinView::PanelMaterial(SkinSet set) const {
    return Pick(set, panelRarityRMaterial, panelRaritySRMaterial, panelRaritySSRMaterial);
}

// The set must be the one given to ShowEffects, as its sprites decide which images are resized.
void RaritySkinView::EndSkin(Rarity rarity, SkinSet set) {
    engine::Debug::Log("[CharacterDetailView] SetSkin called with rarity: " +
                       std::string(engine::json::EnumName(rarity)));
    if (engine::Image* image = EffectImage.get();
        image && Pick(set, EffectImageR, EffectImageSR, EffectImageSSR))
        image->SetNativeSize();
    if (engine::Image* image = EffectImage1.get();
        image && Pick(set, EffectImage1R, EffectImage1SR, EffectImage1SSR))
        image->SetNativeSize();
}

}  // namespace game
