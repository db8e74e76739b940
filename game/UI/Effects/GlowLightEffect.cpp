/*
 * Grows two light images from zero to a size chosen by rarity and restyles the particles to match.
 * ShowLight replaces any running scale tween, then calls Colour for the tint, material and
 * particle count. Enabling and HideLight both snap the lights to zero, so a glow appears only
 * after ShowLight is called on an active object.
 */
#include "game/UI/Effects/GlowLightEffect.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEffect.h"

#include <fmt/format.h>

namespace game {

float GlowLightEffect::LightScale(int rarity) {
    switch (rarity) {
        case 0:
            return 0.85f;
        case 1:
            return 1.0f;
        case 2:
            return 1.1f;
        case 3:
            return 1.2f;
        default:
            return 0.8f;
    }
}

void GlowLightEffect::SetScale(float s) const {
    for (engine::Image* light : {lightFront.get(), lightBack.get()})
        if (light) {
            // A growth still running would overwrite the new scale on its next step.
            engine::Tweens::Kill(light->transform());
            light->transform()->SetLocalScale(glm::vec3(s));
        }
}

void GlowLightEffect::OnEnable() {
    SetScale(0);
}

void GlowLightEffect::HideLight() {
    SetScale(0);
}

void GlowLightEffect::ShowLight(int rarity) {
    // An inactive object is skipped; its next OnEnable zeroes the lights anyway.
    if (!gameObject()->activeInHierarchy()) return;
    for (engine::Image* light : {lightFront.get(), lightBack.get()}) {
        if (!light) continue;
        engine::Transform* t = light->transform();
        engine::Tweens::Kill(t);
        // Shrinks from the present size, with no reset to zero first, so a glow on show dwindles
        // smoothly.
        if (rarity < 0) {
            engine::DOScale(t, 0.0f, 0.5f).SetEase(engine::Ease::InBack);
        } else {
            t->SetLocalScale(glm::vec3(0));
            engine::DOScale(t, LightScale(rarity), 0.6f).SetEase(engine::Ease::OutBack);
        }
    }
    Colour(rarity);
}

void GlowLightEffect::Colour(int rarity) const {
    engine::UIParticle* particles = uiParticle.get();
    // Without a particle system the method stops early, so the front light and the shadow keep
    // their old colour too.
    if (!particles) return;
    const std::vector<engine::ParticleSystem*> systems = particles->particleSystems();
    if (systems.empty() || !systems.front()) return;
    engine::ParticleSystem* system = systems.front();
    // Rarity 0 emits nothing over time, even though its cap below is 2.
    system->emission.rateOverTime = rarity == 0 ? 0.0f : 10.0f;
    engine::Color colour = commonColor;
    std::shared_ptr<engine::Material> material = commonMaterial;
    int maxParticles = 1;
    switch (rarity) {
        case 0:
            colour = commonColor, material = commonMaterial, maxParticles = 2;
            break;
        case 1:
            colour = rareColor, material = rareMaterial, maxParticles = 2;
            break;
        case 2:
            colour = epicColor, material = epicMaterial, maxParticles = 5;
            break;
        case 3:
            colour = legendaryColor, material = legendaryMaterial, maxParticles = 8;
            break;
        default:
            break;
    }
    system->main.maxParticles = maxParticles;
    if (engine::Image* front = lightFront.get()) front->SetColor(colour);
    if (engine::UIEffect* effect = uiEffect.get()) effect->SetShadowColor(colour);
    // An unset material leaves the renderer with the one it had.
    if (material) {
        system->renderer.material = material;
        particles->RefreshParticles();
    }
    particles->Play();
    engine::Debug::Log(
        fmt::format("[GlowLightEffect] Updated color to RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f}) based on "
                    "rarity {}, maxParticles set to {}",
                    colour.r, colour.g, colour.b, colour.a, rarity, maxParticles));
}

}  // namespace game
